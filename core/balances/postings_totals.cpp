/*
 * Totals the listed rows inside the database, using the list's WHERE lines and parameters, with
 * positive amounts kept apart from zero-or-negative ones. The third column counts only P and R
 * postings. With no result row, every total stays 0.
 */
#include "core/balances/postings_totals.h"

#include <QSqlError>

#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"

namespace mintor {

PostingsTotals postings_totals(Core& core, const PostingsQueryOptions& o) {
    QStringList l;
    l << QStringLiteral("select sum(case when p.amt > 0 then p.amt else 0 end), "
                        "sum(case when p.amt > 0 then 0 else p.amt end), "
                        "count(case when p.txntype in ('P', 'R') then 1 end)");
    l << QStringLiteral("from pstg p");
    l << postings_where_lines(o);
    const QString text = sql_lines(l);
    ensure_transaction(core);
    QSqlQuery q(core.db());
    q.setForwardOnly(true);
    if (!q.prepare(text)) throw_db_error(text, q.lastError());
    bind_postings_params(q, text, postings_query_params(o));
    if (!q.exec()) throw_db_error(text, q.lastError());
    PostingsTotals t;
    if (q.next()) {
        t.credits = q.value(0).toLongLong();
        t.debits = q.value(1).toLongLong();
        // Debits are zero or negative, so for example credits 500 and debits -200 give net 300.
        t.net = t.credits + t.debits;
        t.has_payment_or_receipt = q.value(2).toInt() > 0;
    }
    return t;
}

}  // namespace mintor
