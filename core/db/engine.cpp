#include "core/db/engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mintor {

namespace {

// First line of the program's firebird.conf: a configuration made for another package folder
// or by another version of this code is made again.
constexpr int kConfigVersion = 1;

QString config_marker(const QString& package) {
    return QStringLiteral("# Mintor's own Firebird engine configuration %1 over %2").arg(kConfigVersion).arg(package);
}

// A folder that exists (or is made here) with mode 0700, is no link and belongs to this user.
bool own_private_folder(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    if (mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(p.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    if ((st.st_mode & 0077) != 0 && chmod(p.constData(), 0700) != 0) return false;
    return true;
}

// The Firebird package's folder: the one holding firebird.conf and the embedded engine.
QString package_folder() {
    QStringList candidates;
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arch : lib.entryList({QStringLiteral("*-linux-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << lib.filePath(arch + QStringLiteral("/firebird/3.0"));
    candidates << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/opt/firebird");
    for (const QString& c : candidates)
        if (QFileInfo::exists(c + QStringLiteral("/firebird.conf"))) return c;
    return QString();
}

bool write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

bool config_is_current(const QString& root, const QString& marker) {
    QFile f(root + QStringLiteral("/firebird.conf"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    return QString::fromUtf8(f.readLine()).trimmed() == marker;
}

// The configuration folder: links to everything of the package's but firebird.conf, which is
// the package's own with engine_settings() added. Made beside the final place and renamed into
// it, so that two Mintor processes starting at once never see half of one.
bool make_config_root(const QString& root, const QString& package) {
    const QString marker = config_marker(package);
    if (config_is_current(root, marker)) return true;

    const QString stage = root + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::Id128);
    if (!QDir().mkpath(stage)) return false;
    bool ok = true;
    const QDir pkg(package);
    for (const QFileInfo& e : pkg.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (e.fileName() == QStringLiteral("firebird.conf")) continue;
        ok = ok && QFile::link(e.absoluteFilePath(), stage + QLatin1Char('/') + e.fileName());
    }
    QFile conf(package + QStringLiteral("/firebird.conf"));
    ok = ok && conf.open(QIODevice::ReadOnly);
    if (ok) {
        QByteArray text = marker.toUtf8() + "\n" + conf.readAll() + "\n# added by Mintor\n";
        for (const QString& s : engine_settings()) text += s.toUtf8() + "\n";
        ok = write_file(stage + QStringLiteral("/firebird.conf"), text);
    }
    if (ok) {
        // an out-of-date configuration is moved aside first; a rename that fails because another
        // process put a current one in place meanwhile is as good
        if (QFileInfo::exists(root)) {
            const QString old = root + QStringLiteral(".old-") + QUuid::createUuid().toString(QUuid::Id128);
            if (QFile::rename(root, old)) QDir(old).removeRecursively();
        }
        if (!QFile::rename(stage, root)) ok = config_is_current(root, marker);
    }
    if (QFileInfo::exists(stage)) QDir(stage).removeRecursively();
    return ok && config_is_current(root, marker);
}

}  // namespace

QStringList engine_settings() {
    return {
        QStringLiteral("TempCacheLimit = 256M"),
        // one engine per ledger file: a second process is refused (and told so) instead of
        // sharing pages through the lock folder
        QStringLiteral("ServerMode = Super"),
    };
}

QString engine_runtime_folder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString base = QFile::decodeName(runtime);
        struct stat st {};
        if (stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
            const QString folder = base + QStringLiteral("/mintor");
            if (own_private_folder(folder)) return folder;
        }
    }
    const QString folder = QDir::tempPath() + QStringLiteral("/mintor-") + QString::number(geteuid());
    return own_private_folder(folder) ? folder : QString();
}

QString prepare_firebird_engine() {
    static QMutex mutex;
    static bool done = false;
    static QString folder;
    QMutexLocker lock(&mutex);
    if (done) return folder;
    done = true;
    const bool need_lock = qEnvironmentVariableIsEmpty("FIREBIRD_LOCK");
    const bool need_root = qEnvironmentVariableIsEmpty("FIREBIRD");
    if (!need_lock && !need_root) return folder;
    folder = engine_runtime_folder();
    if (folder.isEmpty()) return folder;
    if (need_lock) {
        const QString locks = folder + QStringLiteral("/lock");
        if (own_private_folder(locks)) qputenv("FIREBIRD_LOCK", QFile::encodeName(locks));
    }
    if (need_root) {
        const QString package = package_folder();
        const QString root = folder + QStringLiteral("/firebird");
        if (!package.isEmpty() && make_config_root(root, package)) qputenv("FIREBIRD", QFile::encodeName(root));
    }
    return folder;
}

QString ledger_database_name(const QString& server, const QString& path) {
    const QString abs = QFileInfo(path).absoluteFilePath();
    return server.isEmpty() ? abs : server + QLatin1Char(':') + abs;
}

bool server_is_remote(const QString& server) {
    const QString s = server.trimmed().toLower();
    return !s.isEmpty() && s != QStringLiteral("localhost") && s != QStringLiteral("127.0.0.1") &&
           s != QStringLiteral("::1") && s != QStringLiteral("[::1]");
}

bool user_can_open_file(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    if (access(p.constData(), F_OK) != 0) return true;
    return access(p.constData(), R_OK | W_OK) == 0;
}

QString file_owner_name(const QString& path) {
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    if (const passwd* pw = getpwuid(st.st_uid)) return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(st.st_uid);
}

}  // namespace mintor
