/*
 * Fills the main form's database panel from the ledger's start and end params, guards changes with
 * the frozen flag, edits those two dates and finds the base currency. A zero end date means a
 * current ledger; any other end date means an archive, which show_db_status freezes. The date
 * editors change core.params before writing it undoably, put both dates back when that fails, then
 * commit and redraw the panel.
 */
#include "core/db/dbstatus.h"

#include <QSqlQuery>

#include "core/db/params.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

void show_db_status(Core& core) {
    const Date start = core.params.start_date;
    const Date end = core.params.end_date;
    // A date whose int form is 0 means no start, so the panel shows zeros instead of a formatted
    // date.
    if (date_to_int(start) == 0) {
        core.view.dbstartlbl1 = QStringLiteral("0000-00-00");
        core.view.dbstartlbl2 = QStringLiteral("No earlier archives");
    } else {
        core.view.dbstartlbl1 = format_date(start);
        core.view.dbstartlbl2 = QStringLiteral("Earlier records (ie to ") + format_date(prev_day(start)) +
                                QStringLiteral(") have been archived") + QStringLiteral("\r") +
                                QStringLiteral("(or are outside Mintor)");
    }
    if (date_to_int(end) == 0) {
        core.view.dbendlbl1 = QStringLiteral("0000-00-00");
        core.view.dbendlbl2 = QStringLiteral("This database is current");
        core.view_changed();
    } else {
        core.view.dbendlbl1 = format_date(end);
        core.view.dbendlbl2 = QStringLiteral("This database is an archive");
        core.view_changed();
        show_msg(QStringLiteral("This database is an archive") + QStringLiteral(", you must not make changes to it"));
        // The "freezing" message shows only when the flag was still off, so reopening a frozen
        // archive gives just the archive warning.
        if (!core.settings.db_frozen) {
            show_msg(QStringLiteral("freezing"));
            core.settings.db_frozen = true;
        }
    }
}

bool chk_frozen(Core& core, const QString& action) {
    if (!core.settings.db_frozen) return false;
    show_msg(QStringLiteral("Cannot ") + action + QStringLiteral(", database is frozen"));
    return true;
}

bool set_db_frozen(Core& core, bool checked) {
    // Only unfreezing a frozen archive asks; a refusal returns the flag unchanged, still true.
    if (!checked && core.settings.db_frozen && date_to_int(core.params.end_date) > 0) {
        if (!ask_really_sure(QStringLiteral("Allow changes to this archived database"))) return core.settings.db_frozen;
    }
    core.settings.db_frozen = checked;
    return checked;
}

namespace {
bool edit_db_date(Core& core, const QString& title, Date& date) {
    Date d = date;
    if (!ask_date(title, d)) return false;
    // date is one of these two params and changes before the write, so both are kept for the
    // restore on failure.
    Date old_start = core.params.start_date, old_end = core.params.end_date;
    date = d;
    bool ok = run_undoable(core, [&] { write_db_dates(core); });
    if (!ok) {
        core.params.start_date = old_start;
        core.params.end_date = old_end;
        return false;
    }
    commit_work(core);
    show_db_status(core);
    return true;
}
}  // namespace

bool edit_db_start_date(Core& core) {
    return edit_db_date(core, QStringLiteral("Enter database start date ..."), core.params.start_date);
}

bool edit_db_end_date(Core& core) {
    return edit_db_date(core, QStringLiteral("Enter database end date ..."), core.params.end_date);
}

bool check_base_ccy(Core& core) {
    QSqlQuery q = open_query(core, QStringLiteral("select c.id, c.base  from ccy c"));
    bool any = false;
    while (q.next()) {
        any = true;
        // Rows whose base is not 1 are skipped; the id is cut to its first three characters.
        if (q.value(1).toInt() != 1) continue;
        QString id = q.value(0).toString().left(3);
        // The first base currency also becomes the balances currency; a second, different one is
        // an error. A base_ccy kept from earlier is compared like a found one.
        if (core.run.base_ccy.isEmpty()) {
            core.run.base_ccy = id;
            core.run.bals_ccy = id;
        } else if (core.run.base_ccy != id) {
            program_error(QStringLiteral(">1 base ccy"));
            return false;
        }
    }
    // An empty currency table and one with no base row give different messages.
    if (!any) {
        show_msg(QStringLiteral("Use main menu \"Currencies\" to enter a Base Currency"));
        return false;
    }
    if (core.run.base_ccy.isEmpty()) {
        program_error(QStringLiteral("Currency list does not include a Base Currency"));
        return false;
    }
    return true;
}

}  // namespace mintor
