#include "core/maintenance/name_check.h"

#include "core/db/sql.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

bool name_exists(Core& core, int type2, const QString& name) {
    const QString sql = QStringLiteral("select id from account where (type2=") + QString::number(type2) +
                        QStringLiteral(") and (lower(name)=") + qwel::sql_quote(name.toLower()) + QStringLiteral(")");
    const int id = int(query_int64(core, sql, 0));
    if (id == 0) return false;
    // its name as stored (read without touching the note buffers of a form being edited)
    QString shown = acc_name(core, id);
    if (shown.isEmpty()) shown = name;
    qwel::show_msg(acc_type_name(type2, true) + QStringLiteral(" ") + qwel::dquote(shown) +
                   QStringLiteral("already exists"));
    return true;
}

}  // namespace mintor
