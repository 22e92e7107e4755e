#pragma once
// Where the Firebird engine that opens a ledger runs. By default it runs inside the program's
// own process (Firebird's embedded engine): the database name is the ledger file's absolute
// path, no server has to run, no password is checked and the file is the user's own. For
// books shared between machines a Firebird server is named instead (mintor.ini's FBSERVER,
// mintor-cli's --server): the database name is then the server's host name, ":" and the path,
// and the server's user name and password are needed.
//
// The embedded engine needs, before the client library first starts in the process:
//  - a lock folder of the user's own (FIREBIRD_LOCK): the package's is open only to the
//    server's user;
//  - the program's own engine configuration (FIREBIRD points at a folder that holds the
//    package's files, but a firebird.conf of its own), so that the settings the ledger relies
//    on (sort memory, server mode) are the same in every Mintor process.
// prepare_firebird_engine sets both once per process; every Core does it when it is made.

#include <QString>
#include <QStringList>

namespace mintor {

// The settings added to the package's firebird.conf in the program's own configuration. The
// rebalance of a large ledger sorts its postings in one pass: with the engine's default 64 MB
// of sort memory that sort goes through temporary files.
QStringList engine_settings();

// Sets FIREBIRD_LOCK and FIREBIRD for this process unless they are set already (a caller that
// set them knows better). Idempotent; safe before any connection is made. Returns the folder
// that holds the lock and configuration folders (empty when none could be made: the engine
// then runs with the package's own settings).
QString prepare_firebird_engine();

// The folder of the user's own that prepare_firebird_engine uses:
// $XDG_RUNTIME_DIR/mintor when that is set, else <temp>/mintor-<uid>. Made with mode 0700;
// empty when it exists but is not a folder of this user's alone.
QString engine_runtime_folder();

// The database name a connection uses for the ledger at path: the absolute path for the
// embedded engine (server empty), else server + ":" + the absolute path.
QString ledger_database_name(const QString& server, const QString& path);

// True when server names a machine other than this one (not empty, "localhost", "127.0.0.1"
// or "::1"): its ledger paths are paths on that machine.
bool server_is_remote(const QString& server);

// True when the user running the program may read and write the file (so the embedded engine
// can open it). A file that does not exist counts as openable.
bool user_can_open_file(const QString& path);

// The owner's name of a file, for messages ("firebird"); empty when unknown.
QString file_owner_name(const QString& path);

}  // namespace mintor
