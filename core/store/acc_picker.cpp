#include "core/store/acc_picker.h"

#include <QSqlQuery>

#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "qwellib/text.h"

namespace mintor {

QStringList acc_picker_lines(int type2, bool open_only, const QString& selected_ccy) {
    QStringList l;
    l << QStringLiteral("select id, name, lower (name) as lname, closedate, path");
    l << QStringLiteral("from account a");
    l << QStringLiteral("where (a.type2 = ") + QString::number(type2) + QStringLiteral(")");
    // 99999999 is the close date of an open account, so open_only keeps only those accounts.
    if (open_only) l << QStringLiteral(" and (a.closedate = 99999999)");
    // External account groups are also limited to the currency passed in (core.run.bals_ccy),
    // which is quoted because it is pasted into the text.
    if (type2 == kTypeExternalGroup) l << QStringLiteral(" and (a.ccy = ") + qwel::sql_quote(selected_ccy) + QStringLiteral(")");
    l << QStringLiteral("order by lname");
    return l;
}

std::vector<AccPickerItem> acc_picker_items(Core& core, int type2, bool open_only) {
    std::vector<AccPickerItem> items;
    items.push_back({0, QStringLiteral("<none>")});
    QSqlQuery q = open_query(core, sql_lines(acc_picker_lines(type2, open_only, core.run.bals_ccy)));
    while (q.next()) {
        const int closed = field_int(q, QStringLiteral("closedate"));
        QString text = field_str(q, QStringLiteral("name"));
        // Any close date below 99999999 marks the account as closed, e.g. 20230131 puts "(closed)
        // " before the name.
        if (closed < 99999999) text = QStringLiteral("(closed) ") + text;
        items.push_back({field_int(q, QStringLiteral("id")), text});
    }
    return items;
}

}  // namespace mintor
