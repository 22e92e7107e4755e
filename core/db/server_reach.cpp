/*
 * Finds the folders above a ledger that keep the database server out, and opens them with
 * access-control entries. folders_closed_to_server walks up from the folder.
 * open_folders_to_server passes the whole list to a single setfacl run.
 */
#include "core/db/server_reach.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

namespace mintor {

QStringList folders_closed_to_server(const QString& folder) {
    QStringList out;
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!path.isEmpty()) {
        struct stat st {};
        // A path is kept only when stat succeeds, it is a directory, it belongs to the real user
        // id and it lacks execute for others.
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
            !(st.st_mode & S_IXOTH))
            out.prepend(path);
        if (path == QLatin1String("/")) break;
        const QString up = QFileInfo(path).path();
        // The walk also stops on any path whose parent is itself.
        if (up == path) break;
        path = up;
    }
    return out;
}

bool open_folders_to_server(const QStringList& folders, QString& error) {
    // An empty list counts as success and starts no process.
    if (folders.isEmpty()) return true;
    QProcess p;
    // Channels are merged so the error text below holds whatever setfacl wrote on either channel.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("setfacl"), QStringList{QStringLiteral("-m"), QStringLiteral("u:firebird:x")} + folders);
    if (!p.waitForStarted(10000)) {
        error = QStringLiteral("setfacl could not be started (Debian package acl)");
        return false;
    }
    p.waitForFinished(30000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QString::fromLocal8Bit(p.readAll()).trimmed();
        if (error.isEmpty()) error = QStringLiteral("setfacl failed");
        return false;
    }
    return true;
}

}  // namespace mintor
