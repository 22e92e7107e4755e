// The RPTRS scan: every repeater master, its type and accounts, the numbers of its instances
// (one set query over all instances), its channel; inactive masters are for deletion.
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <map>
#include <vector>

#include "core/db/sql.h"
#include "core/repeaters/repeater_delete.h"
#include "core/upkeep/scans.h"

namespace mintor {

// Loads masters, account types, channels and all instance numbers once, then checks each master in
// id order. Each master's type and accounts are checked, and active masters also get their
// instances and gento. Inactive masters are for deletion. Every master's channel is checked.
void scan_rptrs(Core& core, HealthRun& run) {
    HealthLog& log = run.log;
    const bool fix = run.repairing();
    // accid[0], accid[1] and accid[2] hold accid1, accid2 and accid4.
    struct Master {
        int id = 0;
        QString type;
        int accid[3] = {0, 0, 0};
        bool active = false;
        int gento = 0, chnum = 0;
    };
    std::vector<Master> masters;
    {
        // type is quoted as an identifier in the select.
        QSqlQuery q = open_query(core, QStringLiteral("select id, \"type\", accid1, accid2, accid4, rptactive, gento, chnum"
                                                      " from RPTR order by id"));
        while (q.next()) {
            Master m;
            m.id = q.value(0).toInt();
            m.type = q.value(1).toString().trimmed();
            for (int k = 0; k < 3; ++k) m.accid[k] = q.value(2 + k).toInt();
            // Only the value 1 counts as active.
            m.active = q.value(5).toInt() == 1;
            m.gento = q.value(6).toInt();
            m.chnum = q.value(7).toInt();
            masters.push_back(m);
        }
    }
    begin_scan(run, QStringLiteral("RPTRS"), qint64(masters.size()));
    QHash<int, int> acc_type;
    {
        QSqlQuery q = open_query(core, QStringLiteral("select id, type2 from account"));
        while (q.next()) acc_type.insert(q.value(0).toInt(), q.value(1).toInt());
    }
    QSet<int> channels;
    {
        QSqlQuery q = open_query(core, QStringLiteral("select chnum from channel"));
        while (q.next()) channels.insert(q.value(0).toInt());
    }
    // every instance number of every master, in order
    std::map<int, std::vector<int>> instances;
    {
        // The ordering puts each master's instance numbers in ascending order, so duplicates and
        // gaps show up between neighbours.
        QSqlQuery q = open_query(core, QStringLiteral("select masterid, instance from txn where masterid > 0"
                                                      " order by masterid, instance"));
        while (q.next()) instances[q.value(0).toInt()].push_back(q.value(1).toInt());
    }

    const int slot_numbers[3] = {1, 2, 4};
    // expected[k] is the account type required for accid slot k. Slot 2 (accid4) also accepts type
    // 6.
    const int expected[3] = {1, 4, 3};
    for (size_t i = 0; i < masters.size() && !log.aborted(); ++i) {
        const Master& m = masters[i];
        run.progress(num(qint64(masters.size() - i)));
        const QString id = num(m.id);
        const QString prefix = QStringLiteral("Repeater ") + id + QStringLiteral(" ");
        // A C master needs accid1 and accid2 and no accid4. The types of its accounts are not
        // checked.
        if (m.type == QLatin1String("C")) {
            if (m.accid[0] == 0 || m.accid[1] == 0) log.finding(FindingClass::ManualRepair, prefix + QStringLiteral("accid1/2 = 0"));
            if (m.accid[2] != 0) log.finding(FindingClass::ManualRepair, prefix + QStringLiteral("accid4 <> 0"));
        } else if (m.type == QLatin1String("P") || m.type == QLatin1String("R")) {
            for (int k = 0; k < 3; ++k) {
                const int acc = m.accid[k];
                // An unset slot is not reported for P and R masters.
                if (acc <= 0) continue;
                const QString what = QStringLiteral("Repeater ") + id + QStringLiteral(" accid") + num(slot_numbers[k]) +
                                     QStringLiteral(" ") + num(acc);
                if (!acc_type.contains(acc)) {
                    log.finding(FindingClass::ManualRepair, what + QStringLiteral(" not found "));
                    continue;
                }
                const int found = acc_type.value(acc);
                if (found != expected[k] && !(k == 2 && found == 6))
                    log.finding(FindingClass::ManualRepair, what + QStringLiteral(" wrong acctype (") + num(found) +
                                                                QStringLiteral(" should be ") + num(expected[k]) +
                                                                QStringLiteral(")"));
            }
        } else {
            log.finding(FindingClass::ManualRepair, prefix + QStringLiteral("invalid txn type"));
        }
        if (m.active) {
            const QString master = QStringLiteral("Repeater master #") + id + QStringLiteral(" - ");
            // operator[] gives an empty list for a master with no instances, which makes last 0.
            const std::vector<int>& numbers = instances[m.id];
            // gaps between the instances there are (those before the database start date may
            // have been archived)
            for (size_t k = 1; k < numbers.size(); ++k) {
                // Equal neighbours 3, 3 report a duplicate. Neighbours 3, 6 report only "Missing
                // instance 4", one finding per gap.
                if (numbers[k] == numbers[k - 1])
                    log.finding(FindingClass::ManualRepair, master + QStringLiteral("Duplicate instance ") + num(numbers[k]));
                else if (numbers[k] > numbers[k - 1] + 1)
                    log.finding(FindingClass::ManualRepair, master + QStringLiteral("Missing instance ") + num(numbers[k - 1] + 1));
            }
            // gento must equal the highest instance. With instances 1–7 and gento 5, it is set to
            // 7; with no instances it is set to 0.
            const int last = numbers.empty() ? 0 : numbers.back();
            if (last != m.gento) {
                log.finding(FindingClass::AutoRepair, master + QStringLiteral("Gento ") + num(m.gento) +
                                                          QStringLiteral(" should be ") + num(last));
                if (fix) exec_sql(core, QStringLiteral("update rptr set gento=") + num(last) + QStringLiteral(" where id=") + id);
            }
        } else {
            // Instance and gento checks are skipped for an inactive master.
            log.finding(FindingClass::Housekeeping, prefix + QStringLiteral("inactive, for deletion"));
            if (fix) delete_rptr_row(core, m.id);
        }
        // A chnum of 0 or less means no channel and is not checked.
        if (m.chnum > 0 && !channels.contains(m.chnum)) {
            log.finding(FindingClass::AutoRepair, prefix + QStringLiteral("invalid channel number ") + num(m.chnum));
            if (fix) exec_sql(core, QStringLiteral("update rptr set chnum=0 where id = ") + id);
        }
    }
    // An aborted log returns before end_scan.
    if (log.aborted()) return;
    end_scan(run, QStringLiteral("RPTRS"), 0, false);
}

}  // namespace mintor
