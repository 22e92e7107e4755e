// The IMPORT scan, run only when a statement import has made its tables: a stored bank
// transaction id whose transaction is gone, a payee rule whose counterparty (or external
// account) or category is gone or of the wrong kind, and a remembered CSV mapping of an
// account that is no longer an external account are housekeeping; a repair deletes them.
#include <QSqlQuery>

#include "core/db/sql.h"
#include "qwellib/text.h"
#include "core/upkeep/scans.h"

namespace mintor {

namespace {
struct ImportCheck {
    const char* what;       // the finding's words
    const char* rows;       // the rows found: their key as text
    const char* delete_sql; // the repair: the key appended
};
const ImportCheck kChecks[] = {
    {"Imported bank id has no txn ",
     "select b.accid || '-' || b.txnid from impbankid b where not exists (select 1 from txn t where t.id = b.txnid)",
     "delete from impbankid where accid || '-' || txnid = "},
    {"Import rule has no account ",
     "select r.id from imprule r where not exists (select 1 from account a where a.id = r.cptyid and a.type2 in (1, 4)) "
     "or (coalesce(r.ctgyid, 0) <> 0 and not exists (select 1 from account a where a.id = r.ctgyid and a.type2 in (3, 6)))",
     "delete from imprule where id = "},
    {"Import mapping has no external account ",
     "select m.accid from impmap m where not exists (select 1 from account a where a.id = m.accid and a.type2 = 1)",
     "delete from impmap where accid = "},
};
}  // namespace

void scan_import(Core& core, HealthRun& run) {
    HealthLog& log = run.log;
    const qint64 count = query_int64(core, QStringLiteral("select (select count(*) from impbankid) + (select count(*) from "
                                                          "imprule) + (select count(*) from impmap) from rdb$database"));
    begin_scan(run, QStringLiteral(" IMPORT"), count);
    for (const ImportCheck& c : kChecks) {
        QStringList keys;
        {
            QSqlQuery q = open_query(core, QString::fromLatin1(c.rows));
            while (q.next()) keys << q.value(0).toString().trimmed();
        }
        for (const QString& k : keys) {
            if (log.aborted()) return;
            log.finding(FindingClass::Housekeeping, QString::fromLatin1(c.what) + k);
            if (run.repairing()) exec_sql(core, QString::fromLatin1(c.delete_sql) + qwel::sql_quote(k));
        }
    }
    log.plain(QStringLiteral("Import scan complete"));
    log.totals(log.scan_counts());
}

}  // namespace mintor
