#pragma once
// The database server runs as a user of its own ("firebird") and must pass through every
// folder above a ledger to open it. A home folder that only its owner may enter (mode 0700,
// Debian's default for new users) keeps it out of a per-user program folder there. These find
// the user's folders in its way and let the server pass through them: an access-control entry
// that gives the server's user "x" only, so it still cannot list or read those folders.

#include <QString>
#include <QStringList>

namespace mintor {

// The folder and the folders above it that belong to the user running the program and that
// other users may not pass through (no execute permission for others), outermost first.
QStringList folders_closed_to_server(const QString& folder);

// Gives the server's user pass-through on each folder (setfacl -m u:firebird:x). False with the
// reason when it could not.
bool open_folders_to_server(const QStringList& folders, QString& error);

}  // namespace mintor
