/*
 * Builds the postings list's SQL line by line from PostingsQueryOptions, with the named-parameter
 * values to go with it, and runs the count queries. postings_where_lines is shared by the full
 * select, both counts and the totals, so all of them filter rows the same way. Parameters are
 * bound only when their name occurs in the prepared text, so one map serves every form of the
 * clause.
 */
#include "core/balances/postings_query.h"

#include <QSqlError>

#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/store/acctypes.h"
#include "qwellib/text.h"

namespace mintor {

// True for the types is_internal_type accepts; the select then joins account o1 on t.accid1 for
// extaccname.
bool lists_external_account(int type2) { return is_internal_type(type2); }

QStringList postings_where_lines(const PostingsQueryOptions& o) {
    QStringList l;
    l << QStringLiteral("WHERE (p.ccy = ") + qwel::sql_quote(o.ccy) + QStringLiteral(")");
    l << QStringLiteral("AND (p.objid = :acc)");
    // Filter All adds no type condition.
    switch (o.filter) {
    case PostingsFilter::Payments: l << QStringLiteral("AND (p.txntype='P')"); break;
    case PostingsFilter::Receipts: l << QStringLiteral("AND (p.txntype='R')"); break;
    case PostingsFilter::Transfers: l << QStringLiteral("AND (p.txntype='C')"); break;
    case PostingsFilter::All: break;
    }
    // Negative chnum (kNoChannelBox or kAllChannels) adds no channel condition;
    // postings_query_params uses the same test for :chnum.
    if (o.chnum >= 0) l << QStringLiteral("AND (p.chnum = :chnum)");
    switch (o.when) {
    case PostingsWhen::Period:
        // Statement mode ORs in pstgdate = 0, so rows dated 0 stay listed whatever the period.
        l << (o.running ? QStringLiteral("AND  ( ( p.pstgdate = 0 ) OR ( (p.pstgdate >= :fromdate) AND (p.pstgdate <= "
                                         ":todate) ) )")
                        : QStringLiteral("AND  ( (p.pstgdate >= :fromdate) AND (p.pstgdate <= :todate) )"));
        break;
    case PostingsWhen::PeriodPlus:
        l << (o.running ? QStringLiteral("AND  ( ( p.pstgdate = 0 ) OR (p.pstgdate >= :fromdate) )")
                        : QStringLiteral("AND  (p.pstgdate >= :fromdate)"));
        break;
    case PostingsWhen::All:
        if (!o.running) l << QStringLiteral("AND  ( p.pstgdate > 0 )");
        break;
    }
    return l;
}

// posting_row_from reads these columns by position, so the two must change together. An optional
// column is replaced by p.ccy under the same alias, which keeps the column count and positions
// fixed whichever joins are present.
QStringList postings_query_lines(const PostingsQueryOptions& o) {
    const bool ext = lists_external_account(o.type2);
    QStringList l;
    l << QStringLiteral("SELECT p.txnid, p.objid, p.seq, p.pstgdate, p.dppstgdate, p.dprngbal, p.amt, p.rngbal, "
                        "p.reconcode, p.recamt, p.contra, p.txntype,");
    l << QStringLiteral("p.chnum, t.ref, t.narrative, t.accid4, t.cancelled, t.\"type\", t.masterid, t.instance, o.name,");
    l << (o.channel_ref_column ? QStringLiteral("c.chname,") : QStringLiteral("p.ccy as chname,"));
    l << (ext ? QStringLiteral("o1.name as extaccname,") : QStringLiteral("p.ccy as extaccname,"));
    l << (o.ctgy_column ? QStringLiteral("o4.name as ctgyname,") : QStringLiteral("p.ccy as ctgyname,"));
    l << QStringLiteral("p.batchnum");
    l << QStringLiteral("FROM pstg p LEFT JOIN account o ON o.id = p.contra");
    l << QStringLiteral("LEFT JOIN txn t ON (t.id = p.txnid)");
    if (ext) l << QStringLiteral("LEFT JOIN account o1 on o1.id = t.accid1");
    if (o.channel_ref_column) l << QStringLiteral("LEFT JOIN channel c ON (c.chnum = t.chnum)");
    if (o.ctgy_column) l << QStringLiteral("LEFT JOIN account o4 ON o4.id = t.accid4");
    l << postings_where_lines(o);
    l << QStringLiteral("ORDER BY p.ccy, p.objid, p.pstgdate, p.seq");
    return l;
}

// fromdate and todate are always included; bind_postings_params skips them when the When line does
// not use them.
QVariantMap postings_query_params(const PostingsQueryOptions& o) {
    QVariantMap m;
    m.insert(QStringLiteral("acc"), o.acc_id);
    if (o.chnum >= 0) m.insert(QStringLiteral("chnum"), o.chnum);
    m.insert(QStringLiteral("fromdate"), o.from_int);
    m.insert(QStringLiteral("todate"), o.to_int);
    return m;
}

void bind_postings_params(QSqlQuery& q, const QString& text, const QVariantMap& params) {
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QString name = QStringLiteral(":") + it.key();
        if (text.contains(name)) q.bindValue(name, it.value());
    }
}

namespace {

// Counts pstg rows under the list's WHERE lines, without the joins, with extra appended as one
// more AND line. Prepare or exec failures go to throw_db_error with the text; no result row gives
// 0.
QVariant count_with(Core& core, const PostingsQueryOptions& o, const QString& extra) {
    QStringList l;
    l << QStringLiteral("select count(*) from pstg p");
    l << postings_where_lines(o);
    if (!extra.isEmpty()) l << extra;
    const QString text = sql_lines(l);
    ensure_transaction(core);
    QSqlQuery q(core.db());
    q.setForwardOnly(true);
    if (!q.prepare(text)) throw_db_error(text, q.lastError());
    bind_postings_params(q, text, postings_query_params(o));
    if (!q.exec()) throw_db_error(text, q.lastError());
    return q.next() ? q.value(0) : QVariant(0);
}

}  // namespace

int count_postings(Core& core, const PostingsQueryOptions& o) { return count_with(core, o, QString()).toInt(); }

// The list is ordered by date then seq, so the count of rows dated before date is the index of the
// first row on or after it. For example, 3 earlier rows gives index 3.
int count_postings_before(Core& core, const PostingsQueryOptions& o, int date) {
    return count_with(core, o, QStringLiteral("AND (p.pstgdate < ") + QString::number(date) + QStringLiteral(")"))
        .toInt();
}

}  // namespace mintor
