// The database statistics: how many accounts of each type, how many transactions, and the
// most recent one.
#include <QHash>
#include <QSqlQuery>

#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "core/upkeep/healthcheck.h"

namespace mintor {

void db_statistics(Core& core, HealthRun& run) {
    if (run.view.show) run.view.show();
    // The braces end the first query's scope, so the name q can be reused below.
    QHash<int, qint64> by_type;
    {
        QSqlQuery q = open_query(core, QStringLiteral("select type2, count(*) from account group by type2"));
        while (q.next()) by_type.insert(q.value(0).toInt(), q.value(1).toLongLong());
    }
    HealthLog& log = run.log;
    // Types 0 to 11 are logged in order. A type with no accounts shows 0 through value()'s
    // default, and counts for any type outside that range are read but not logged.
    for (int t = 0; t <= 11; ++t)
        log.plain(QStringLiteral("ACCOUNT type  ") + acc_type_name(t, true) + QStringLiteral(" ") +
                  QString::number(by_type.value(t, 0)));
    log.plain(QStringLiteral("TXN ") + QString::number(query_int64(core, QStringLiteral("select count(*) from txn"))));
    const qint64 last = query_int64(core, QStringLiteral("select max(id) from txn"));
    // Reads the highest-id txn. When no row comes back, the "Most recent txn" line is not logged.
    QSqlQuery q = open_query(core, QStringLiteral("select id, createts from txn where id = ") + QString::number(last));
    if (q.next())
        log.plain(QStringLiteral("Most recent txn = #") + q.value(0).toString() + QStringLiteral(" entered ") +
                  q.value(1).toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

}  // namespace mintor
