/*
 * Records which internal account a counterparty was used with. For a payment or receipt it looks
 * for the row (counterparty, internal account, P or S) in cptyctgy and inserts the row only when
 * none matches, so saving the same pairing again adds no second row.
 */
#include "core/posting/cptyctgy.h"

#include <QSqlRecord>

#include "core/db/bulk.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "qwellib/text.h"

namespace mintor {

void link_cpty_ctgy(Core& core, const TTxn& txn) {
    QString purchsale;
    // Receipts are stored with purchsale S.
    if (txn.type == QLatin1Char('P')) purchsale = QStringLiteral("P");
    else if (txn.type == QLatin1Char('R')) purchsale = QStringLiteral("S");
    else return;
    const QString cpty = QString::number(txn.accid2), ctgy = QString::number(txn.accid4);
    const QString ps = sql_text(purchsale);
    QSqlRecord row;
    if (read_first_row(core, QStringLiteral("select * from cptyctgy where cptyid=") + cpty + QStringLiteral(" and ctgyid=") +
                                 ctgy + QStringLiteral(" and purchsale=") + ps,
                       row))
        return;
    exec_write(core, QStringLiteral("insert into cptyctgy (cptyid, ctgyid, purchsale) values (") + cpty +
                       QStringLiteral(", ") + ctgy + QStringLiteral(", ") + ps + QStringLiteral(")"));
}

}  // namespace mintor
