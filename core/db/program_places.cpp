/*
 * Decides where the program's files live. find_program_places looks for the create-ledger script
 * first in schema/ beside the executable, then in ../share/mintor/schema. Only the second case
 * switches to the installed layout, with a per-user folder under the user's data home.
 * make_user_folder creates that folder and its data/ subfolder.
 */
#include "core/db/program_places.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mintor {

namespace {

QString with_slash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A folder counts as a schema folder only when create-ledger exists in it; no other file is
// checked.
bool has_ledger_script(const QString& folder) { return QFileInfo::exists(folder + QStringLiteral("create-ledger")); }

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not an absolute path.
QString user_data_home(const QProcessEnvironment& env) {
    const QString xdg = env.value(QStringLiteral("XDG_DATA_HOME"));
    // A relative XDG_DATA_HOME falls through to HOME.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return with_slash(QDir::cleanPath(xdg));
    QString home = env.value(QStringLiteral("HOME"));
    if (home.isEmpty()) home = QDir::homePath();
    return with_slash(QDir::cleanPath(home)) + QStringLiteral(".local/share/");
}

}  // namespace

ProgramPlaces find_program_places(const QString& exe_folder, const QProcessEnvironment& env) {
    // Every folder is cleaned and ends in "/", so names are simply appended. For example,
    // "/usr/bin" becomes "/usr/bin/", and its schema folder is "/usr/bin/schema/".
    const QString exe = with_slash(QDir::cleanPath(QFileInfo(exe_folder).absoluteFilePath()));
    ProgramPlaces places;
    places.program_folder = exe;
    places.schema_folder = exe + QStringLiteral("schema/");
    if (has_ledger_script(places.schema_folder)) return places;  // a build folder

    // For exe "/usr/bin/", cleanPath turns "/usr/bin/../share/mintor/schema" into
    // "/usr/share/mintor/schema", and with_slash adds the final "/".
    const QString shared = with_slash(QDir::cleanPath(exe + QStringLiteral("../share/mintor/schema")));
    if (!has_ledger_script(shared)) return places;  // neither: everything beside the program, as ever
    places.installed = true;
    places.schema_folder = shared;
    places.program_folder = user_data_home(env) + QStringLiteral("mintor/");
    return places;
}

bool make_user_folder(const ProgramPlaces& places, QString& error) {
    const QFileDevice::Permissions owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner;
    for (const QString& folder : {places.program_folder, places.program_folder + QStringLiteral("data/")}) {
        // A folder that already exists keeps its permissions. setPermissions applies only to the
        // folder named, not to any parents mkpath creates.
        if (QFileInfo(folder).isDir()) continue;
        if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, owner_only)) {
            error = QStringLiteral("Cannot create the folder ") + folder;
            return false;
        }
    }
    return true;
}

}  // namespace mintor
