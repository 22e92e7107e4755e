// The CPTYCTGY scan: a counterparty-category link that no live payment or receipt stamped in
// this run's TXN scan is used by none and goes (housekeeping). Without the TXN scan nothing
// is known about use, and only the count is logged.
#include <QSqlQuery>

#include "core/db/sql.h"
#include "core/upkeep/scans.h"

namespace mintor {

void scan_cptyctgy(Core& core, HealthRun& run) {
    HealthLog& log = run.log;
    const qint64 count = query_int64(core, QStringLiteral("select count(*) as ct from cptyctgy"));
    log.begin_scan();
    log.plain(QStringLiteral(" CPTYCTGY : ") + num(count) + QStringLiteral(" record(s)"));
    if (run.txn_scanned) {
        // read first: a repair deletes both rows of a pair (purchases and sales) at once
        QStringList unused;
        {
            QSqlQuery q = open_query(core, QStringLiteral("select cptyid, ctgyid, purchsale from cptyctgy where rprts is distinct from ") +
                                               qwel::stamp_sql(run.start) + QStringLiteral(" order by cptyid, ctgyid, purchsale"));
            while (q.next())
                unused << q.value(0).toString() + QStringLiteral("-") + q.value(1).toString() + QStringLiteral("-") +
                              q.value(2).toString().trimmed();
        }
        for (qsizetype i = 0; i < unused.size() && !log.aborted(); ++i) {
            if (i % 500 == 0) run.progress(QStringLiteral("CPTYCTGY : ") + num(unused.size() - i));
            log.finding(FindingClass::Housekeeping, QStringLiteral("Cpty-Ctgy has no txns ") + unused[i]);
            const QStringList k = unused[i].split(QLatin1Char('-'));
            if (run.repairing())
                exec_sql(core, QStringLiteral("delete from cptyctgy where cptyid=") + k[0] + QStringLiteral(" and ctgyid=") + k[1]);
        }
    }
    if (log.aborted()) return;
    log.plain(QStringLiteral("CptyCtgy scan complete"));
    log.totals(log.scan_counts());
}

}  // namespace mintor
