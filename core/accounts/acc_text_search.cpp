/*
 * Runs the name/notes search by building the statement, putting the type and text into it as
 * literals, and turning each row into an AccSearchRow. The remaining functions turn those rows
 * into the caption and grid texts.
 */
#include "core/accounts/acc_text_search.h"

#include <QSqlQuery>

#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/store/acctypes.h"
#include "qwellib/dates.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

QStringList acc_text_search_lines(int type) {
    QStringList l;
    l << QStringLiteral("select o.id, o.name, o.type2, o.btype, o.ccy, o.cptypays, o.cptyrcvs, o.grpid, "
                        "m.firstpstgdate as opendate, m.lastpstgdate, o.closedate, o.name as dpname, o.isgrp");
    l << QStringLiteral("from account o left join movte m on m.objid = o.id");
    // Categories and pots are searched together whichever of the two is asked; this branch has no
    // :btype, so its replace has nothing to change.
    if (type == 3 || type == 6)
        l << QStringLiteral("where ( (o.btype = 3) or (o.btype=6) ) ");
    else
        l << QStringLiteral("where (o.btype = :btype) ");
    // :s appears twice and both are replaced; containing ignores case.
    l << QStringLiteral("and ((o.name containing :s) or (o.note containing :s))");
    l << QStringLiteral("order by o.name");
    return l;
}

std::vector<AccSearchRow> acc_text_search(Core& core, int type, const QString& text) {
    std::vector<AccSearchRow> rows;
    // Returns before the busy cursor and the query.
    if (text.isEmpty()) return rows;
    qwel::BusyCursor busy;
    // The values go in as literals: a parameter compared with the name would take the name's
    // width and a longer text would be cut short without a word.
    QString sql = sql_lines(acc_text_search_lines(type));
    sql.replace(QStringLiteral(":btype"), QString::number(type));
    // The text goes through sql_text before it replaces :s.
    sql.replace(QStringLiteral(":s"), sql_text(text));
    QSqlQuery q = open_query(core, sql);
    while (q.next()) {
        AccSearchRow r;
        r.id = field_int(q, QStringLiteral("id"));
        r.name = field_str(q, QStringLiteral("name"));
        r.type2 = field_int(q, QStringLiteral("type2"));
        r.btype = field_int(q, QStringLiteral("btype"));
        r.ccy = field_str(q, QStringLiteral("ccy")).trimmed();
        r.cptypays = field_int(q, QStringLiteral("cptypays")) == 1;
        r.cptyrcvs = field_int(q, QStringLiteral("cptyrcvs")) == 1;
        r.grpid = field_int(q, QStringLiteral("grpid"));
        r.firstpstgdate = field_int(q, QStringLiteral("opendate"));
        r.lastpstgdate = field_int(q, QStringLiteral("lastpstgdate"));
        // A null close date becomes 99999999, which acc_search_closed_text shows as blank.
        r.closedate = field_is_null(q, QStringLiteral("closedate")) ? 99999999 : field_int(q, QStringLiteral("closedate"));
        r.isgrp = field_int(q, QStringLiteral("isgrp")) == 1;
        rows.push_back(std::move(r));
    }
    return rows;
}

QString acc_search_caption(int type, const QString& text, int count) {
    QString c = acc_type_name(type, true) + QStringLiteral(" search results ") + qwel::dquote(text) +
                QStringLiteral(" - ") + QString::number(count) + QStringLiteral(" item");
    // 1 gives "1 item"; 0 or 2 give "0 items" and "2 items".
    if (count != 1) c += QLatin1Char('s');
    return c;
}

QString acc_search_group_text(const AccSearchRow& r) { return r.is_group() ? QStringLiteral("GROUP") : QString(); }

QString acc_search_payer_text(const AccSearchRow& r) {
    // Both flags give "payer/ee"; neither gives an empty text.
    if (r.cptypays && r.cptyrcvs) return QStringLiteral("payer/ee");
    if (r.cptypays) return QStringLiteral("payer");
    if (r.cptyrcvs) return QStringLiteral("payee");
    return QString();
}

QString acc_search_date_text(int date) {
    // 0 gives empty, 99999999 gives "notyetposted", any other date is formatted.
    if (date == 0) return QString();
    if (date == 99999999) return QStringLiteral("notyetposted");
    return qwel::format_date_int(date);
}

QString acc_search_closed_text(int closedate) {
    return closedate < 99999999 ? qwel::format_date_int(closedate) : QString();
}

}  // namespace mintor
