/*
 * Backs the templates window. It lists ttemplate rows by name and renames or deletes a row inside
 * an undoable unit, leaving the template's transaction untouched. It also prepares a template's
 * transaction as the starting record of a new entry, dated like the last transaction entered in
 * this run.
 */
#include "core/maintenance/template_use.h"

#include <QSqlQuery>

#include "core/db/dbstatus.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/db/undo.h"
#include "core/store/txnrows.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

std::vector<TemplateRow> template_rows(Core& core) {
    std::vector<TemplateRow> rows;
    QSqlQuery q = open_query(core, QStringLiteral("select * from ttemplate order by ttname "));
    while (q.next()) rows.push_back({field_int(q, QStringLiteral("txnid")), field_str(q, QStringLiteral("ttname"))});
    return rows;
}

bool rename_template(Core& core, int txnid, const QString& name) {
    if (chk_frozen(core, QStringLiteral("rename template"))) return false;
    // The name is trimmed before both checks, so a name of only spaces counts as blank.
    const QString n = name.trimmed();
    if (n.isEmpty()) {
        show_msg(QStringLiteral("Template name cannot be blank"));
        return false;
    }
    if (!text_fits_column(n, kTemplateNameWidth, QStringLiteral("Template name"))) return false;
    return run_undoable(core, [&] {
        exec_sql(core, QStringLiteral("update ttemplate set ttname = ") + sql_text(n) + QStringLiteral(" where txnid = ") +
                           QString::number(txnid));
    });
}

bool delete_template(Core& core, int txnid) {
    if (chk_frozen(core, QStringLiteral("delete template"))) return false;
    return run_undoable(core, [&] {
        exec_sql(core, QStringLiteral("delete from ttemplate") + QStringLiteral(" where txnid = ") + QString::number(txnid));
    });
}

Date template_entry_date(Core& core) {
    TTxn last;
    // Falls back to today when nothing was entered this run (id 0), when that record is gone, or
    // when its date is null.
    if (core.run.last_new_txn_id > 0 && read_txn(core, core.run.last_new_txn_id, last) && !is_null_date(last.txndate))
        return last.txndate;
    return today();
}

TemplatePattern template_pattern(Core& core, int txnid, TTxn& rec) {
    TTxn t;
    if (!read_txn(core, txnid, t)) return TemplatePattern::Missing;
    // An instance of an active repeater is handed back as stored, with its own dates, and the
    // result tells the caller not to copy it.
    if (t.masterid > 0 && t.rptactive) {
        rec = t;
        return TemplatePattern::RepeaterInstance;
    }
    // Only the two dates change; every other field of the pattern, the id included, is kept.
    t.txndate = template_entry_date(core);
    t.actualtxndate = t.txndate;
    rec = t;
    return TemplatePattern::Ready;
}

}  // namespace mintor
