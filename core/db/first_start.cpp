#include "core/db/first_start.h"

#include <QFile>

#include "core/db/config.h"
#include "core/db/connect_problem.h"
#include "core/db/connection.h"
#include "core/db/ledgerfile.h"
#include "core/db/server_reach.h"
#include "qwellib/dialogs.h"
#include "qwellib/inifile.h"

namespace mintor {

using namespace qwel;

bool first_start_needed(const Core& core) {
    const QString& f = core.program_folder;
    return !QFile::exists(f + QStringLiteral("mintor.ini")) && !QFile::exists(f + QStringLiteral("data/mintor.fdb")) &&
           !QFile::exists(f + QStringLiteral("data/MINTOR.FDB"));
}

namespace {

// The server must pass through the user's folders to open the ledger: when one of them is
// closed to other users (a home folder of mode 0700), ask to let the server through. A no
// leaves them as they are; opening the ledger then says what to do.
void let_server_reach(const QString& data_folder) {
    const QStringList closed = folders_closed_to_server(data_folder);
    if (closed.isEmpty()) return;
    const QString list = closed.join(QStringLiteral(", "));
    if (!ask_yes(QStringLiteral("The database server runs as its own user and cannot reach a ledger in ") + data_folder +
                 QStringLiteral(": only you may enter ") + list +
                 QStringLiteral(". Let the server pass through (it will not be able to list or read anything there) ?")))
        return;
    QString error;
    if (!open_folders_to_server(closed, error))
        show_msg(QStringLiteral("Could not let the database server pass through ") + list + QStringLiteral(": ") + error);
}

}  // namespace

bool create_default_ledger(Core& core, const QString& schema_folder) {
    // the embedded engine makes the ledger as the user's own file: no credentials, no server to let in
    const bool server = !core.program.fb_server.isEmpty();
    if (server) {
        if (!get_fb_credentials(core)) return false;
        let_server_reach(core.program_folder + QStringLiteral("data"));
    }
    const QString path = core.program_folder + QStringLiteral("data/mintor.fdb");
    flash_status(QStringLiteral("Creating a new ledger ..."));
    QString error;
    const bool made = create_ledger_file(schema_folder, path, core.program.fb_password, error,
                                         core.program.fb_username, core.program.fb_server);
    flash_status(QString());
    if (!made) {
        show_msg(connect_problem_advice(classify_connect_error(error), path,
                                        server ? core.program.fb_username : QStringLiteral("SYSDBA"), error));
        core.terminating = true;
        stop_application(StopKind::Orderly, 1);
        return false;
    }
    // the name is taken into the ledger when it is first opened; a new user's figures are
    // always current (ledgers made otherwise keep the setting off until it is chosen)
    IniFile dbini(core.program_folder + QStringLiteral("data/mintordb.ini"));
    dbini.write_string(QStringLiteral("main"), QStringLiteral("DatabaseName"), QStringLiteral("My ledger"));
    dbini.write_bool(QStringLiteral("main"), QStringLiteral("AutoRebalance"), true);
    // a new ledger's entries keep going: no details window after each Add
    dbini.write_bool(QStringLiteral("main"), QStringLiteral("ShowDetailsAfterAdd"), false);
    dbini.save();

    core.program.recent[0] = path;
    core.program.which_db = 0;
    save_program_ini(core);
    // it may hold the server's password
    QFile::setPermissions(core.program_folder + QStringLiteral("mintor.ini"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

}  // namespace mintor
