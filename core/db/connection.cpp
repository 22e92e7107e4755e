#include "core/db/connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include "core/store/accounts.h"
#include "core/db/config.h"
#include "core/db/connect_problem.h"
#include "core/db/dbstatus.h"
#include "core/db/indexes.h"
#include "core/db/ledger_events.h"
#include "core/store/ids.h"
#include "core/db/params.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/versions.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

constexpr unsigned kColourLightGreen = 0x80FF80;

bool database_open(const Core& core) { return core.db().isOpen(); }

bool open_at_start(Core& core) {
    set_flash_colour(kColourLightGreen);
    flash_status(QStringLiteral("Opening database ..."));
    if (core.database_path.isEmpty()) {
        flash_status(QString());
        show_msg(QStringLiteral("No database found"));
        core.terminating = true;
        stop_application(StopKind::Orderly, 1);
        return false;
    }
    if (!open_database(core)) return false;
    if (!core.initialising && date_to_int(today()) != core.settings.gen_to) set_rebalance_needed(core, true);
    return true;
}

bool get_fb_credentials(Core& core) {
    if (core.program.fb_username.isEmpty()) {
        QString user = QStringLiteral("SYSDBA");
        if (!ask_text(QStringLiteral("Firebird username"), user)) return false;
        core.program.fb_username = user;
    }
    if (core.program.fb_password.isEmpty()) {
        QString pw = QStringLiteral("vdq3hy8kp");
        if (!ask_text(QStringLiteral("Firebird password"), pw)) return false;
        core.program.fb_password = pw;
    }
    return true;
}

void forget_ledger(Core& core) {
    try {
        close_connection(core);
    } catch (const DbError& e) {
        show_msg(e.report());
    }
    core.current_path.clear();
    core.db_ini_path.clear();  // its ini is not written again
    core.params = DbParams{};
    core.ini_database_name.clear();
    core.settings = DbSettings{};
    core.initialising = false;
    core.converted = false;
    core.conversion_ran = false;

    StoreState store;
    store.msec_warning = core.store.msec_warning;  // a program setting, not the ledger's
    core.store = std::move(store);

    // a ledger with another base currency may be opened next
    RunState& run = core.run;
    run.base_ccy.clear();
    run.bals_ccy.clear();
    run.dormant_date = 0;
    run.horizon = Date{};
    run.last_new_txn_id = 0;
    run.last_edited_txn_id = 0;

    MainFormView& view = core.view;
    view.dblbl.clear();
    view.dbnamebx.clear();
    view.dbstartlbl1.clear();
    view.dbstartlbl2.clear();
    view.dbendlbl1.clear();
    view.dbendlbl2.clear();
    core.events().closed();
    core.view_changed();
}

bool open_database(Core& core) {
    // an open ledger is given up first (nothing of it saved)
    if (database_open(core)) forget_ledger(core);
    const auto fail = [&core] {
        flash_status(QString());
        forget_ledger(core);
        return false;
    };
    core.initialising = false;
    core.converted = false;
    core.conversion_ran = false;
    flash_status(QStringLiteral("Reading ini file ..."));
    QFileInfo dbfile(core.database_path);
    QString folder = dbfile.absolutePath() + QLatin1Char('/');
    core.db_ini_path = folder + QStringLiteral("mintordb.ini");
    if (!QFileInfo::exists(core.db_ini_path) && QFileInfo::exists(folder + QStringLiteral("MINTORDB.INI")))
        core.db_ini_path = folder + QStringLiteral("MINTORDB.INI");
    read_db_ini(core);

    flash_status(QStringLiteral("Opening database ..."));
    process_events();
    QSqlDatabase d = core.db();
    d.setDatabaseName(QStringLiteral("localhost:") + dbfile.absoluteFilePath());

    if (!get_fb_credentials(core)) return fail();
    d.setUserName(core.program.fb_username);
    d.setPassword(core.program.fb_password);

    if (!d.open()) {
        QSqlError e = d.lastError();
        flash_status(QString());
        QString msg = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        const ConnectProblem problem = classify_connect_error(msg);
        if (problem != ConnectProblem::Other) {
            // a server that is not running or will not let the user in: one message that says
            // what to do, rather than the bare error
            show_msg(connect_problem_advice(problem, dbfile.absoluteFilePath(), core.program.fb_username, msg) +
                     QStringLiteral("\n\n") + QStringLiteral("database open failed - mintor will terminate safely"));
        } else {
            show_msg(QStringLiteral("EDatabaseError") + QStringLiteral("\r\n") + msg);
            show_msg(QStringLiteral("database open failed - mintor will terminate safely"));
            show_msg(QStringLiteral("Mintor requires data filename mintor.fdb to be lowercase"));
        }
        core.terminating = true;
        stop_application(StopKind::Orderly, 1);
        return fail();
    }

    core.current_path = core.database_path;
    int slot = find_recent(core, core.current_path);
    if (slot < 0) slot = add_recent(core, core.current_path);
    core.program.which_db = slot;
    core.view.dblbl = core.current_path;
    core.view_changed();

    try {
        if (!read_params(core)) {
            flash_status(QString());
            show_msg(QStringLiteral("dbvn not found on PARAMS table"));
            core.terminating = true;
            stop_application(StopKind::Immediate, 1);
            return fail();
        }
        if (core.params.dbvn <= 32) {
            flash_status(QString());
            show_msg(QStringLiteral("dbvn ") + QString::number(core.params.dbvn) + QStringLiteral(" invalid"));
            core.terminating = true;
            stop_application(StopKind::Immediate, 1);
            return fail();
        }
        if (!upgrade_database(core)) return fail();
        ensure_program_indexes(core);
        next_txn_id(core);
        check_base_ccy(core);
        read_open_records(core);
        for (const auto& hook : core.after_open) hook(core);
    } catch (const DbError& e) {
        flash_status(QString());
        show_msg(e.report());
        return fail();
    }
    calc_dormant_date(core);
    show_db_status(core);
    flash_status(QString());
    // opening committed what it set up and read the stored flags: no operation of the user's
    core.events().forget_pending();
    return true;
}

void close_database(Core& core) {
    save_db_ini(core);
    try {
        commit_transaction(core);
    } catch (const DbError& e) {
        show_msg(e.report());
    }
    flash_status(QStringLiteral("Closing database"));
    forget_ledger(core);
    process_events();
    flash_status(QString());
}

bool switch_database(Core& core) {
    close_database(core);
    bool ok = open_database(core);
    if (!ok) {
        core.terminating = true;
        stop_application(StopKind::Orderly, 1);
    }
    show_rebal_state(core);
    return ok;
}

}  // namespace mintor
