/*
 * Creates ledger files on disk and opens them to the database server. create_ledger_file runs the
 * project's script under bash and passes the server login through the environment, not the
 * arguments. make_server_accessible then sets the file's owner or mode so the server's user can
 * open it.
 */
#include "core/db/ledgerfile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mintor {

bool create_ledger_file(const QString& schema_folder, const QString& path, const QString& password,
                        QString& error, const QString& user, const QString& server) {
    QString script = schema_folder;
    if (!script.endsWith(QLatin1Char('/'))) script += QLatin1Char('/');
    script += QStringLiteral("create-ledger");
    // This is checked before any process starts, so a missing script gives a clear message instead
    // of bash's own failure.
    if (!QFileInfo::exists(script)) {
        error = QStringLiteral("Empty-ledger script not found: ") + script;
        return false;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty password or user inserts nothing, so the script sees whatever the inherited
    // environment holds for that name.
    if (!password.isEmpty()) env.insert(QStringLiteral("MINTOR_FB_PASSWORD"), password);
    if (!user.isEmpty()) env.insert(QStringLiteral("MINTOR_FB_USER"), user);
    p.setProcessEnvironment(env);
    QStringList args = {script};
    if (!server.isEmpty()) args << QStringLiteral("--server") << server;
    args << QFileInfo(path).absoluteFilePath();
    p.start(QStringLiteral("bash"), args);
    // The script gets at most two minutes. A timeout, a crash or a non-zero exit code all fail,
    // with the script's standard error as the reason.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        if (error.isEmpty()) error = QStringLiteral("create-ledger failed");
        return false;
    }
    return true;
}

bool make_server_accessible(const QString& path) {
    QByteArray p = QFile::encodeName(path);
    // Only root can give the file to the firebird user, and then only that user and its group get
    // access (0660). In every other case, including root without that user, the file becomes
    // readable and writable by all (0666).
    if (geteuid() == 0) {
        if (const passwd* pw = getpwnam("firebird")) {
            if (chown(p.constData(), pw->pw_uid, pw->pw_gid) != 0) return false;
            return chmod(p.constData(), 0660) == 0;
        }
    }
    return chmod(p.constData(), 0666) == 0;
}

}  // namespace mintor
