#include "core/db/connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include "core/store/accounts.h"
#include "core/db/config.h"
#include "core/db/connect_problem.h"
#include "core/db/dbstatus.h"
#include "core/db/engine.h"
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
// The user a ledger is opened as by the embedded engine: the owner of every ledger made.
const QString kEmbeddedUser = QStringLiteral("SYSDBA");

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
        // never pre-filled, and not shown as it is typed
        QString pw;
        if (!ask_password(QStringLiteral("Firebird password"), pw)) return false;
        core.program.fb_password = pw;
    }
    return true;
}

bool choose_ledger_engine(Core& core, const QString& path) {
    const bool agreed_before = !core.ledger_server.isEmpty();  // the local server, chosen earlier in this run
    core.ledger_server = core.program.fb_server;
    if (!core.ledger_server.isEmpty() || user_can_open_file(path)) return true;
    if (agreed_before) {
        core.ledger_server = QStringLiteral("localhost");
        return true;
    }
    // a ledger the user may not open in the program itself: made earlier by a database server,
    // which owns it, and which can still open it
    const QString owner = file_owner_name(path);
    if (!ask_yes(QStringLiteral("You may not read and write the ledger ") + path +
                 (owner.isEmpty() ? QString() : QStringLiteral(" yourself: it belongs to the user ") + owner) +
                 QStringLiteral(". A Firebird server on this computer can open it for you, with its user name and "
                                "password. Open it through the server (localhost) ?")))
        return false;
    core.ledger_server = QStringLiteral("localhost");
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
    QFileInfo dbfile(core.database_path);
    // how the file is reached, first: a user who declines leaves even its ini untouched
    if (!choose_ledger_engine(core, dbfile.absoluteFilePath())) return fail();
    flash_status(QStringLiteral("Reading ini file ..."));
    QString folder = dbfile.absolutePath() + QLatin1Char('/');
    // a ledger on another machine's server keeps its settings here when its folder is not also
    // on this computer
    if (server_is_remote(core.program.fb_server) && !QFileInfo(folder).isDir()) folder = core.program_folder;
    core.db_ini_path = folder + QStringLiteral("mintordb.ini");
    if (!QFileInfo::exists(core.db_ini_path) && QFileInfo::exists(folder + QStringLiteral("MINTORDB.INI")))
        core.db_ini_path = folder + QStringLiteral("MINTORDB.INI");
    read_db_ini(core);

    flash_status(QStringLiteral("Opening database ..."));
    process_events();
    QSqlDatabase d = core.db();
    d.setDatabaseName(ledger_database_name(core.ledger_server, dbfile.absoluteFilePath()));
    if (core.ledger_server.isEmpty()) {
        // the embedded engine checks no password; the user name gives the ledger's owner rights
        d.setUserName(kEmbeddedUser);
        d.setPassword(QString());
    } else {
        if (!get_fb_credentials(core)) return fail();
        d.setUserName(core.program.fb_username);
        d.setPassword(core.program.fb_password);
    }

    if (!d.open()) {
        QSqlError e = d.lastError();
        flash_status(QString());
        QString msg = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        const ConnectProblem problem = classify_connect_error(msg);
        if (problem != ConnectProblem::Other) {
            // a server that is not running or will not let the user in: one message that says
            // what to do, rather than the bare error
            show_msg(connect_problem_advice(problem, dbfile.absoluteFilePath(), d.userName(), msg) +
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
