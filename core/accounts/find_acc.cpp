/*
 * Builds the find-account statement, runs it and filters rows by name in the program rather than
 * in SQL, then sorts each matching row into the active, dormant or closed tab. Rows keep the
 * statement's lower-case name order within each tab, and the tab is chosen from the close date and
 * the first and last posting dates from movte.
 */
#include "core/accounts/find_acc.h"

#include <QSqlQuery>

#include "core/db/runners.h"
#include "core/db/sql.h"
#include "qwellib/dialogs.h"

namespace mintor {

QStringList find_acc_lines(int type) {
    QStringList l;
    l << QStringLiteral("SELECT o1.id, o1.type2, o1.name, lower (o1.name) as lname, o1.closedate, o1.ccy, "
                        "me.lastpstgdate, me.firstpstgdate as opendate");
    l << QStringLiteral("FROM account o1 ");
    l << QStringLiteral("LEFT JOIN movte me on me.objid = o1.id");
    // Types 3 and 6 are searched together; any other type is searched alone.
    if (type == 3 || type == 6)
        l << QStringLiteral("WHERE ( ( o1.type2 = 3 ) or ( o1.type2 = 6 ) )");
    else
        l << QStringLiteral("WHERE ( o1.type2 = ") + QString::number(type) + QStringLiteral(")");
    l << QStringLiteral("ORDER BY lname");
    return l;
}

FindAccTab find_acc_tab(int closedate, int lastpstgdate, int firstpstgdate, int dormant_date) {
    // 99999999 is the open-ended close date (a null closedate is read as that in find_acc_search),
    // so anything lower counts as closed.
    if (closedate < 99999999) return FindAccTab::Closed;
    if (lastpstgdate > 0 && lastpstgdate <= dormant_date) return FindAccTab::Dormants;
    // An account with no postings has last 0 and first 0; 0 is on or before any positive dormant
    // date, so it lands in Dormants.
    if (lastpstgdate == 0 && firstpstgdate <= dormant_date) return FindAccTab::Dormants;
    return FindAccTab::Actives;
}

bool find_acc_match(const QString& name, const QString& text, bool contains) {
    if (contains) return name.contains(text, Qt::CaseInsensitive);
    return name.startsWith(text, Qt::CaseInsensitive);
}

FindAccResult find_acc_search(Core& core, int type, const QString& text, bool contains) {
    // The busy cursor shows for as long as this object lives, that is for the whole search.
    qwel::BusyCursor busy;
    FindAccResult r;
    QSqlQuery q = open_query(core, sql_lines(find_acc_lines(type)));
    const QString base = core.run.base_ccy.trimmed();
    while (q.next()) {
        const QString name = q.value(2).toString();
        if (!find_acc_match(name, text, contains)) continue;
        const int closedate = q.value(4).isNull() ? 99999999 : q.value(4).toInt();
        const QString ccy = q.value(5).toString().trimmed();
        const int last = q.value(6).toInt();   // null reads 0
        const int first = q.value(7).toInt();  // null reads 0
        FindAccItem item{q.value(0).toInt(), name};
        // Both codes are trimmed, so a padded code still equals the base currency and gets no
        // suffix.
        if (ccy != base) item.text += QStringLiteral(" (") + ccy + QStringLiteral(")");
        // The enum values 0 to 2 index the three tab vectors directly.
        r.tabs[int(find_acc_tab(closedate, last, first, core.run.dormant_date))].push_back(std::move(item));
    }
    return r;
}

}  // namespace mintor
