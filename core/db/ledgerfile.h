#pragma once
// Ledger files on disk: creating an empty one with the project's script (by the embedded engine,
// or through a database server), and letting a database server (which runs as its own user)
// read and write a file the program made.

#include <QString>

namespace mintor {

// Runs <schema_folder>/create-ledger PATH. With server empty the embedded engine makes the file,
// which is then the user's own; no password is needed. With a server named, that server makes it
// (create-ledger --server SERVER) with the given user name and password (empty: the script's own
// choices, SYSDBA and the local server's password). On failure returns false and puts the
// script's words in error.
bool create_ledger_file(const QString& schema_folder, const QString& path, const QString& password,
                        QString& error, const QString& user = QString(), const QString& server = QString());
// Makes a file the program wrote readable and writable by the database server's user.
bool make_server_accessible(const QString& path);

}  // namespace mintor
