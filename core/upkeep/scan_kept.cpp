// The KEPT scan, run only when a rebalance has made its tables of kept brought-forward sums:
// the months whose kept sums differ from their postings, the yearly totals that differ from
// the months below them, and a trigger that no longer marks changed months. Housekeeping: a
// repair marks what differs stale, so the next rebalance sums it again from the postings.
#include "core/balances/kept_sums.h"
#include "core/balances/kept_tables.h"
#include "core/db/sql.h"
#include "core/upkeep/scans.h"

namespace mintor {

namespace {
QString month_text(int mon) {
    return QStringLiteral("%1-%2").arg(mon / 100, 4, 10, QLatin1Char('0')).arg(mon % 100, 2, 10, QLatin1Char('0'));
}
}  // namespace

void scan_kept(Core& core, HealthRun& run) {
    HealthLog& log = run.log;
    const qint64 count = query_int64(core, QStringLiteral("select (select count(*) from rbkmonth) + (select count(*) from "
                                                          "rbkyear) from rdb$database"));
    begin_scan(run, QStringLiteral(" KEPT"), count);
    if (!kept_trigger_active(core)) {
        log.finding(FindingClass::Housekeeping, QStringLiteral("Kept sums are not kept up to date (trigger RBK_PSTG_STALE "
                                                               "missing or inactive)"));
        if (run.repairing()) mark_all_kept_stale(core);
    }
    const KeptDifferences d = kept_sums_differences(core);
    if (d.all_stale) log.plain(QStringLiteral("Kept sums are due to be rebuilt by the next rebalance"));
    for (int mon : d.months) {
        if (log.aborted()) return;
        log.finding(FindingClass::Housekeeping, QStringLiteral("Kept sums differ from the postings of month ") + month_text(mon));
        if (run.repairing()) mark_kept_month_stale(core, mon);
    }
    for (int yr : d.years) {
        if (log.aborted()) return;
        log.finding(FindingClass::Housekeeping,
                    QStringLiteral("Kept sums differ from the postings before year ") + QString::number(yr));
        // the totals from the year before it on are summed again
        if (run.repairing()) mark_kept_month_stale(core, (yr - 1) * 100);
    }
    log.plain(QStringLiteral("Kept scan complete"));
    log.totals(log.scan_counts());
}

}  // namespace mintor
