// The demo ledger's own steps: holidays and Christmas shopping, the balance rules (card
// repayments, cash withdrawals, savings sweeps) applied day by day over the postings, the
// reconciled statement balances, and only the reminders still to come. Each transaction is written as the shared steps write theirs
// and posted by the same posting statement; a reconciled balance is posted as the posting
// rules post one (its single posting holds the balance in recamt and sorts last in its day).

#include <QDate>
#include <QSqlQuery>

#include <cmath>

#include "bench/generator_steps.h"
#include "core/db/sql.h"
#include "qwellib/dates.h"

namespace mintor_bench::detail {

namespace {

QDate qdate(int v) { return QDate(v / 10000, v / 100 % 100, v % 100); }
int ymd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }
// Amounts to whole units: up and down.
qint64 round_up(qint64 amount, qint64 unit) { return (amount + unit - 1) / unit * unit; }
qint64 round_down(qint64 amount, qint64 unit) { return amount / unit * unit; }

}  // namespace

qint64 Generator::insert_txn(TxnRow r) {
    r.id = ++last_id_;
    if (r.batchnum < 0) r.batchnum = r.id;  // heads its own batch
    const QString stamp = QStringLiteral("timestamp '%1 10:00:00'").arg(qwel::format_date_int(r.date));
    const bool valued = (r.type == 'P' || r.type == 'R') && r.ccy == kBaseCcy;
    run_sql(QStringLiteral("insert into txn (id, instance, txndate, date2, actualtxndate, amt, ccy, val, rate, \"type\", "
                           "ref, narrative, cancelled, accid1, accid2, accid4, createts, editts, masterid, dpdate, "
                           "chnum, batchnum, createdate, createtime) values (%1, 0, %2, 0, %2, %3, %4, %5, 1e0, %6, %7, "
                           "%8, 0, %9, %10, %11, %12, %12, 0, 0, %13, %14, %2, 100000)")
                .arg(r.id)
                .arg(r.date)
                .arg(r.amt)
                .arg(q(r.ccy))
                .arg(valued ? r.amt : 0)
                .arg(q(QString(QChar::fromLatin1(r.type))), q(r.ref), q(r.narrative))
                .arg(r.accid1)
                .arg(r.accid2)
                .arg(r.accid4)
                .arg(stamp)
                .arg(r.chnum)
                .arg(r.batchnum));
    return r.id;
}

qint64 Generator::balance(int accid, int day) {
    qint64 opening = 0;
    for (const ChartRow& r : plan_.chart.rows)
        if (r.id == accid) opening = r.bfdbal;
    return opening + mintor::query_int64(core_, QStringLiteral("select coalesce(sum(amt), 0) from pstg where objid = %1 "
                                                               "and pstgdate <= %2 and txntype in ('P', 'R', 'C', 'F')")
                                                    .arg(accid)
                                                    .arg(day));
}

void Generator::write_occasions() {
    qint64 offset = 0;
    for (const Occasion& o : plan_.occasions) {
        // their random choices apart from the everyday transactions' and from each other's
        offset += 10000000;
        const qint64 first = last_id_ + 1;
        write_plain_txns(pattern_draw(o.patterns, QStringLiteral("(# + %1)").arg(offset)), o.count, o.start, o.days,
                         first, offset);
        last_id_ += o.count;
        for (const Booking& b : o.bookings) {
            TxnRow r;
            r.date = b.date;
            r.type = 'P';
            r.amt = b.amt;
            r.ccy = plan_.chart.ccy_of(b.accid1);
            r.accid1 = b.accid1;
            r.accid2 = b.accid2;
            r.accid4 = b.accid4;
            r.narrative = b.narrative;
            insert_txn(r);
        }
        if (o.bureau != 0) buy_travel_money(o, first, first + o.count - 1);
    }
}

// Enough foreign cash for the spending of transactions first_id .. last_id, with a little
// over: the bureau's rate is 3% worse than the day's, the pounds a whole number.
void Generator::buy_travel_money(const Occasion& o, qint64 first_id, qint64 last_id) {
    const QString fccy = plan_.chart.ccy_of(o.money_to);
    const qint64 spent = mintor::query_int64(
        core_, QStringLiteral("select coalesce(sum(amt), 0) from txn where id between %1 and %2 and accid1 = %3 and "
                              "cancelled = 0 and \"type\" = 'P'")
                   .arg(first_id)
                   .arg(last_id)
                   .arg(o.money_to));
    qint64 have = 0;
    for (const ChartRow& r : plan_.chart.rows)
        if (r.id == o.money_to) have = r.bfdbal;
    have += mintor::query_int64(core_, QStringLiteral("select coalesce(sum(case \"type\" when 'R' then amt else -amt end), "
                                                      "0) from txn where accid1 = %1 and cancelled = 0 and txndate < %2 "
                                                      "and \"type\" in ('P', 'R')")
                                           .arg(o.money_to)
                                           .arg(o.start));
    const qint64 foreign = std::max<qint64>(10000, round_up(spent - have + 4000, 5000));
    const double rate = mintor::query_value(core_, QStringLiteral("select rate from rate where ccycode = %1 and rdate = %2")
                                                       .arg(q(fccy))
                                                       .arg(o.money_date))
                            .toDouble();
    if (rate <= 0) throw std::runtime_error("no rate for the travel money");
    const qint64 pounds = round_up(qint64(std::ceil(double(foreign) / (rate * 0.97))), 100);

    TxnRow buy;
    buy.date = o.money_date;
    buy.type = 'P';
    buy.amt = pounds;
    buy.ccy = plan_.chart.ccy_of(o.money_from);
    buy.accid1 = o.money_from;
    buy.accid2 = o.bureau;
    buy.accid4 = o.money_internal;
    buy.chnum = o.money_channel;
    buy.batchnum = -1;
    buy.narrative = QStringLiteral("Travel money");
    const qint64 head = insert_txn(buy);
    TxnRow get = buy;
    get.type = 'R';
    get.amt = foreign;
    get.ccy = fccy;
    get.accid1 = o.money_to;
    get.chnum = 0;
    get.batchnum = head;
    insert_txn(get);  // valued at the day's rate with the other foreign transactions
}

// Day by day over the data, each rule in turn, each on the balances the transactions written
// so far give (its own earlier transfers included).
void Generator::keep_balances() {
    using K = Keeper::Kind;
    const QDate last = qdate(plan_.last_day);
    for (QDate d = qdate(plan_.first_day); d <= last; d = d.addDays(1)) {
        for (const Keeper& k : plan_.keepers) {
            qint64 amount = 0;
            TxnRow t;
            t.date = ymd(d);
            t.type = 'C';
            t.ccy = plan_.chart.ccy_of(k.account);
            t.chnum = k.chnum;
            t.narrative = k.narrative;
            if (k.kind == K::RepayCard) {
                if (d.day() != k.day) continue;
                const qint64 owed = -balance(k.account, ymd(d.addDays(-d.day())));
                if (owed <= 0) continue;
                amount = owed;
                t.accid1 = k.other;
                t.accid2 = k.account;
            } else if (k.kind == K::TopUp) {
                if (k.day != 0 ? d.day() != k.day : d.dayOfWeek() != k.weekday) continue;
                const qint64 held = balance(k.account, ymd(d.addDays(-1)));
                if (held >= k.low) continue;
                amount = round_up(k.keep - held, k.unit);
                t.accid1 = k.other;
                t.accid2 = k.account;
            } else {
                if (d.day() != k.day) continue;
                const qint64 held = balance(k.account, ymd(d));
                if (held <= k.high) continue;
                amount = round_down(held - k.keep, k.unit);
                t.accid1 = k.account;
                t.accid2 = k.other;
            }
            if (amount <= 0) continue;
            t.amt = amount;
            const qint64 id = insert_txn(t);
            write_postings(id - 1);
        }
    }
}

// Reconciled balances at the statement day: a type Z transaction whose single posting holds
// the day's closing balance, the account's reconciled date, and (for some) every posting up
// to that day ticked as reconciled.
void Generator::reconcile_balances() {
    const int day = plan_.statement_day;
    for (const auto& [accid, tick] : plan_.reconciled) {
        const qint64 bal = balance(accid, day);
        TxnRow z;
        z.date = day;
        z.type = 'Z';
        z.amt = bal;
        z.ccy = plan_.chart.ccy_of(accid);
        z.accid1 = accid;
        z.narrative = QStringLiteral("Statement balance");
        const qint64 id = insert_txn(z);
        run_sql(QStringLiteral("insert into pstg (txnid, objid, amt, val, recamt, contra, pstgdate, reconcode, rngbal, "
                               "txntype, dppstgdate, dprngbal, chnum, ccy, batchnum, seq) values (%1, %2, 0, 0, %3, 0, %4, "
                               "0, %3, 'Z', 1, 1, 0, %5, 0, 99999999)")
                    .arg(id)
                    .arg(accid)
                    .arg(bal)
                    .arg(day)
                    .arg(q(z.ccy)));
        run_sql(QStringLiteral("update account set reconciled = %1 where id = %2")
                    .arg(q(qwel::format_date_int(day)))
                    .arg(accid));
        if (tick)
            run_sql(QStringLiteral("update pstg set reconcode = 1 where objid = %1 and pstgdate <= %2 and txntype in ('P', "
                                   "'R', 'C') and amt <> 0")
                        .arg(accid)
                        .arg(day));
    }
}

// The household dealt with the reminders of the days gone by and deleted them; those of the
// instances to come stay (and may already be due).
void Generator::drop_done_reminders() {
    run_sql(QStringLiteral("delete from remdr where tgdate <= %1").arg(plan_.last_day));
}

}  // namespace mintor_bench::detail
