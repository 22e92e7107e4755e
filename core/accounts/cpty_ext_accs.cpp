/*
 * Reads the accounts whose accwith is the given counterparty, in lower-case name order, as id,
 * display name, currency and closed flag. The counterparty id is bound as a parameter rather than
 * written into the text.
 */
#include "core/accounts/cpty_ext_accs.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"

namespace mintor {

std::vector<CptyExtAcc> cpty_ext_accs(Core& core, int cptyid) {
    std::vector<CptyExtAcc> rows;
    ensure_transaction(core);
    const QString sql =
        sql_lines({QStringLiteral("select id, name, lower (name) as lname, ccy, closedate from account where accwith = :accwithid"),
                   QStringLiteral("order by lname")});
    QSqlQuery q(core.db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw_db_error(sql, q.lastError());
    q.bindValue(QStringLiteral(":accwithid"), cptyid);
    if (!q.exec()) throw_db_error(sql, q.lastError());
    while (q.next()) {
        CptyExtAcc r;
        r.id = q.value(0).toInt();
        // A null close date counts as open. Only a date below 99999999 marks the account closed
        // and appends " (closed)" to its name.
        r.closed = !q.isNull(4) && q.value(4).toInt() < 99999999;
        r.name = q.value(1).toString() + (r.closed ? QStringLiteral(" (closed)") : QString());
        r.ccy = q.value(3).toString();
        rows.push_back(r);
    }
    return rows;
}

}  // namespace mintor
