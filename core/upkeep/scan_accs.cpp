// The ACCS scan: every account row, its type, name, close date, currency, its place in its
// group and, for an external account held with a counterparty, the counterparty's link back.
#include <QHash>
#include <QSqlQuery>
#include <functional>
#include <vector>

#include "core/balances/hierarchy.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/upkeep/scans.h"
#include "qwellib/amounts.h"

namespace mintor {

namespace {

// Holds the columns the scan needs from one read of the account table. Later checks look groups
// and counterparties up in this copy, not in the database, and repairs to a group's dates or a
// counterparty's accwith are copied back into it.
struct AccRow {
    int id = 0;
    QString name;
    int type2 = 0;
    QString ccy;
    int grpid = 0;
    int opendate = 0, closedate = 0;
    int accwith = 0;
    qint64 bfdbal = 0;
};

// Builds the GroupNode that chk_grp_open_for_acc compares from the in-memory row, so it includes
// dates repaired earlier in this run.
GroupNode node_of(const AccRow& a) { return {a.id, a.name, a.type2, a.ccy, a.opendate, a.closedate}; }

// Type 7 is handled apart below, where it is auto-repaired to kTypeInternalGroup. Any other value
// outside this set is left for a manual repair.
bool valid_account_type(int t) { return t == 1 || t == 3 || t == 4 || t == 6 || t == 8 || t == 9 || t == 10; }

// Reads, changes and writes one account (repair mode).
void rewrite_account(Core& core, int id, const std::function<void(Tacc&)>& change) {
    Tacc a;
    // When the account cannot be read, nothing is changed or written and the caller is not told.
    if (!read_acc(core, id, a)) return;
    change(a);
    write_acc(core, a);
}

}  // namespace

// Loads every account first, then checks each row in id order. Repairs to the row itself are
// collected and written in one rewrite at the end of its iteration. Repairs to its group or
// counterparty are written at once. Ends by logging the last id examined and the summed bfdbal of
// category and pot accounts.
void scan_accs(Core& core, HealthRun& run) {
    std::vector<AccRow> rows;
    QHash<int, int> index;  // id -> position in rows
    {
        QSqlQuery q = open_query(core, QStringLiteral("select id, name, type2, ccy, grpid, opendate, closedate, "
                                                      "accwith, bfdbal from account order by account.id"));
        while (q.next()) {
            AccRow r;
            r.id = q.value(0).toInt();
            r.name = q.value(1).toString();
            r.type2 = q.value(2).toInt();
            r.ccy = q.value(3).toString().trimmed();
            r.grpid = q.value(4).toInt();
            r.opendate = q.value(5).toInt();
            r.closedate = q.value(6).toInt();
            r.accwith = q.value(7).toInt();
            r.bfdbal = q.value(8).toLongLong();
            // The position is taken before push_back, so it is the index the new row gets.
            index.insert(r.id, int(rows.size()));
            rows.push_back(r);
        }
    }
    const QString base = core.run.base_ccy;
    const bool fix = run.repairing();
    HealthLog& log = run.log;
    begin_scan(run, QStringLiteral("ACCS"), qint64(rows.size()));

    qint64 internal_bfd = 0;
    int last_id = 0;
    // An aborted log stops the loop early, and last_id then names the last row actually examined.
    for (size_t i = 0; i < rows.size() && !log.aborted(); ++i) {
        AccRow& a = rows[i];
        last_id = a.id;
        // Shows the rows still to do every 200 rows: with 450 rows it shows 450, 250, then 50.
        if (i % 200 == 0) run.progress(num(qint64(rows.size() - i)));
        const QString prefix = QStringLiteral("Obj ") + num(a.id) + QStringLiteral(" type ") + num(a.type2) +
                               QStringLiteral(" ");
        // the repairs of the account's own row, written once
        std::vector<std::function<void(Tacc&)>> changes;
        bool leaves_group = false;

        if (!valid_account_type(a.type2)) {
            if (a.type2 == 7) {
                log.finding(FindingClass::AutoRepair, prefix + QStringLiteral("invalid account type "));
                changes.push_back([](Tacc& r) { r.type2 = kTypeInternalGroup; });
            } else {
                log.finding(FindingClass::ManualRepair, prefix + QStringLiteral("invalid account type "));
            }
        }
        if (a.name.trimmed().isEmpty()) log.finding(FindingClass::ManualRepair, prefix + QStringLiteral("account name blank"));
        // A close date of 0 is replaced by the open-ended date kOpenDate.
        if (a.closedate == 0) {
            log.finding(FindingClass::AutoRepair, prefix + QStringLiteral("setting close date to 9999999 ..."));
            changes.push_back([](Tacc& r) { r.closedate = qwel::int_to_date(qwel::kOpenDate); });
        }
        // Category and pot accounts must carry the base currency. The check is skipped when no
        // base currency is set.
        if ((a.type2 == kTypeCategory || a.type2 == kTypePot) && !base.isEmpty() && a.ccy != base) {
            log.finding(FindingClass::AutoRepair,
                        prefix + QStringLiteral("account currency ") + a.ccy + QStringLiteral(" not base ccy"));
            changes.push_back([base](Tacc& r) { r.ccy = base; });
        }
        if (a.grpid > 0) {
            const auto g = index.constFind(a.grpid);
            GroupNode group;  // a missing group is no group of any kind
            if (g != index.cend()) group = node_of(rows[size_t(*g)]);
            const GroupCheck c = chk_grp_open_for_acc(group, node_of(a));
            // Code 3 is reported for a manual repair. Code 1 widens the group's open date and code
            // 2 its close date to the member's. Code 4 takes the member out of the group. Any
            // other non-zero code is logged only.
            if (c.code == 3) {
                log.finding(FindingClass::ManualRepair, prefix + c.message);
            } else if (c.code != 0) {
                log.finding(FindingClass::AutoRepair, prefix + c.message);
                if (fix && c.code == 1) {
                    const qwel::Date open = qwel::int_to_date(a.opendate);
                    rewrite_account(core, a.grpid, [open](Tacc& r) { r.opendate = open; });
                    // The copy is updated so later members of the same group are compared against
                    // the repaired date and do not raise the same finding again.
                    rows[size_t(*g)].opendate = a.opendate;
                } else if (fix && c.code == 2) {
                    const qwel::Date close = qwel::int_to_date(a.closedate);
                    rewrite_account(core, a.grpid, [close](Tacc& r) { r.closedate = close; });
                    rows[size_t(*g)].closedate = a.closedate;
                } else if (c.code == 4) {
                    // Queued whether or not repairing, but the queue is only written when fix is
                    // set.
                    changes.push_back([](Tacc& r) { r.grpid = 0; });
                    leaves_group = true;
                }
            }
        }
        // A counterparty whose accwith is still 0 is linked to the first external account in id
        // order that names it.
        if (a.type2 == kTypeExternal && a.accwith > 0) {
            const auto c = index.constFind(a.accwith);
            if (c != index.cend() && rows[size_t(*c)].type2 == kTypeCounterparty && rows[size_t(*c)].accwith == 0) {
                log.finding(FindingClass::AutoRepair, prefix + QStringLiteral("1st/only ExtAcc for this Cpty not set"));
                const int id = a.id;
                if (fix) rewrite_account(core, a.accwith, [id](Tacc& r) { r.accwith = id; });
                // one finding per counterparty: its first external account names it
                rows[size_t(*c)].accwith = a.id;
            }
        }
        if (fix && !changes.empty()) {
            // The lambda captures the queue by reference and applies the changes in the order they
            // were found.
            rewrite_account(core, a.id, [&](Tacc& r) {
                for (const auto& change : changes) change(r);
            });
            // a member that left its group: paths, memberships and group totals are stale
            if (leaves_group) set_reset_paths(core);
        }
        // Sums the bfdbal read at the start; none of the repairs here change it.
        if (a.type2 == kTypeCategory || a.type2 == kTypePot) internal_bfd += a.bfdbal;
    }
    log.plain(QStringLiteral("Last record id ") + num(last_id));
    log.plain(QStringLiteral("Internal accs b/fd balance ") + qwel::format_amount(internal_bfd));
    end_scan(run, QStringLiteral("ACCS"), 0, false);
}

}  // namespace mintor
