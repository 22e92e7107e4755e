/*
 * Checks whether a details dialog's working copy of an account is still current by comparing the
 * editts it carries with the one now stored on the row, and builds the warning the dialog shows
 * when it is not.
 */
#include "core/accounts/edit_guard.h"

#include <QSqlQuery>

#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

EditConflict acc_edit_conflict(Core& core, const Tacc& work) {
    if (work.id <= 0) return EditConflict::None;
    // The id is a positive number here, so it is appended straight into the statement; no row back
    // means the account was deleted.
    QSqlQuery q = open_query(core, QStringLiteral("select editts from account where id = ") + QString::number(work.id));
    if (!q.next()) return EditConflict::Gone;
    // A null editts reads as an empty Stamp, so it matches only a working copy whose editts is
    // also empty.
    const Stamp stored = q.isNull(0) ? Stamp{} : stamp_from_qt(q.value(0).toDateTime());
    return stored == work.editts ? EditConflict::None : EditConflict::Changed;
}

QString edit_conflict_text(const Tacc& work, EditConflict conflict) {
    // name_as_read rather than name, so the warning names the row as the dialog first read it, not
    // as the user has since edited it.
    const QString what = acc_type_name(work.type2, true) + QStringLiteral(" ") + dquote(work.name_as_read);
    if (conflict == EditConflict::Gone)
        return what + QStringLiteral(" was deleted elsewhere after this window read it - your changes are not saved");
    return what + QStringLiteral(" was changed elsewhere after this window read it - your changes are not saved yet");
}

}  // namespace mintor
