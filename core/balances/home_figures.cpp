// The home view's figures (see home_figures.h).
#include "core/balances/home_figures.h"

#include <QHash>
#include <QMap>
#include <algorithm>

#include "core/db/sql.h"
#include "core/repeaters/rptr_schedule.h"
#include "core/store/acctypes.h"
#include "core/store/base_value.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

// The postings that move a balance: the rebalance adds no others.
const QString kMoving = QStringLiteral("p.txntype in ('P', 'R', 'C', 'F')");

// The external accounts' postings dated after..upto (yyyymmdd; after 0 = from the start),
// in each account's own currency, summed per account.
QHash<int, qint64> movements(Core& core, int after, int upto) {
    // A span whose upto is at or before after gives an empty hash. The caller adds nothing for it.
    QHash<int, qint64> out;
    if (upto <= after) return out;
    // Only external accounts are read, and only postings in the account's own currency (p.ccy =
    // a.ccy), so each sum is in that currency.
    QSqlQuery q = open_query(core, QStringLiteral("select p.objid, sum(p.amt) from account a join pstg p on p.objid = a.id "
                                                  "and p.ccy = a.ccy where a.type2 = ") +
                                       n(kTypeExternal) + QStringLiteral(" and p.pstgdate > ") + n(after) +
                                       QStringLiteral(" and p.pstgdate <= ") + n(upto) + QStringLiteral(" and ") +
                                       kMoving + QStringLiteral(" group by p.objid"));
    while (q.next()) out[q.value(0).toInt()] = q.value(1).toLongLong();
    return out;
}

// The latest rate of the currency dated on or before the day (0: none).
double rate_on_or_before(Core& core, const QString& ccy, int day) {
    // The fallback is 0.0 when no rate row is dated on or before the day. The caller treats a rate
    // at or below 0 as missing.
    return query_value(core,
                       QStringLiteral("select first 1 rate from rate where ccycode = ") + sql_quote(ccy) +
                           QStringLiteral(" and rdate <= ") + n(day) + QStringLiteral(" order by rdate desc"),
                       0.0)
        .toDouble();
}

// One external account group: its trimmed name and its parent group's id (grpid).
struct GroupRow {
    QString name;
    int parent = 0;
};

// "Top > ... > group" for an external account group; a loop in the rows ends the walk.
QString group_caption(const QHash<int, GroupRow>& groups, int id) {
    QStringList names;
    // The walk stops at a parent id of 0 or below, at an id with no group row, or after 99 steps.
    // Example: 3 = Bank (parent 0) and 8 = Current (parent 3); id 8 prepends Current, then Bank,
    // and gives "Bank > Current".
    for (int g = id, depth = 0; g > 0 && groups.contains(g) && depth < 99; ++depth) {
        names.prepend(groups[g].name);
        g = groups[g].parent;
    }
    return names.join(QStringLiteral(" > "));
}

// The names of accounts, read together once every id wanted is known.
class Names {
public:
    // Ids of 0 or below are skipped. A repeated id is one hash key, so it is queried once.
    void want(int id) {
        if (id > 0) names_.insert(id, QString());
    }
    // With no ids wanted, no query runs. An id with no account row keeps its empty name.
    void read(Core& core) {
        if (names_.isEmpty()) return;
        QStringList ids;
        for (auto it = names_.cbegin(); it != names_.cend(); ++it) ids << QString::number(it.key());
        QSqlQuery q = open_query(core, QStringLiteral("select id, name from account where id in (") +
                                           ids.join(QLatin1Char(',')) + QStringLiteral(")"));
        while (q.next()) names_[q.value(0).toInt()] = q.value(1).toString().trimmed();
    }
    // An id that was never wanted gives an empty string.
    QString of(int id) const { return names_.value(id); }

private:
    QHash<int, QString> names_;
};

// Each balance is the movtg balance at the period end E (core.run.to), moved to the day D. When D
// is after E, postings dated after E up to D are added. When D is before E, postings dated after D
// up to E are subtracted.
void read_holdings(Core& core, HomeFigures& f) {
    const int day = date_to_int(f.today);
    // the rebalance's balance at the period end, moved to the day
    const int to = is_null_date(core.run.to) ? 0 : date_to_int(core.run.to);
    QHash<int, qint64> plus, minus;
    // after = -1 takes in postings dated 0 too. With no period end, at_to is 0, so these sums are
    // the whole balance.
    if (to == 0) plus = movements(core, -1, day);  // no period yet: every posting up to the day
    else if (day > to) plus = movements(core, to, day);
    else if (day < to) minus = movements(core, day, to);

    // All group rows are read once, so the caption walk for each account needs no further query.
    QHash<int, GroupRow> groups;
    {
        QSqlQuery q = open_query(core, QStringLiteral("select id, name, grpid from account where type2 = ") +
                                           n(kTypeExternalGroup));
        while (q.next()) groups.insert(q.value(0).toInt(), GroupRow{q.value(1).toString().trimmed(), q.value(2).toInt()});
    }

    // The key is "0" plus the lower-cased caption for grouped accounts and "1" for the rest.
    // Groups therefore sort case-insensitively, and the ungrouped bucket comes after every group.
    QMap<QString, HomeGroup> by_caption;  // ordered by the lower-case caption
    // Each currency's rate is cached, including a 0, so it is queried at most once per call.
    QHash<QString, double> rates;
    // The left join keeps accounts with no movtg row in the account's currency with amtval 'A'.
    // Their null pdcfd reads as 0.
    QSqlQuery q = open_query(
        core, QStringLiteral("select a.id, a.name, a.ccy, a.grpid, a.closedate, m.pdcfd from account a left join movtg m "
                             "on m.accid = a.id and m.ccy = a.ccy and m.amtval = 'A' where a.type2 = ") +
                  n(kTypeExternal));
    while (q.next()) {
        HomeAccount acc;
        acc.id = q.value(0).toInt();
        acc.name = q.value(1).toString().trimmed();
        acc.ccy = q.value(2).toString().trimmed();
        const int grpid = q.value(3).toInt();
        // A null closedate or 99999999 counts as open.
        acc.closed = !q.value(4).isNull() && q.value(4).toInt() < 99999999;
        const qint64 at_to = to == 0 ? 0 : q.value(5).toLongLong();
        acc.balance = at_to + plus.value(acc.id) - minus.value(acc.id);
        // A closed account still shows while it holds a non-zero balance.
        if (acc.closed && acc.balance == 0) continue;  // gone, and nothing left in it

        // An empty currency is taken as the base currency, at rate 1.
        if (acc.ccy == f.base_ccy || acc.ccy.isEmpty()) {
            acc.base = acc.balance;
        } else {
            auto r = rates.find(acc.ccy);
            if (r == rates.end()) r = rates.insert(acc.ccy, rate_on_or_before(core, acc.ccy, day));
            if (*r > 0) acc.base = exact_base_value(acc.balance, *r);
            // A currency is listed once in missing_rates, however many accounts in it have no base
            // value.
            if (!acc.base && !f.missing_rates.contains(acc.ccy)) f.missing_rates << acc.ccy;
        }

        // A grpid whose row is not an external account group counts as no group.
        const bool grouped = grpid > 0 && groups.contains(grpid);
        const QString caption = grouped ? group_caption(groups, grpid) : QString();
        // accounts in no group come last
        const QString key = grouped ? QStringLiteral("0") + caption.toLower() : QStringLiteral("1");
        // operator[] creates the bucket on first use. id and caption are then set again for each
        // account, with the same values.
        HomeGroup& g = by_caption[key];
        g.id = grouped ? grpid : 0;
        g.caption = grouped ? caption : QStringLiteral("Not in a group");
        // Accounts without a base value add to neither the group total nor the net worth, so both
        // leave out currencies with no rate.
        if (acc.base) g.base_total += *acc.base;
        if (acc.base) f.net_worth += *acc.base;
        g.accounts.push_back(acc);
    }
    // Within each group, accounts are ordered by lower-cased name. The groups keep the map's key
    // order.
    for (HomeGroup& g : by_caption) {
        std::sort(g.accounts.begin(), g.accounts.end(), [](const HomeAccount& a, const HomeAccount& b) {
            return a.name.toLower() < b.name.toLower();
        });
        f.groups.push_back(std::move(g));
    }
}

// Three sources append to f.due through add, which also pushes the item's two account ids into
// accounts. Index i of accounts therefore always belongs to f.due[i], and all names are read in
// one query at the end.
void read_due(Core& core, HomeFigures& f) {
    const int from = date_to_int(f.today), until = date_to_int(f.due_until);
    Names names;
    // each item with the ids of its two accounts, named at the end
    std::vector<std::pair<int, int>> accounts;
    // Read just before add pushes the item, f.due.size() is the index the item will have.
    QHash<int, size_t> instance_at;  // txnid -> its item
    auto add = [&](DueItem d, int acc1, int acc2) {
        names.want(acc1);
        names.want(acc2);
        accounts.emplace_back(acc1, acc2);
        f.due.push_back(std::move(d));
    };

    // instances already in the ledger
    {
        // Ledger rows with masterid and instance above 0, not cancelled, and dated from .. until
        // inclusive.
        QSqlQuery q = open_query(core, QStringLiteral("select t.id, t.txndate, t.masterid, t.instance, t.\"type\", t.amt, "
                                                      "t.ccy, t.narrative, t.accid1, t.accid2 from txn t where t.txndate >= ") +
                                           n(from) + QStringLiteral(" and t.txndate <= ") + n(until) +
                                           QStringLiteral(" and t.masterid > 0 and t.instance > 0 and "
                                                          "(t.cancelled is null or t.cancelled = 0) order by t.txndate, t.id"));
        while (q.next()) {
            DueItem d;
            d.kind = DueKind::Instance;
            d.txnid = q.value(0).toInt();
            d.date = int_to_date(q.value(1).toInt());
            d.master_id = q.value(2).toInt();
            d.instance = q.value(3).toInt();
            const QString t = q.value(4).toString();
            // An empty type becomes a space, the DueItem default.
            d.type = t.isEmpty() ? QLatin1Char(' ') : t.at(0);
            d.amt = q.value(5).toLongLong();
            d.ccy = q.value(6).toString().trimmed();
            d.text = q.value(7).toString().trimmed();
            instance_at.insert(d.txnid, f.due.size());
            add(d, q.value(8).toInt(), q.value(9).toInt());
        }
    }

    // instances the active repeaters have still to generate, by the engine's schedule
    {
        QSqlQuery q = open_query(core, QStringLiteral("select id, startdate, enddate, freq, rptinc, rptct, gento, amt, ccy, "
                                                      "\"type\", narrative, accid1, accid2, rmdays from rptr where "
                                                      "rptactive = 1 order by id"));
        while (q.next()) {
            TRptr m;
            m.id = q.value(0).toInt();
            m.startdate = int_to_date(q.value(1).toInt());
            m.enddate = int_to_date(q.value(2).toInt());
            const QString freq = q.value(3).toString();
            m.freq = freq.isEmpty() ? QLatin1Char(' ') : freq.at(0);
            m.rptinc = q.value(4).toInt();
            m.rptct = q.value(5).toInt();
            m.gento = q.value(6).toInt();
            m.amt = q.value(7).toLongLong();
            m.ccy = q.value(8).toString().trimmed();
            const QString type = q.value(9).toString();
            m.type = type.isEmpty() ? QLatin1Char(' ') : type.at(0);
            m.narrative = q.value(10).toString().trimmed();
            // accid1 and accid2 (columns 11 and 12) are not stored on m; each item passes them
            // straight to add.
            m.rmdays = q.value(13).toInt();
            for (const ScheduledInstance& s : scheduled_instances(m, f.today, f.due_until, m.gento + 1)) {
                DueItem d;
                d.kind = DueKind::Scheduled;
                d.date = s.date;
                d.master_id = m.id;
                d.instance = s.n;
                d.type = m.type;
                d.amt = m.amt;
                d.ccy = m.ccy;
                d.text = m.narrative;
                // A repeater with non-zero rmdays marks each of its scheduled items as reminded.
                d.reminded = m.rmdays != 0;
                add(d, q.value(11).toInt(), q.value(12).toInt());
            }
        }
    }

    // reminders in the span: an instance's marks the instance; the others are items of their own
    {
        QSqlQuery q = open_query(core, QStringLiteral("select r.id, r.txnid, r.tgdate, r.text, t.narrative, t.\"type\", "
                                                      "t.amt, t.ccy, t.accid1, t.accid2 from remdr r left join txn t on "
                                                      "t.id = r.txnid where r.tgdate >= ") +
                                           n(from) + QStringLiteral(" and r.tgdate <= ") + n(until) +
                                           QStringLiteral(" order by r.tgdate, r.id"));
        while (q.next()) {
            const int txnid = q.value(1).toInt();
            // A reminder on an instance listed above only sets that item's flag. Any other
            // reminder, free or on another transaction, becomes its own item.
            if (txnid > 0 && instance_at.contains(txnid)) {
                f.due[instance_at[txnid]].reminded = true;
                continue;
            }
            DueItem d;
            d.kind = DueKind::Reminder;
            d.remdr_id = q.value(0).toInt();
            d.txnid = txnid;
            d.date = int_to_date(q.value(2).toInt());
            d.reminded = true;
            const QString own = q.value(3).toString().trimmed();
            const QString desc = q.value(4).toString().trimmed();
            // Either text alone when the other is empty, or both joined: a description "Rent" and
            // a reminder text "call bank" give "Rent call bank".
            d.text = desc.isEmpty() ? own : own.isEmpty() ? desc : desc + QStringLiteral(" ") + own;
            const QString t = q.value(5).toString();
            // With no joined transaction (txnid 0), the type stays a space and amt reads as 0.
            if (!t.isEmpty()) d.type = t.at(0);
            d.amt = q.value(6).toLongLong();
            d.ccy = q.value(7).toString().trimmed();
            add(d, q.value(8).toInt(), q.value(9).toInt());
        }
    }

    // Names are read only after every item has registered its ids.
    names.read(core);
    for (size_t i = 0; i < f.due.size(); ++i) {
        f.due[i].account = names.of(accounts[i].first);
        f.due[i].counterparty = names.of(accounts[i].second);
    }
    // stable_sort keeps the order of reading within a date: ledger instances by id, then scheduled
    // items by repeater id, then reminders by id.
    std::stable_sort(f.due.begin(), f.due.end(),
                     [](const DueItem& a, const DueItem& b) { return compare_date(a.date, b.date) < 0; });
}

}  // namespace

HomeFigures read_home_figures(Core& core, Date today, int due_days) {
    HomeFigures f;
    f.today = today;
    f.due_until = today;
    // due_until is today moved forward due_days days. A due_days of 0 or below leaves the span at
    // today alone.
    for (int i = 0; i < due_days; ++i) f.due_until = next_day(f.due_until);
    f.base_ccy = core.run.base_ccy;
    f.stale = core.run.rebal_needed;
    // Holdings run before due items. Both fill the same f.
    read_holdings(core, f);
    read_due(core, f);
    return f;
}

}  // namespace mintor
