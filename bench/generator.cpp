/*
 * Fills an empty ledger from a plan with set-based SQL, so that a million transactions take a
 * handful of statements rather than a million inserts. Rnd turns a row number into pseudo-random
 * SQL expressions, numbers builds a recursive row source with named columns, and the draw builders
 * express each transaction's type, accounts, amount and text as columns of that source. run orders
 * the steps: currencies and rates, then accounts and repeaters, which are committed, then the
 * secondary indexes are switched off while transactions, repeater instances, foreign values,
 * postings and extras are written, then a single commit, then the indexes are switched back on.
 * Each step reads what earlier steps wrote, so the order matters.
 */
#include "bench/generator.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench/chart.h"
#include "bench/generator_steps.h"
#include "core/db/engine.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "qwellib/dates.h"
#include "qwellib/text.h"

namespace mintor_bench {

using mintor::Core;
using mintor::exec_sql;
using mintor::query_int64;

namespace detail {

// Constants of the row hash below: kP supplies its moduli, kA its multipliers and kX its xor
// masks, one of each for every round.
constexpr qint64 kP[4] = {2147483647, 2147483629, 2147483587, 2147483579};
constexpr qint64 kA[3] = {1103515245, 1930840001, 2088630007};
constexpr qint64 kX[3] = {0x5bd1e995, 0x2545F491, 0x1b873593};

// The seed shifts every hash by a fixed offset below kP[0], so different seeds give different data
// and the same seed gives the same data again.
Rnd::Rnd(std::uint32_t seed) : offset_((qint64(seed) * 1000003) % kP[0]) {}

// Builds SQL text, not a value. The row expression n is first spread out (times 64, plus offset
// and salt, modulo kP[0]) and then put through three rounds of xor, multiply and modulo. The salt
// keeps separate choices made from the same row apart; for example, benchmark_draw uses salts 1 to
// 11 and write_currencies uses 40 upward.
QString Rnd::h(const QString& n, int salt) const {
    QString x = QStringLiteral("mod(%1 * 64 + %2, %3)").arg(n).arg(offset_ + salt).arg(kP[0]);
    for (int i = 0; i < 3; ++i)
        x = QStringLiteral("mod(bin_xor(%1, %2) * %3, %4)").arg(x).arg(kX[i]).arg(kA[i]).arg(kP[i + 1]);
    return x;
}

// A fraction in [0, 1): the hash's last modulus, kP[3], is below 2147483647, so dividing the hash
// by that number stays under 1.
QString Rnd::u(const QString& n, int salt) const { return QStringLiteral("(%1 / 2147483647e0)").arg(h(n, salt)); }

// An integer in [0, k) that leans toward 0 when e > 1. For example, with k 10 and e 2, any u below
// about 0.316 gives 0, because u² is then below 0.1.
QString Rnd::skew(const QString& n, int salt, int k, double e) const {
    return QStringLiteral("cast(floor(%1 * power(%2, %3)) as integer)").arg(k).arg(u(n, salt)).arg(e);
}

QString num(qint64 v) { return QString::number(v); }

// One slot per unit of weight, looked up by decode (which evaluates h once).
QString weighted(const QString& h, const std::vector<int>& weights) {
    // For example, weights {2, 1} give the pairs ", 0, 0, 1, 0, 2, 1" and mod(h, 3), so index 0 is
    // chosen two times in three. An index with weight 0 gets no slot at all.
    int total = 0;
    QString s;
    for (size_t i = 0; i < weights.size(); ++i)
        for (int k = 0; k < weights[i]; ++k) s += QStringLiteral(", %1, %2").arg(total++).arg(i);
    return QStringLiteral("decode(mod(%1, %2)%3, 0)").arg(h).arg(total).arg(s);
}

QString q(const QString& s) { return qwel::sql_quote(s); }

// Produces decode(sel, 0, v0, 1, v1, ...), which picks values[sel], or dflt when sel matches none
// of the indexes.
QString decode(const QString& sel, const QStringList& values, const QString& dflt) {
    QString s = QStringLiteral("decode(") + sel;
    for (int i = 0; i < values.size(); ++i) s += QStringLiteral(", %1, %2").arg(i).arg(values[i]);
    return s + QStringLiteral(", ") + dflt + QStringLiteral(")");
}

// Converts a date expression to year * 10000 + month * 100 + day, the integer form that the
// txndate and rdate columns hold.
QString ymd_of(const QString& d) {
    return QStringLiteral("(extract(year from %1) * 10000 + extract(month from %1) * 100 + extract(day from %1))").arg(d);
}
// The reverse conversion: cuts the eight digits of a yyyymmdd integer into year, month and day,
// joins them with dashes and casts the result to a date, which needs a four-digit year.
QString date_of(const QString& ymd) {
    return QStringLiteral("cast(substring(cast(%1 as varchar(8)) from 1 for 4) || '-' || substring(cast(%1 as varchar(8)) "
                          "from 5 for 2) || '-' || substring(cast(%1 as varchar(8)) from 7 for 2) as date)")
        .arg(ymd);
}
// A date literal for SQL, built from the integer form.
QString date_literal(int ymd) { return QStringLiteral("date '%1'").arg(qwel::format_date_int(ymd)); }

// The rows come from a recursive CTE that counts up within blocks of a thousand (the
// recursion depth stays under the server's limit of 1024), and the columns of a recursive
// CTE are computed once per row, where those of a derived table would be computed again at
// every reference.
QString numbers(qint64 count, const Cols& cols) {
    // The anchor gives the first row number of each block of a thousand below count: one copy of d
    // covers up to a million rows, and a cross join of two copies goes further. The recursion then
    // adds one per step until the next multiple of 1000 or until count. For example, count 2500
    // gives anchors 0, 1000 and 2000, and the last block stops at 2499.
    QString anchor = count <= 1000000
                         ? QStringLiteral("select n * 1000 as n from d where n * 1000 < %1").arg(count)
                         : QStringLiteral("select (a.n * 1000 + b.n) * 1000 as n from d a cross join d b where "
                                          "(a.n * 1000 + b.n) * 1000 < %1")
                               .arg(count);
    // Each column expression is written twice, once with # as s.n for the anchor row and once with
    // # as (n + 1) for the recursive step, so every expression sees its own row's number.
    QStringList names{QStringLiteral("n")}, first{QStringLiteral("s.n")}, next{QStringLiteral("n + 1")};
    for (const auto& [name, expr] : cols) {
        names << name;
        first << QString(expr).replace(QLatin1Char('#'), QStringLiteral("s.n"));
        next << QString(expr).replace(QLatin1Char('#'), QStringLiteral("(n + 1)"));
    }
    // d counts 0 to 999, and g carries n together with the caller's columns; callers append their
    // own select ... from g.
    return QStringLiteral("with recursive d (n) as (select 0 from rdb$database union all select n + 1 from d where n "
                          "< 999), g (%1) as (select %2 from (%3) s union all select %4 from g where mod(n + 1, 1000) "
                          "<> 0 and n + 1 < %5) ")
        .arg(names.join(QStringLiteral(", ")), first.join(QStringLiteral(", ")), anchor,
             next.join(QStringLiteral(", ")))
        .arg(count);
}

// Rounds the positive double expression x to the nearest integer, halves to even.
QString round_half_even(const QString& x) {
    // For example, 2.5 gives 2 and 3.5 gives 4, because an exact half keeps the even floor, while
    // 2.6 gives 3. The expression x is repeated several times in the text.
    return QStringLiteral("(cast(floor(%1) as bigint) + case when %1 - floor(%1) > 0.5 then 1 when %1 - floor(%1) < 0.5 "
                          "then 0 else mod(cast(floor(%1) as bigint), 2) end)")
        .arg(x);
}

}  // namespace detail

using namespace detail;

// The plan is moved in, and rnd_ is seeded from the options, so every random choice of every step
// follows from that seed.
Generator::Generator(Core& core, const GeneratorOptions& o, Plan plan)
    : core_(core), opts_(o), plan_(std::move(plan)), rnd_(o.seed) {}

// When MINTOR_BENCH_SQL is set in the environment, each statement is echoed to standard error with
// a closing semicolon before it runs.
void Generator::run_sql(const QString& s) {
    if (qEnvironmentVariableIsSet("MINTOR_BENCH_SQL")) std::fprintf(stderr, "%s;\n", qUtf8Printable(s));
    exec_sql(core_, s);
}

void Generator::commit() { mintor::commit_work(core_); }

// Prints the time of the step just ended (in verbose mode) and starts timing the next step;
// step("") closes the last step without starting a named one.
void Generator::step(const char* what) {
    if (opts_.verbose && !step_name_.isEmpty())
        std::printf("  %-34s %8.2f s\n", qUtf8Printable(step_name_), step_timer_.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    step_name_ = QString::fromUtf8(what);
    step_timer_.start();
}

bool Generator::run() {
    total_timer_.start();
    // Any existing account, transaction, posting or currency stops the run, because every id
    // written comes either from the plan or from counting up from 1.
    if (query_int64(core_, QStringLiteral("select count(*) from account")) +
            query_int64(core_, QStringLiteral("select count(*) from txn")) +
            query_int64(core_, QStringLiteral("select count(*) from pstg")) +
            query_int64(core_, QStringLiteral("select count(*) from ccy")) >
        0) {
        std::fprintf(stderr, "%s: the ledger is not empty; give it a freshly created ledger\n",
                     opts_.profile == Profile::Demo ? "create-demo" : "mintor-bench-gen");
        return false;
    }
    // instances_ has to be known before the transactions are written, because instance ids follow
    // the plain ones and last_id_ is later set past them.
    for (const Repeater& r : plan_.repeaters) instances_ += r.gento;
    const bool demo = opts_.profile == Profile::Demo;

    step("currencies and daily rates");
    write_currencies();
    step("accounts, groups, channels");
    write_accounts();
    write_repeaters();
    commit();
    step("secondary indexes off");
    set_secondary_indexes(false);
    bool ok = false;
    try {
        step("transactions");
        // # stands for the row number. The plain transactions use it unshifted (offset 0) and
        // start at id 1.
        const QString x = QStringLiteral("#");
        // A plan without patterns uses the benchmark's mix of transactions.
        write_plain_txns(plan_.patterns.empty() ? benchmark_draw(x) : pattern_draw(plan_.patterns, x), plan_.plain,
                         plan_.first_day, plan_.days, 1, 0);
        step("repeater instances");
        write_instances();
        // After the bulk inserts, last_id_ holds the highest id written, so the demo's insert_txn
        // calls continue numbering from it.
        last_id_ = plan_.plain + instances_;
        if (demo) {
            step("holidays and Christmas");
            write_occasions();
        }
        step("foreign values");
        // Must come before the postings, because postings take each transaction's val for the
        // internal account and the counterparty.
        value_foreign();
        step("postings");
        write_postings();
        if (demo) {
            step("card repayments, savings, cash");
            // Reads balances from the postings just written and posts each transfer as soon as it
            // is made, so later days see earlier transfers.
            keep_balances();
            step("reconciled balances");
            reconcile_balances();
        }
        step("journal flags, links, reminders");
        write_extras();
        if (demo) drop_done_reminders();
        step("commit");
        keep_settings();
        commit();
        ok = true;
    } catch (...) {
        // the indexes come back whatever happened, so the ledger keeps its schema
        step("secondary indexes on again");
        set_secondary_indexes(true);
        throw;
    }
    step("secondary indexes on again");
    set_secondary_indexes(true);
    // Closes the timing of the last step so that its time is printed too.
    step("");
    if (opts_.verbose)
        std::printf("  %-34s %8.2f s  (%lld transactions, %lld postings)\n", "generated in",
                    total_timer_.nsecsElapsed() / 1e9,
                    static_cast<long long>(query_int64(core_, QStringLiteral("select count(*) from txn"))),
                    static_cast<long long>(query_int64(core_, QStringLiteral("select count(*) from pstg"))));
    return ok;
}

void Generator::set_secondary_indexes(bool active) {
    if (!active) {
        // Loading a million rows into indexed tables costs several times what rebuilding the
        // indexes afterwards does; the key indexes stay, as constraints need them.
        QSqlQuery iq = mintor::open_query(
            core_, QStringLiteral("select trim(i.rdb$index_name) from rdb$indices i "
                                  "where i.rdb$relation_name in ('TXN', 'PSTG') and coalesce(i.rdb$system_flag, 0) = 0 "
                                  "and coalesce(i.rdb$index_inactive, 0) = 0 and not exists (select 1 from "
                                  "rdb$relation_constraints c where c.rdb$index_name = i.rdb$index_name) "
                                  "order by 1"));
        while (iq.next()) inactive_ << iq.value(0).toString();
        // The query is finished first, so its cursor is closed before the alter statements run.
        iq.finish();
        // The names are kept in inactive_, so that exactly these indexes, and no others, are
        // switched back on.
        for (const QString& ix : inactive_) run_sql(QStringLiteral("alter index ") + ix + QStringLiteral(" inactive"));
    } else {
        for (const QString& ix : inactive_) run_sql(QStringLiteral("alter index ") + ix + QStringLiteral(" active"));
        inactive_.clear();
    }
    commit();
}

void Generator::write_currencies() {
    // The base currency has base 1; each foreign currency below has 0.
    run_sql(QStringLiteral("insert into ccy (id, \"NAME\", base) values (%1, 'Pound Sterling', 1)").arg(q(kBaseCcy)));
    // Daily mid rates per pound from the day before the first transaction: a slow swing, a
    // yearly one and a little daily noise, to four places.
    const int first = -1, days = plan_.rate_days;
    // Each currency takes its own salt, counting up from 40, so that the noise and phases of
    // different currencies differ.
    int salt = 40;
    for (const ForeignCcy& c : plan_.foreign) {
        run_sql(QStringLiteral("insert into ccy (id, \"NAME\", base) values (%1, %2, 0)").arg(q(c.code), q(c.name)));
        // Two phases, each in [0, 6.283) radians, from the seed and the salt. The sine over n /
        // 58.1 repeats about every 2π × 58.1 ≈ 365 days, and the one over n / 232.5 about every
        // 1461 days.
        std::uint32_t s = opts_.seed * 2654435761u + std::uint32_t(salt) * 40503u;
        double phase1 = (s % 6283) / 1000.0, phase2 = ((s / 6283) % 6283) / 1000.0;
        // Rate row n is dated n - 1 days from the first day, so row 0 falls on the day before it,
        // which is the day write_accounts values the opening balances at.
        QString day = QStringLiteral("dateadd(day, n + %1, %2)").arg(first).arg(date_literal(plan_.first_day));
        // For example, a level of 1.1500 moves at most 6% + 2.5% + 0.4% either way, so it stays
        // between about 1.048 and 1.252.
        run_sql(QStringLiteral("insert into rate (ccycode, rdate, rate) ") + numbers(days) +
                QStringLiteral("select %1, %2, round(%3 * (1 + 0.06 * sin(n / 232.5 + %4) + 0.025 * sin(n / 58.1 + %5) "
                               "+ 0.008 * (%6 - 0.5)), 4) from g")
                    .arg(q(c.code), ymd_of(day))
                    .arg(c.level, 0, 'f', 4)
                    .arg(phase1, 0, 'f', 3)
                    .arg(phase2, 0, 'f', 3)
                    .arg(rnd_.u(QStringLiteral("n"), salt)));
        ++salt;
    }
}

void Generator::write_accounts() {
    const QString cols = QStringLiteral(
        "insert into account (id, name, ccy, desig, type2, btype, isgrp, grpid, bfdbal, bfdval, reconciled, opendate, "
        "closedate, allownegbal, allowposbal, sweepto, accwith, cptypays, cptyrcvs, payerdftpot, payeedftpot, dmtlock, "
        "note, createts, editts, fav, pottype, path) ");
    // Every account is stamped as created at nine on the first day, and each non-group account
    // opens on that day as well.
    const QString stamp = QStringLiteral("timestamp '%1 09:00:00'").arg(qwel::format_date_int(plan_.first_day));
    const int day_before = ymd_add_days(plan_.first_day, -1);
    const Chart& c = plan_.chart;
    // The fixed chart, a hundred rows a statement (a statement may hold at most 255 selects).
    const auto& rows = c.rows;
    for (size_t i = 0; i < rows.size(); i += 100) {
        QStringList sel;
        for (size_t j = i; j < rows.size() && j < i + 100; ++j) {
            const ChartRow& a = rows[j];
            // Group types 8, 9 and 10 take btype 1, 4 and 6 respectively; every other account uses
            // its type2 as its btype.
            const int btype = a.type2 == 8 ? 1 : a.type2 == 9 ? 4 : a.type2 == 10 ? 6 : a.type2;
            const bool grp = a.type2 >= 8 && a.type2 <= 10;
            // Each row is a select from rdb$database. The casts fix the column types of the union,
            // so that they follow the table's columns rather than the first row's literals.
            sel << QStringLiteral("select %1, cast(%2 as varchar(40)), cast(%3 as char(3)), cast('' as varchar(20)), %4, "
                                  "%5, %6, %7, %8, 0, cast('' as varchar(10)), %9, 99999999, %10, %11, 0, %12, %13, %14, "
                                  "0, 0, 0, cast('' as varchar(10)), %15, %15, %16, 0, cast(' ' as varchar(2)) "
                                  "from rdb$database")
                       .arg(a.id)
                       .arg(q(a.name), q(a.ccy))
                       .arg(a.type2)
                       .arg(btype)
                       .arg(grp ? 1 : 0)
                       .arg(a.grpid)
                       .arg(a.bfdbal)
                       .arg(grp ? 0 : plan_.first_day)
                       .arg(a.allowneg)
                       .arg(a.allowpos)
                       .arg(a.accwith)
                       .arg(a.pays)
                       .arg(a.rcvs)
                       .arg(stamp)
                       .arg(a.fav);
        }
        run_sql(cols + sel.join(QStringLiteral(" union all ")));
    }

    // Counterparties written by number: kCptyPerLeaf to each leaf group, named after their trade.
    if (c.generated_cpties > 0) {
        QStringList trade;
        for (const QString& s : c.cpty_sub_names) trade << q(s);
        const QString k = QStringLiteral("n");
        // Counterparty n gets the id cpty_base + n and a name made of its trade and n + 1 padded
        // to four digits (so n 0 gives 0001). Its group is cpty_leaf_base + n / kCptyPerLeaf. It
        // is a payer when n >= kPayersFrom and a payee when n < kPayeesTo, and the two ranges can
        // overlap.
        run_sql(cols + numbers(c.generated_cpties) +
                QStringLiteral("select %1 + n, %2 || ' ' || lpad(cast(n + 1 as varchar(5)), 4, '0'), %3, '', 4, 4, 0, "
                               "%4 + n / %5, 0, 0, '', %6, 99999999, 0, 1, 0, 0, case when n >= %7 then 1 else 0 end, "
                               "case when n < %8 then 1 else 0 end, 0, 0, 0, '', %9, %9, 0, 0, ' ' from g")
                    .arg(c.cpty_base)
                    .arg(decode(k + QStringLiteral(" / ") + num(kCptyPerSub), trade, QStringLiteral("'Other'")))
                    .arg(q(kBaseCcy))
                    .arg(c.cpty_leaf_base)
                    .arg(kCptyPerLeaf)
                    .arg(plan_.first_day)
                    .arg(kPayersFrom)
                    .arg(kPayeesTo)
                    .arg(stamp));
    }

    // Opening balances in the base currency: at the rate of the day before the first day.
    run_sql(QStringLiteral("update account set bfdval = bfdbal"));
    // Must run after the rates have been written. The value is amount divided by rate, rounded
    // half to even, with the sign put back; for example, -100.00 at a rate of 1.2500 gives -80.00.
    run_sql(QStringLiteral("update account a set bfdval = %1 where a.ccy <> %2 and a.bfdbal <> 0")
                .arg(QStringLiteral("sign(a.bfdbal) * ") +
                         round_half_even(QStringLiteral("(abs(a.bfdbal) / (select r.rate from rate r where r.ccycode = "
                                                        "a.ccy and r.rdate = %1))")
                                             .arg(day_before)),
                     q(kBaseCcy)));
    // The default pot holds what the external accounts held (less what the other internal
    // accounts hold), so that the internal accounts add up to the external ones.
    bool others_hold = false;
    for (const ChartRow& a : rows)
        if ((a.type2 == 3 || a.type2 == 6) && a.id != c.default_pot && a.bfdbal != 0) others_hold = true;
    // For example, external accounts worth 5000.00 in base value, while other pots and categories
    // hold 1200.00, leave 3800.00 in the default pot.
    run_sql(QStringLiteral("update account set bfdbal = (select sum(bfdval) from account where type2 = 1)%2 where id = %1")
                .arg(c.default_pot)
                .arg(others_hold ? QStringLiteral(" - (select sum(bfdbal) from account where type2 in (3, 6) and id <> %1)")
                                       .arg(c.default_pot)
                                 : QString()));
    // Set again because the copy of bfdbal into bfdval above happened before the pot's balance
    // changed.
    run_sql(QStringLiteral("update account set bfdval = bfdbal where id = %1").arg(c.default_pot));
    // The providers of the external accounts know the first account held with them.
    run_sql(QStringLiteral("update account p set p.accwith = (select min(e.id) from account e where e.type2 = 1 and "
                           "e.accwith = p.id) where p.type2 = 4 and exists (select 1 from account e where e.type2 = 1 "
                           "and e.accwith = p.id)"));

    // Every object starts without postings; group membership at every depth.
    run_sql(QStringLiteral("insert into movte (objid, firstpstgdate, lastpstgdate) select id, 99999999, 99999999 from "
                           "account"));
    // Pairs each non-group account with its group and every group above it: the recursion climbs
    // grpid until it meets a group whose grpid is 0, so an account under three nested groups gets
    // three rows.
    run_sql(QStringLiteral(
        "insert into accingrp (accid, grpid) with recursive up (accid, grpid) as (select id, grpid from account where "
        "isgrp = 0 and grpid <> 0 union all select u.accid, g.grpid from up u join account g on g.id = u.grpid "
        "where g.grpid <> 0) select accid, grpid from up"));
    run_sql(QStringLiteral("update param set pmint = (select max(id) from account) where pmid = 5"));

    QStringList ch;
    // The chnote cast is as wide as the note's UTF-8 bytes, with a minimum of 10, so that the
    // union's column type does not cut a longer note.
    for (const ChannelRow& r : c.channels)
        ch << QStringLiteral("select %1, %2, cast(%3 as varchar(20)), cast(%4 as varchar(%5)), %6, cast(%7 as char(1)) "
                             "from rdb$database")
                  .arg(r.chnum)
                  .arg(r.accid)
                  .arg(q(r.name), q(r.note))
                  .arg(std::max<qsizetype>(10, r.note.toUtf8().size()))
                  .arg(r.closed ? 1 : 0)
                  .arg(q(r.type));
    if (!ch.isEmpty())
        run_sql(QStringLiteral("insert into channel (chnum, accid, chname, chnote, chsts, chtype) ") +
                ch.join(QStringLiteral(" union all ")));
}

void Generator::write_repeaters() {
    if (plan_.repeaters.empty()) return;
    QStringList sel;
    for (const Repeater& r : plan_.repeaters) {
        // Each repeater's createts and editts are set to eight o'clock on its start date.
        sel << QStringLiteral("select %1, %2, %3, cast(%4 as char(1)), %5, %6, %7, %8, %9, cast(%10 as char(3)), "
                              "cast(%11 as char(1)), cast(%12 as varchar(20)), cast(%13 as varchar(40)), %14, %15, %16, "
                              "%17, %18, timestamp '%19 08:00:00', timestamp '%19 08:00:00' from rdb$database")
                   .arg(r.id)
                   .arg(r.startdate)
                   .arg(r.enddate)
                   .arg(q(QString(QChar::fromLatin1(r.freq))))
                   .arg(r.rptinc)
                   .arg(r.rptct)
                   .arg(r.gento)
                   .arg(r.active ? 1 : 0)
                   .arg(r.amt)
                   .arg(q(r.ccy), q(QString(QChar::fromLatin1(r.type))), q(r.ref), q(r.narrative))
                   .arg(r.accid1)
                   .arg(r.accid2)
                   .arg(r.accid4)
                   .arg(r.chnum)
                   .arg(r.rmdays)
                   .arg(qwel::format_date_int(r.startdate));
    }
    run_sql(QStringLiteral("insert into rptr (id, startdate, enddate, freq, rptinc, rptct, gento, rptactive, amt, ccy, "
                           "\"type\", ref, narrative, accid1, accid2, accid4, chnum, rmdays, createts, editts) ") +
            sel.join(QStringLiteral(" union all ")));
}

// The benchmark's mix: payments (65%), receipts (10%), transfers between external accounts
// (20%) and between internal accounts (5%); the counterparty's trade gives the usual category.
Draw Generator::benchmark_draw(const QString& x) const {
    const Chart& c = plan_.chart;
    const QString base = q(kBaseCcy);

    // Type: 0 payment, 1 receipt, 2 external transfer, 3 internal transfer.
    QStringList tsel;
    // Twenty slots: 13 payments, 2 receipts, 4 external transfers and 1 internal transfer, which
    // gives the 65/10/20/5 split.
    for (int i = 0; i < 20; ++i) tsel << num(i < 13 ? 0 : i < 15 ? 1 : i < 19 ? 2 : 3);
    const QString t = decode(QStringLiteral("mod(%1, 20)").arg(rnd_.h(x, 1)), tsel, QStringLiteral("0"));
    // Counterparty of a payment (the shops most) and of a receipt (the income sources most).
    const QString cp_p = rnd_.skew(x, 3, kPayeesTo, 2.2);
    const QString cp_r = QStringLiteral("(%1 - %2)").arg(kCpties - 1).arg(rnd_.skew(x, 3, kCpties, 3.0));

    QStringList exp_of_sub, inc_of_sub;
    for (int id : c.cpty_sub_expense) exp_of_sub << num(id);
    for (int id : c.cpty_sub_income) inc_of_sub << num(id);
    // Internal account: a third of payments and receipts have none; some go to a pot; most
    // to the category usual with the counterparty's trade, the rest to any category.
    const QString pick = QStringLiteral("mod(%1, 100)").arg(rnd_.h(x, 7));
    const QString any = QStringLiteral("mod(%1 / 100, %2)").arg(rnd_.h(x, 7));
    const QString pot = QStringLiteral("%1 + %2").arg(c.pots.front()).arg(rnd_.skew(x, 8, int(c.pots.size()), 2.0));
    // For payments, pick 0–32 gives no internal account, 33–39 a pot, 40–87 the category of the
    // counterparty's trade and 88–99 any expense category. Receipts use 33–37, 38–89 and 90–99
    // instead.
    const QString cat_p =
        QStringLiteral("case when %1 < 33 then 0 when %1 < 40 then %2 when %1 < 88 then %3 else %4 + %5 end")
            .arg(pick, pot,
                 decode(QStringLiteral("(%1 / %2)").arg(cp_p).arg(kCptyPerSub), exp_of_sub, num(c.expenses.front())),
                 num(c.expenses.front()), any.arg(c.expenses.size()));
    const QString cat_r =
        QStringLiteral("case when %1 < 33 then 0 when %1 < 38 then %2 when %1 < 90 then %3 else %4 + %5 end")
            .arg(pick, pot,
                 decode(QStringLiteral("(%1 / %2)").arg(cp_r).arg(kCptyPerSub), inc_of_sub, num(c.incomes.front())),
                 num(c.incomes.front()), any.arg(c.incomes.size()));
    // Amounts: many small payments and a few large, receipts larger, transfers in pounds.
    const QString amt = QStringLiteral("case %1 when 0 then cast(100 + floor(150000 * power(%2, 5)) as bigint) when 1 then "
                                       "cast(1000 + floor(490000 * power(%2, 2)) as bigint) else cast(1000 * (1 + "
                                       "floor(100 * power(%2, 2))) as bigint) end")
                            .arg(t, rnd_.u(x, 6));

    // Of the amounts drawn above, payments are 100 + floor(150000·u⁵), so u 0.5 gives 4787.
    // Receipts are 1000 + floor(490000·u²). Transfers are whole thousands from 1000 to 100000.
    std::vector<int> pair_weights;
    for (const TransferPair& p : c.ext_pairs) pair_weights.push_back(p.weight);
    Draw d;
    // numbers computes these columns once per row, and the expressions below refer to them by
    // name. Receipts and payments draw their external account with the same salt but from
    // different weights.
    d.cols = {
        {QStringLiteral("t"), t},
        {QStringLiteral("ext"), QStringLiteral("case %1 when 1 then %2 else %3 end")
                                    .arg(t, weighted(rnd_.h(x, 2), c.receive_weight), weighted(rnd_.h(x, 2), c.pay_weight))},
        {QStringLiteral("cp"), QStringLiteral("case %1 when 0 then %2 else %3 end").arg(t, cp_p, cp_r)},
        {QStringLiteral("pr"), weighted(rnd_.h(x, 4), pair_weights)},
        {QStringLiteral("ipr"), rnd_.skew(x, 5, int(c.int_pairs.size()), 1.5)},
        {QStringLiteral("amt"), amt},
        {QStringLiteral("cat"), QStringLiteral("case %1 when 0 then %2 when 1 then %3 else 0 end").arg(t, cat_p, cat_r)},
    };

    QStringList ext_ids, ext_ccy, ext_card;
    for (int id : c.spending) {
        ext_ids << num(id);
        ext_ccy << q(c.ccy_of(id));
        ext_card << num(c.channel_of(id, 'P'));
    }
    QStringList pair_from, pair_to, pair_ccy, pair_narr, pair_ch, pair_factor, ipair_from, ipair_to;
    for (const TransferPair& p : c.ext_pairs) {
        pair_factor << num(p.factor);
        pair_from << num(p.from);
        pair_to << num(p.to);
        pair_ccy << q(c.ccy_of(p.from));
        pair_narr << q(p.narrative);
        pair_ch << num(c.channel_of(p.from, 'X'));
    }
    for (const TransferPair& p : c.int_pairs) {
        ipair_from << num(p.from);
        ipair_to << num(p.to);
    }
    // The narrative's choice reads the thousands of x9, the card and online-banking channel choice
    // reads its tens digit (6 in 10 payments, 5 in 10 external transfers), and the reference uses
    // digits of x10, so these choices stay apart.
    const QString narr_sel = QStringLiteral("mod(x9 / 1000, 4)");
    const QString zero = QStringLiteral("0");

    // External transfers scale the drawn amount by their pair's factor; all other types keep it.
    d.amt = QStringLiteral("case t when 2 then amt * %1 else amt end")
                .arg(decode(QStringLiteral("pr"), pair_factor, QStringLiteral("1")));
    // Internal transfers are always in the base currency; payments and receipts take the currency
    // of their external account.
    d.ccy = QStringLiteral("case t when 2 then %1 when 3 then %2 else %3 end")
                .arg(decode(QStringLiteral("pr"), pair_ccy, base), base, decode(QStringLiteral("ext"), ext_ccy, base));
    // About 3 receipts in 10 get a reference of INV followed by five digits.
    d.ref = QStringLiteral("case when t = 1 and mod(x10 / 1000, 10) < 3 then 'INV' || lpad(cast(mod(x10 / 10000, 100000) "
                           "as varchar(5)), 5, '0') else '' end");
    d.narrative =
        QStringLiteral("case t when 0 then %1 when 1 then %2 when 2 then %3 else 'Pot transfer' end")
            .arg(decode(narr_sel, {q(QStringLiteral("Card payment")), q(QStringLiteral("Direct debit")), q(QStringLiteral("Online purchase"))},
                        q(QStringLiteral("Contactless"))),
                 decode(narr_sel, {q(QStringLiteral("Bank credit")), q(QStringLiteral("Refund")), q(QStringLiteral("Faster payment in"))},
                        q(QStringLiteral("Cheque paid in"))),
                 decode(QStringLiteral("pr"), pair_narr, q(QStringLiteral("Transfer"))));
    d.accid1 = QStringLiteral("case t when 2 then %1 when 3 then %2 else %3 end")
                   .arg(decode(QStringLiteral("pr"), pair_from, zero), decode(QStringLiteral("ipr"), ipair_from, zero),
                        decode(QStringLiteral("ext"), ext_ids, zero));
    // Payments and receipts go to counterparty cpty_base + cp, which matches the ids written by
    // write_accounts.
    d.accid2 = QStringLiteral("case t when 2 then %1 when 3 then %2 else %3 + cp end")
                   .arg(decode(QStringLiteral("pr"), pair_to, zero), decode(QStringLiteral("ipr"), ipair_to, zero),
                        num(c.cpty_base));
    d.accid4 = QStringLiteral("cat");
    // Some payments by debit card, some transfers by online banking.
    d.chnum = QStringLiteral("case when t = 0 and mod(x9 / 10, 10) < 6 then %1 when t = 2 and mod(x9 / 10, 10) < 5 then %2 "
                             "else 0 end")
                  .arg(decode(QStringLiteral("ext"), ext_card, zero), decode(QStringLiteral("pr"), pair_ch, zero));
    return d;
}

// The demo's mix: a pattern chosen by its weight, then its payer by weight and its party
// evenly; the amount within the pattern's range.
Draw Generator::pattern_draw(const std::vector<Pattern>& patterns, const QString& x) const {
    const Chart& c = plan_.chart;
    const QString zero = QStringLiteral("0");
    std::vector<int> weights;
    QStringList types, amts, payer, party, internal, ccy, narrative, chnum, later;
    const QString u = rnd_.u(x, 6);
    for (const Pattern& p : patterns) {
        weights.push_back(p.weight);
        // A transfer counts as internal when its first payer is not an external account (type2 1).
        const bool internal_transfer = p.type == 'C' && !p.payers.empty() && c.type2_of(p.payers.front().first) != 1;
        types << num(p.type == 'P' ? 0 : p.type == 'R' ? 1 : internal_transfer ? 3 : 2);
        // The amount is low + floor((high - low + 1)·u^skew), so it stays within [low, high]; for
        // example, 500–1499 with skew 1 and u 0.25 gives 750.
        amts << QStringLiteral("cast(%1 + floor(%2 * power(%3, %4)) as bigint)")
                    .arg(p.low)
                    .arg(p.high - p.low + 1)
                    .arg(u)
                    .arg(p.skew, 0, 'f', 2);
        // the payer by weight: one slot per unit of weight
        QStringList seats, channels;
        for (const auto& [acc, w] : p.payers)
            for (int k = 0; k < w; ++k) {
                seats << num(acc);
                // Card patterns use the payer's receipt channel for receipts and its payment
                // channel for everything else; other patterns have no channel.
                channels << num(p.card ? c.channel_of(acc, p.type == 'R' ? 'R' : 'P') : 0);
            }
        // The floor of 1 keeps the modulus from being zero when a pattern has no payers, and
        // decode then gives 0.
        const QString slot = QStringLiteral("mod(ps, %1)").arg(std::max<qsizetype>(1, seats.size()));
        payer << decode(slot, seats, zero);
        chnum << decode(slot, channels, zero);
        QStringList parties;
        for (int id : p.parties) parties << num(id);
        party << decode(QStringLiteral("mod(qs, %1)").arg(std::max<qsizetype>(1, parties.size())), parties, zero);
        // Transfers never carry an internal account.
        internal << num(p.type == 'C' ? 0 : p.internal);
        ccy << q(p.payers.empty() ? kBaseCcy : c.ccy_of(p.payers.front().first));
        narrative << q(p.narrative);
        later << num(p.clears_later ? 1 : 0);
    }
    // pt is the chosen pattern's index. Every per-pattern list is decoded by it, so all the lists
    // must keep the patterns' order.
    const QString pt = weighted(rnd_.h(x, 1), weights);
    Draw d;
    // ps and qs use their own salts, so the payer and the party are chosen independently of the
    // pattern and of each other.
    d.cols = {
        {QStringLiteral("t"), decode(pt, types, zero)},
        {QStringLiteral("pt"), pt},
        {QStringLiteral("ps"), rnd_.h(x, 2)},
        {QStringLiteral("qs"), rnd_.h(x, 3)},
        {QStringLiteral("amt"), decode(pt, amts, zero)},
    };
    const QString sel = QStringLiteral("pt");
    d.amt = QStringLiteral("amt");
    d.ccy = decode(sel, ccy, q(kBaseCcy));
    d.ref = QStringLiteral("''");
    d.narrative = decode(sel, narrative, QStringLiteral("''"));
    d.accid1 = decode(sel, payer, zero);
    d.accid2 = decode(sel, party, zero);
    d.accid4 = decode(sel, internal, zero);
    d.chnum = decode(sel, chnum, zero);
    // Added to write_plain_txns' clearing condition, so that only patterns marked to clear later
    // can get a later posting date.
    d.clears_later = QStringLiteral(" and %1 = 1").arg(decode(sel, later, zero));
    return d;
}

// One row number each, in date order; every random choice is a column of the row source,
// made once per row.
void Generator::write_plain_txns(const Draw& d, qint64 count, int first_day, int days, qint64 first_id,
                                 qint64 offset) {
    if (count <= 0) return;
    // A nonzero offset shifts the row number inside the hash only, so another call over the same
    // rows (as in write_occasions) makes other choices while the dates still follow the plain row
    // number.
    const QString x = offset == 0 ? QStringLiteral("#") : QStringLiteral("(# + %1)").arg(offset);
    // Row n is dated first_day + n·days/count, so dates rise with ids and spread evenly; for
    // example, 1000 rows over 365 days put rows 0 to 2 on the first day.
    const QString day = QStringLiteral("dateadd(day, cast((# * %1) / %2 as integer), %3)")
                            .arg(days)
                            .arg(count)
                            .arg(date_literal(first_day));
    Cols cols = {
        {QStringLiteral("ymd"), ymd_of(day)},
        {QStringLiteral("dom"), QStringLiteral("extract(day from %1)").arg(day)},
        {QStringLiteral("ts"), QStringLiteral("cast(%1 as timestamp)").arg(day)},
    };
    cols.insert(cols.end(), d.cols.begin(), d.cols.end());
    cols.push_back({QStringLiteral("x9"), rnd_.h(x, 9)});
    cols.push_back({QStringLiteral("x10"), rnd_.h(x, 10)});
    // The time of day runs from 32400 s (nine o'clock) up to, but not including, ten hours later.
    cols.push_back({QStringLiteral("secs"), QStringLiteral("32400 + mod(%1, 36000)").arg(rnd_.h(x, 11))});

    // A posting date a few days later stays within the month, and the demo's stays within its
    // rebalance period (a transaction straddling a period boundary blocks the rebalance).
    QString later = d.clears_later;
    // ymd + 3 is the latest possible posting date, because 1 + mod(x9 / 100, 3) is at most 3.
    if (opts_.profile == Profile::Demo)
        later += QStringLiteral(" and (ymd >= %1 or ymd + 3 < %1) and ymd + 3 <= %2")
                     .arg(plan_.period_from)
                     .arg(plan_.period_to);
    const QString zero = QStringLiteral("0");
    QStringList v;
    // Values in the insert's column order: id n + first_id, instance 0, txndate ymd. The next
    // value, date2, is ymd plus 1 to 3 for types other than internal transfers, on day 25 or
    // earlier, when x9 modulo 100 is below 20; day 25 + 3 stays within any month.
    v << QStringLiteral("n + %1").arg(first_id) << zero << QStringLiteral("ymd");
    // A card payment or a transfer clears a few days later within the month (the posting
    // date of the external account and the counterparty; the category is charged on the day).
    v << QStringLiteral("case when t < 3 and dom <= 25 and mod(x9, 100) < 20%1 then ymd + 1 + mod(x9 / 100, 3) else 0 end")
             .arg(later);
    v << QStringLiteral("ymd");
    v << d.amt << d.ccy;
    // val is the amount for payments and receipts and 0 for transfers; the rate stays 1 until
    // value_foreign replaces it.
    v << QStringLiteral("case when t < 2 then amt else 0 end") << QStringLiteral("1e0");
    v << QStringLiteral("case t when 0 then 'P' when 1 then 'R' else 'C' end");
    v << d.ref << d.narrative;
    // About 3 transactions in 1000 are written as cancelled, and write_postings gives those zero
    // amounts.
    v << QStringLiteral("case when mod(x10, 1000) < 3 then 1 else 0 end");
    v << d.accid1 << d.accid2 << d.accid4;
    // createts and editts are the same moment: the transaction's day plus secs.
    v << QStringLiteral("dateadd(second, secs, ts)") << QStringLiteral("dateadd(second, secs, ts)");
    v << zero << zero;
    v << d.chnum;
    v << zero << QStringLiteral("ymd");
    // createtime as hhmmss; for example, secs 45296 gives 123456.
    v << QStringLiteral("(secs / 3600) * 10000 + mod(secs / 60, 60) * 100 + mod(secs, 60)");

    run_sql(QStringLiteral("insert into txn (id, instance, txndate, date2, actualtxndate, amt, ccy, val, rate, \"type\", "
                           "ref, narrative, cancelled, accid1, accid2, accid4, createts, editts, masterid, dpdate, "
                           "chnum, batchnum, createdate, createtime) ") +
            numbers(count, cols) + QStringLiteral("select ") + v.join(QStringLiteral(", ")) + QStringLiteral(" from g"));
}

// Instances 1 .. gento of every repeater, dated by stepping from the start date, numbered
// after the plain transactions in date order.
void Generator::write_instances() {
    if (plan_.repeaters.empty()) return;
    int most = 0;
    for (const Repeater& r : plan_.repeaters) most = std::max(most, r.gento);
    const QString sd = QStringLiteral("r.startdate");
    // k counts months from January of the start year, so instance g.n falls (g.n - 1)·rptinc
    // months after the start month, on the start date's day.
    const QString k = QStringLiteral("(mod(r.startdate / 100, 100) - 1 + (g.n - 1) * r.rptinc)");
    const QString month = QStringLiteral("((r.startdate / 10000 + %1 / 12) * 10000 + (mod(%1, 12) + 1) * 100 + "
                                         "mod(r.startdate, 100))")
                              .arg(k);
    // Daily and weekly repeaters step by days from the start date (weeks count as 7 days); yearly
    // ones add 10000 per step to the yyyymmdd integer.
    const QString days = ymd_of(QStringLiteral("dateadd(day, (g.n - 1) * r.rptinc * case r.freq when 'W' then 7 else 1 "
                                               "end, %1)")
                                    .arg(date_of(sd)));
    const QString inst_date = QStringLiteral("case r.freq when 'M' then %1 when 'Y' then r.startdate + (g.n - 1) * "
                                             "r.rptinc * 10000 else %2 end")
                                  .arg(month, days);
    const QString ts = QStringLiteral("r.createts");
    // Ids follow the plain transactions, ordered by instance date and then repeater id. instance
    // holds the instance number, masterid holds the repeater, and val is set as write_plain_txns
    // sets it.
    run_sql(QStringLiteral("insert into txn (id, instance, txndate, date2, actualtxndate, amt, ccy, val, rate, \"type\", "
                           "ref, narrative, cancelled, accid1, accid2, accid4, createts, editts, masterid, dpdate, "
                           "chnum, batchnum, createdate, createtime) ") +
            numbers(most + 1) +
            QStringLiteral("select %1 + row_number() over (order by x.d, r.id), x.i, x.d, x.d, x.d, r.amt, r.ccy, case "
                           "when r.\"type\" in ('P', 'R') then r.amt else 0 end, 1e0, r.\"type\", r.ref, r.narrative, 0, "
                           "r.accid1, r.accid2, r.accid4, %2, r.editts, r.id, 0, r.chnum, 0, %3, %4 from (select r.id "
                           "as rid, g.n as i, %5 as d from rptr r join g on g.n between 1 and r.gento) x join rptr r on "
                           "r.id = x.rid")
                .arg(plan_.plain)
                .arg(ts, ymd_of(ts),
                     QStringLiteral("(extract(hour from %1) * 10000 + extract(minute from %1) * 100 + "
                                    "cast(extract(second from %1) as integer))")
                         .arg(ts),
                     inst_date));
}

// Foreign payments and receipts: the rate of their day and the value at it.
void Generator::value_foreign() {
    // Must follow write_currencies and the transaction inserts, because it reads each foreign
    // transaction's rate from the rate of its own day.
    const QString base = q(kBaseCcy);
    run_sql(QStringLiteral("update txn t set rate = (select r.rate from rate r where r.ccycode = t.ccy and r.rdate = "
                           "t.txndate) where t.ccy <> %1 and t.\"type\" in ('P', 'R')")
                .arg(base));
    // For example, 100.00 in a foreign currency at a rate of 1.2500 is valued at 80.00, rounded
    // half to even.
    run_sql(QStringLiteral("update txn set val = %1 where ccy <> %2 and \"type\" in ('P', 'R')")
                .arg(round_half_even(QStringLiteral("(amt / rate)")), base));
}

// One statement for all postings, in transaction order: the external account (or the
// transfer's from-account), the counterparty (the to-account) and, for a payment or
// receipt that has one, the internal account charged with the value in the base currency.
// Payments, receipts and transfers only.
void Generator::write_postings(qint64 after_id) {
    const QString base = q(kBaseCcy);
    // Legs k 1 and 2 are posted for every transaction, and k 3 only for a payment or receipt that
    // has an internal account. A non-negative after_id restricts the insert to later ids, as
    // keep_balances does for each transfer it writes.
    const QString which = QStringLiteral("k.k < 3 or (t.\"type\" in ('P', 'R') and t.accid4 <> 0)");
    // Each transaction meets k = 1, 2 and 3. k 1 posts minus the amount to accid1 for a payment
    // and plus for a receipt; k 2 posts the opposite to accid2; k 3 posts the base value to accid4
    // with accid1's sign. So a payment of 20.00 posts -20.00, +20.00 and -20.00. Cancelled
    // transactions post zeros, only k 1 and 2 take date2, and seq is the id.
    run_sql(QStringLiteral(
                "insert into pstg (txnid, objid, amt, val, recamt, contra, pstgdate, reconcode, rngbal, txntype, "
                "dppstgdate, dprngbal, chnum, ccy, batchnum, seq) "
                "select t.id, case k.k when 1 then t.accid1 when 2 then t.accid2 else t.accid4 end, "
                "case when t.cancelled = 1 then 0 else case k.k "
                "  when 1 then case t.\"type\" when 'R' then t.amt else -t.amt end "
                "  when 2 then case t.\"type\" when 'R' then -t.amt else t.amt end "
                "  else case t.\"type\" when 'R' then t.val else -t.val end end end, "
                "case when t.cancelled = 1 then 0 else case k.k "
                "  when 2 then case t.\"type\" when 'R' then -t.val else t.val end "
                "  else case t.\"type\" when 'R' then t.val else -t.val end end end, "
                "0, case k.k when 2 then t.accid1 else t.accid2 end, "
                "case when k.k < 3 and t.date2 <> 0 then t.date2 else t.txndate end, 0, 0, t.\"type\", 1, 1, "
                "case k.k when 1 then t.chnum else 0 end, case k.k when 3 then %1 else t.ccy end, t.batchnum, t.id "
                "from txn t cross join (select 1 as k from rdb$database union all select 2 from rdb$database union all "
                "select 3 from rdb$database) k where ")
                .arg(base) +
            (after_id < 0 ? which : QStringLiteral("(%1) and t.id > %2").arg(which).arg(after_id)));
}

// All three statements scan the whole txn table after every other write, so they also cover the
// demo's own transactions. Reminder ids count from 1 in transaction id order, and only instances
// (ids above plan_.plain) of repeaters with rmdays get one, dated rmdays before the instance.
void Generator::write_extras() {
    // The journal shows the date on the first transaction of each day.
    run_sql(QStringLiteral("merge into txn t using (select min(id) as id from txn group by txndate) m on t.id = m.id "
                           "when matched then update set dpdate = 1"));
    // Every payment and receipt links its counterparty with its internal account.
    run_sql(QStringLiteral("insert into cptyctgy (cptyid, ctgyid, purchsale, hidden) select distinct accid2, accid4, "
                           "case \"type\" when 'P' then 'P' else 'S' end, 0 from txn where \"type\" in ('P', 'R')"));
    // A reminder before every instance of a repeater that asks for one.
    if (!plan_.repeaters.empty())
        run_sql(QStringLiteral("insert into remdr (id, txnid, text, rmdate, tgdate) select row_number() over (order by "
                               "t.id), t.id, '', %1, t.txndate from rptr r join txn t on t.masterid = r.id and "
                               "t.id > %2 where r.rmdays > 0")
                    .arg(ymd_of(QStringLiteral("dateadd(day, -r.rmdays, %1)").arg(date_of(QStringLiteral("t.txndate")))))
                    .arg(plan_.plain));
}

void Generator::keep_settings() {
    mintor::DbSettings& s = core_.settings;
    s.default_pot_id = plan_.default_pot;
    s.opening_bal_pot_id = plan_.default_pot;
    s.sweep_to_pot_id = plan_.default_pot;
    s.default_cash_id = plan_.default_cash;
    s.cashback_acc_id = plan_.default_cash;
    s.default_ctgy_id = plan_.default_ctgy;
    s.default_cpty_id = plan_.default_cpty;
    // instances are written up to the end of the data; the paths are built by the next rebalance
    s.last_gen_to = plan_.last_day;
    s.reset_paths = true;
    // Together with reset_paths, this leaves the paths and running balances to the program's next
    // rebalance over the plan's period.
    core_.run.rebal_needed = true;
    // The period is stored twice, as dates and as yyyymmdd integers, and both forms are set from
    // the plan.
    core_.run.from = qwel::int_to_date(plan_.period_from);
    core_.run.to = qwel::int_to_date(plan_.period_to);
    core_.run.from_int = plan_.period_from;
    core_.run.to_int = plan_.period_to;
}

// With synchronous writes every page that leaves the server's cache during the load is
// written with a wait for the disk, which makes a million-row load several times slower;
// the ledger is switched to asynchronous writes for the load and back afterwards, each time
// while no connection of this program is attached.
bool set_forced_writes(const Core& core, bool on) {
    // gfix is looked up on the executable path; without it, the write mode is left unchanged and
    // false is returned.
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty()) {
        std::fprintf(stderr, "mintor-bench-gen: gfix not found, the write mode stays as it is\n");
        return false;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString server = core.program.fb_server;
    // A local ledger runs gfix as SYSDBA with no password set; a server connection passes the
    // program's user and password through ISC_USER and ISC_PASSWORD.
    env.insert(QStringLiteral("ISC_USER"), server.isEmpty() ? QStringLiteral("SYSDBA") : core.program.fb_username);
    if (!server.isEmpty()) env.insert(QStringLiteral("ISC_PASSWORD"), core.program.fb_password);
    p.setProcessEnvironment(env);
    p.start(gfix, {QStringLiteral("-write"), on ? QStringLiteral("sync") : QStringLiteral("async"),
                   mintor::ledger_database_name(server, core.database_path)});
    // Waits at most 60 seconds. A timeout, an abnormal exit or a nonzero exit code all count as
    // failure and are reported with gfix's error output.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "mintor-bench-gen: gfix -write %s failed: %s\n", on ? "sync" : "async",
                     qUtf8Printable(QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
        return false;
    }
    return true;
}

// True when the attached database reports forced (synchronous) writes as 1.
bool forced_writes(Core& core) {
    return query_int64(core, QStringLiteral("select mon$forced_writes from mon$database")) == 1;
}

bool generate_ledger(Core& core, const GeneratorOptions& opts) {
    const char* who = opts.profile == Profile::Demo ? "create-demo" : "mintor-bench-gen";
    try {
        // The plan is built inside the try, so an exception from the plan builder is reported in
        // the same way.
        Generator g(core, opts, opts.profile == Profile::Demo ? demo_plan(opts) : benchmark_plan(opts));
        return g.run();
    } catch (const mintor::DbError& e) {
        // A database error also prints the first 2000 characters of the failing statement, since
        // the generated statements can be very long.
        std::fprintf(stderr, "%s: %s\n%s\n", who, qUtf8Printable(e.message()), qUtf8Printable(e.sql().left(2000)));
        return false;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", who, e.what());
        return false;
    }
}

}  // namespace mintor_bench
