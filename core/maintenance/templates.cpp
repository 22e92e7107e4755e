/*
 * Creates a template from an existing transaction. It checks that the database is not frozen and
 * that the transaction exists, and refuses a second template for the same transaction. It then
 * asks for confirmation and a name, inserts the ttemplate row in one undoable unit and flashes a
 * notice.
 */
#include "core/maintenance/templates.h"

#include <QSqlQuery>

#include "core/db/dbstatus.h"
#include "core/store/records.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/store/txnrows.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {
constexpr int kTemplateNameWidth = 255;  // ttemplate.ttname
}  // namespace

bool make_template(Core& core, int txnid) {
    if (chk_frozen(core, QStringLiteral("make template"))) return false;
    TTxn t;
    if (!read_txn_or_report(core, txnid, t)) return false;
    const QString id = QString::number(txnid);
    QSqlQuery q = open_query(core, QStringLiteral("select ttname from ttemplate where txnid=") + id);
    if (q.next()) {
        show_msg(QStringLiteral("This transaction is already in a template : ") + dquote(field_str(q, QStringLiteral("ttname"))));
        return false;
    }
    // Ends the lookup query before the dialogs and the insert, so its result set is no longer
    // held.
    q = QSqlQuery();
    if (!ask_yes(QStringLiteral("Make template from transaction #") + id + QStringLiteral(" ?"))) return false;
    QString name;
    // The dialog limits the input to the column width, and the trimmed text is checked against the
    // same width again before the insert.
    if (!ask_text_max(QStringLiteral("Template name"), name, kTemplateNameWidth)) return false;
    name = name.trimmed();
    if (!text_fits_column(name, kTemplateNameWidth, QStringLiteral("Template name"))) return false;
    // When the unit fails, false is returned and no notice is shown.
    if (!run_undoable(core, [&] {
            exec_sql(core, QStringLiteral("insert into ttemplate (txnid, ttname) values (") + id + QStringLiteral(", ") +
                               sql_text(name) + QStringLiteral(")"));
        }))
        return false;
    flash_notice(QStringLiteral("Template created ok"));
    return true;
}

}  // namespace mintor
