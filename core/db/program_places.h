#pragma once
// Where the program keeps its files. Run from its build folder, the program keeps everything
// beside itself (mintor.ini, FORMS.INI, LOCK.TXT, the notepad, data/mintor.fdb) and finds the
// empty-ledger script in schema/ there. Installed under a prefix (prefix/bin/mintor), it finds
// the script in prefix/share/mintor/schema and keeps the same files, with the same names and
// formats, in a folder of the user's own: $XDG_DATA_HOME/mintor (~/.local/share/mintor).

#include <QProcessEnvironment>
#include <QString>

namespace mintor {

struct ProgramPlaces {
    bool installed = false;
    QString program_folder;  // the user's files; ends with "/"
    QString schema_folder;   // create-ledger and ledger34.sql; ends with "/"
};

// exe_folder: the folder of the running program; env gives XDG_DATA_HOME and HOME.
ProgramPlaces find_program_places(const QString& exe_folder,
                                  const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// Creates the installed program's user folder and its data/ subfolder when missing, open to the
// user alone: the embedded engine that opens the ledger runs as the user. False, with the reason,
// when a folder cannot be made.
bool make_user_folder(const ProgramPlaces& places, QString& error);

}  // namespace mintor
