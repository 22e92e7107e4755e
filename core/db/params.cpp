/*
 * Reads and writes the ledger's param table. read_params loads each row into core.params and the
 * view's name box, then lets the ledger ini's dates override those rows and writes them back. The
 * write functions store one row each with an update-or-insert keyed on pmid. Name edits run under
 * run_undoable, so a refused statement is reported and the operation undone.
 */
#include "core/db/params.h"

#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"
#include "core/db/transactions.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

bool read_params(Core& core) {
    // a row that is missing leaves its value unset, never a value read earlier; the name
    // of an old ledger is the one its ini gave until its own row holds it
    core.params = DbParams{};
    core.params.name = core.ini_database_name;
    core.view.dbnamebx.clear();
    try {
        QSqlQuery q = open_query(core, QStringLiteral("select pmid, pmint, pmstr from param"));
        while (q.next()) {
            int pmint = field_int(q, QStringLiteral("pmint"));
            // Unknown pmid values are skipped. The name row is read from pmstr only; every other
            // row is read from pmint only.
            switch (field_int(q, QStringLiteral("pmid"))) {
            case kParamDbvn: core.params.dbvn = pmint; break;
            case kParamStartDate: core.params.start_date = int_to_date(pmint); break;
            case kParamEndDate: core.params.end_date = int_to_date(pmint); break;
            case kParamName:
                core.params.name = field_str(q, QStringLiteral("pmstr"));
                core.view.dbnamebx = core.params.name;
                break;
            case kParamLastAccId: core.params.lastaccid = pmint; break;
            default: break;
            }
        }
    } catch (const DbError&) {
        // On a failed select, core.params keeps its reset values plus the ini name, and
        // view_changed is not called.
        return false;
    }
    bool ini_won = false;
    // In the ini, -1 means "take it from param". Any other value, 0 included, replaces the param
    // date and is then written back to the ledger so the two agree.
    if (core.settings.db_start_date_ini >= 0) {
        core.params.start_date = int_to_date(core.settings.db_start_date_ini);
        ini_won = true;
    }
    if (core.settings.db_end_date_ini >= 0) {
        core.params.end_date = int_to_date(core.settings.db_end_date_ini);
        ini_won = true;
    }
    if (ini_won) write_db_dates(core);
    core.view_changed();
    // A version of 0 means no dbvn row was read, or it held 0 or null. Either way read_params
    // reports failure.
    return core.params.dbvn > 0;
}

void write_param(Core& core, int pmid, const QString& name, int value) {
    // "update or insert ... matching (pmid)" writes the row whether or not it exists yet. The name
    // goes through sql_quote; the value is written as a plain number.
    exec_sql(core, QStringLiteral("update or insert into param (pmid, pmstr, pmint) values (") +
                       QString::number(pmid) + QStringLiteral(", ") + sql_quote(name) + QStringLiteral(", ") +
                       QString::number(value) + QStringLiteral(") matching (pmid)"));
}

void write_db_dates(Core& core) {
    write_param(core, kParamStartDate, QStringLiteral("dbstartdate"), date_to_int(core.params.start_date));
    write_param(core, kParamEndDate, QStringLiteral("dbenddate"), date_to_int(core.params.end_date));
}

void write_dbvn(Core& core, int n) {
    core.params.dbvn = n;
    write_param(core, kParamDbvn, QStringLiteral("dbvn"), n);
}

bool edit_db_name(Core& core) {
    constexpr int kWidth = 255;  // param.pmstr
    QString name = core.params.name;
    if (!ask_text_max(QStringLiteral("Edit database name"), name, kWidth)) return false;
    if (!text_fits_column(name, kWidth, QStringLiteral("Database name"))) return false;
    // The result is run_undoable's. A DbError from the update or from the commit inside
    // write_db_name is reported and the work undone.
    return run_undoable(core, [&] { write_db_name(core, name); });
}

void write_db_name(Core& core, const QString& name) {
    // Memory and the view are updated before the statement runs and commits.
    core.params.name = name;
    core.view.dbnamebx = name;
    core.view_changed();
    exec_sql(core, QStringLiteral("update param set pmstr=") + sql_quote(name) + QStringLiteral(" where pmid = 4"));
    commit_work(core);
}

}  // namespace mintor
