/*
 * Reads and changes the cptyctgy links between a counterparty and its categories for one
 * direction. The read sorts links into preferred, hidden and closed lists. The hide operations
 * write updates built from where_link without committing. cpty_ctgy_without_window decides from
 * the sorted lists whether a category can be chosen without showing the chooser.
 */
#include "core/accounts/cpty_links.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/db/transactions.h"

namespace mintor {

namespace {

// This is the condition that picks out one link, keyed by counterparty, category and direction.
QString where_link(int cptyid, int ctgyid, QChar direction) {
    return QStringLiteral(" where cptyid=") + QString::number(cptyid) + QStringLiteral(" and ctgyid=") +
           QString::number(ctgyid) + QStringLiteral(" and purchsale=") + sql_text(QString(direction));
}

}  // namespace

QChar cpty_direction(const Tacc& cpty) { return cpty.cptypays ? QLatin1Char('S') : QLatin1Char('P'); }

CptyCtgyLinks read_cpty_ctgy_links(Core& core, int cptyid, QChar direction) {
    CptyCtgyLinks links;
    ensure_transaction(core);
    const QString sql = sql_lines({
        QStringLiteral("select c.ctgyid , c.hidden, o.name, lower (o.name) as uname, o.closedate"),
        QStringLiteral("from cptyctgy c left join account o on o.id = c.ctgyid"),
        QStringLiteral("where (c.cptyid = :cptyid) and (c.purchsale = :sp)"),
        QStringLiteral("order by uname"),
    });
    QSqlQuery q(core.db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw_db_error(sql, q.lastError());
    q.bindValue(QStringLiteral(":cptyid"), cptyid);
    q.bindValue(QStringLiteral(":sp"), QString(direction));
    if (!q.exec()) throw_db_error(sql, q.lastError());
    // A closed category goes into closed even when its link is hidden. Only links of open
    // categories are split by the hidden flag.
    while (q.next()) {
        CptyCtgyItem item{q.value(0).toInt(), q.value(2).toString()};
        const bool hidden = q.value(1).toInt() == 1;
        const int closedate = q.isNull(4) ? 99999999 : q.value(4).toInt();
        if (closedate < 99999999) links.closed.push_back(item);
        else if (hidden) links.hidden.push_back(item);
        else links.preferred.push_back(item);
    }
    return links;
}

void set_cpty_ctgy_hidden(Core& core, int cptyid, int ctgyid, QChar direction, bool hidden) {
    exec_sql(core, QStringLiteral("update cptyctgy set hidden=") + (hidden ? QStringLiteral("1") : QStringLiteral("0")) +
                       where_link(cptyid, ctgyid, direction));
}

void set_default_cpty_ctgy(Core& core, int cptyid, int ctgyid, QChar direction) {
    // the links of closed categories that are not hidden are hidden too
    QSqlQuery q = open_query(core, QStringLiteral("select ctgyid from cptyctgy where cptyid=") + QString::number(cptyid) +
                                       QStringLiteral(" and purchsale=") + sql_text(QString(direction)) +
                                       QStringLiteral(" and (hidden is null or hidden <> 1)"));
    std::vector<int> others;
    while (q.next())
        if (q.value(0).toInt() != ctgyid) others.push_back(q.value(0).toInt());
    // The ids are collected first and the query is released before the updates run on the same
    // connection.
    q = QSqlQuery();
    for (int other : others) set_cpty_ctgy_hidden(core, cptyid, other, direction, true);
}

void hide_all_cpty_ctgies(Core& core, int cptyid, QChar direction) {
    const CptyCtgyLinks links = read_cpty_ctgy_links(core, cptyid, direction);
    // The i + 1 bound leaves the last preferred link alone. With preferred A, B, C, only A and B
    // are hidden, and an empty list does nothing.
    for (size_t i = 0; i + 1 < links.preferred.size(); ++i)
        set_cpty_ctgy_hidden(core, cptyid, links.preferred[i].ctgyid, direction, true);
}

// Mode 2 never shows the chooser. Mode 1 with exactly one link returns that link's category. Any
// other case with links shows it and returns 0.
int cpty_ctgy_without_window(const CptyCtgyLinks& links, int mode, bool& shown) {
    shown = false;
    const size_t n = links.preferred.size();
    if (n == 0) return 0;
    if (mode == 2) return n == 1 ? links.preferred.front().ctgyid : 0;
    if (mode == 1 && n == 1) return links.preferred.front().ctgyid;
    shown = true;
    return 0;
}

}  // namespace mintor
