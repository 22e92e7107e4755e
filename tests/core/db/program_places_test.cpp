// Where the program keeps its files: beside itself in a build folder, in the user's own folder
// ($XDG_DATA_HOME/mintor) when it is installed under a prefix; and the words the program uses
// when the database server cannot be reached or refuses it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/db/connect_problem.h"
#include "core/db/program_places.h"

using namespace mintor;

namespace {

// Creates an empty file at path, making any missing parent folders first; opening it for writing
// is enough to create it, and the QFile closes it on return. ASSERT_TRUE in a void helper only
// returns from the helper, so a failed create does not stop the calling test by itself.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Builds an environment holding only HOME and, unless xdg is a null QString, XDG_DATA_HOME. An
// empty but non-null QString is still inserted, which lets the cases below tell "unset" apart from
// "set to empty".
QProcessEnvironment env_with(const QString& xdg, const QString& home) {
    QProcessEnvironment env;
    if (!xdg.isNull()) env.insert(QStringLiteral("XDG_DATA_HOME"), xdg);
    env.insert(QStringLiteral("HOME"), home);
    return env;
}

}  // namespace

// Lays out three program folders under one temporary root: build/bin has a schema script beside
// it, usr/bin has one only under its prefix's share folder, and elsewhere has none, so each call
// below lands in a different case.
TEST(ProgramPlaces, BuildFolderInstalledPrefixAndNeither) {
    QTemporaryDir dir;
    const QString t = dir.path();
    touch(t + "/build/bin/schema/create-ledger");
    touch(t + "/usr/share/mintor/schema/create-ledger");
    QDir().mkpath(t + "/usr/bin");
    QDir().mkpath(t + "/elsewhere");

    // a build folder: everything beside the program, even with an XDG folder set
    ProgramPlaces build = find_program_places(t + "/build/bin", env_with(t + "/xdg", t + "/home"));
    EXPECT_FALSE(build.installed);
    // The expected folders end with a slash and are compared as exact strings, so a folder
    // returned without its trailing slash fails here.
    EXPECT_EQ(build.program_folder, t + "/build/bin/");
    EXPECT_EQ(build.schema_folder, t + "/build/bin/schema/");

    // Each case pairs an XDG_DATA_HOME value with the user folder expected for it; HOME is fixed
    // at t/home, so the fallback is always t/home/.local/share/mintor/.
    struct Case {
        QString xdg;  // null: unset
        QString user_folder;
    };
    // Traced: "t/xdg/" and "t/xdg" both give "t/xdg/mintor/", so a trailing slash is not doubled;
    // the null, empty and relative values all fall back to the folder under HOME.
    const Case cases[] = {
        {t + "/xdg", t + "/xdg/mintor/"},
        {t + "/xdg/", t + "/xdg/mintor/"},
        {QString(), t + "/home/.local/share/mintor/"},
        {QStringLiteral(""), t + "/home/.local/share/mintor/"},
        // a relative XDG_DATA_HOME is not to be used
        {QStringLiteral("relative/data"), t + "/home/.local/share/mintor/"},
    };
    for (const Case& c : cases) {
        // Whether the program counts as installed follows where the schema script is found, not
        // the environment: every case starts from usr/bin, whose only script is under usr/share,
        // so installed and schema_folder are the same in all five.
        ProgramPlaces p = find_program_places(t + "/usr/bin", env_with(c.xdg, t + "/home"));
        EXPECT_TRUE(p.installed) << c.xdg.toStdString();
        EXPECT_EQ(p.schema_folder, t + "/usr/share/mintor/schema/");
        // The streamed XDG value names the failing case, since all five share one loop.
        EXPECT_EQ(p.program_folder, c.user_folder) << c.xdg.toStdString();
    }

    // no script anywhere: the old way, everything beside the program
    ProgramPlaces none = find_program_places(t + "/elsewhere", env_with(t + "/xdg", t + "/home"));
    EXPECT_FALSE(none.installed);
    EXPECT_EQ(none.program_folder, t + "/elsewhere/");
}

// The XDG folder t/a/b does not exist yet, so make_user_folder has to create every missing level;
// HOME points nowhere and goes unused because XDG_DATA_HOME is absolute.
TEST(ProgramPlaces, UserFolderIsMadeWithItsDataFolderOpenToTheUserAlone) {
    QTemporaryDir dir;
    touch(dir.path() + "/usr/share/mintor/schema/create-ledger");
    QDir().mkpath(dir.path() + "/usr/bin");
    const ProgramPlaces p = find_program_places(dir.path() + "/usr/bin", env_with(dir.path() + "/a/b", "/nohome"));
    QString error;
    // On failure make_user_folder fills error, which is streamed so the cause shows.
    ASSERT_TRUE(make_user_folder(p, error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(p.program_folder + "data").isDir());
    // Both the user folder and its data folder are checked. Group read is not tested, but other
    // users may neither list nor enter, and group members may not enter.
    for (const QString& f : {p.program_folder, p.program_folder + "data/"}) {
        const auto perms = QFileInfo(f).permissions();
        // the embedded engine runs as the user: nobody else needs to pass through
        EXPECT_FALSE(perms & (QFileDevice::ExeOther | QFileDevice::ReadOther | QFileDevice::ExeGroup))
            << f.toStdString();
    }
    // a second start finds it there
    EXPECT_TRUE(make_user_folder(p, error));

    // a folder that cannot be made is said
    touch(dir.path() + "/blocked");
    ProgramPlaces blocked = p;
    blocked.program_folder = dir.path() + "/blocked/mintor/";
    EXPECT_FALSE(make_user_folder(blocked, error));
    // The message has to name the folder exactly as given in program_folder, trailing slash
    // included.
    EXPECT_TRUE(error.contains(blocked.program_folder)) << error.toStdString();
}

// Each case pairs a server message with the problem it should be sorted into and a piece of the
// advice expected for it; the ledger path and user name passed in also go into the advice.
TEST(ConnectProblem, ServerTextsAreSortedAndTheAdviceSaysWhatToDo) {
    struct Case {
        const char* server_text;
        ConnectProblem problem;
        const char* advice_part;
    };
    const Case cases[] = {
        {"Unable to complete network request to host \"localhost\". - Failed to establish a connection.",
         ConnectProblem::ServerNotRunning, "sudo systemctl enable --now firebird3.0"},
        {"create-ledger: Statement failed, SQLSTATE = 08006\nUnable to complete network request to host "
         "\"localhost\".\n-Failed to establish a connection.",
         ConnectProblem::ServerNotRunning, "not running"},
        {"Your user name and password are not defined. Ask your database administrator to set up a Firebird "
         "login.",
         ConnectProblem::LoginRefused, "sudo cat /etc/firebird/3.0/SYSDBA.password"},
        {"I/O error during \"open\" operation for file \"/home/ann/.local/share/mintor/data/mintor.fdb\" - Error "
         "while trying to open file - Permission denied",
         ConnectProblem::NoFileAccess, "setfacl -m u:firebird:x"},
        {"Install incomplete, please read the Compatibility chapter in the release notes for this version",
         ConnectProblem::SecurityDatabase, "sudo dpkg-reconfigure firebird3.0-server"},
        {"I/O error during \"lock\" operation for file \"/tmp/x.fdb\" - Database already opened with engine "
         "instance, incompatible with current",
         ConnectProblem::OpenElsewhere, "The ledger is open in another Mintor: /home/ann/.local/share/mintor/data/mintor.fdb."},
        {"unavailable database", ConnectProblem::NoEngine, "sudo apt install firebird3.0-server-core"},
        {"I/O error during \"read\" operation for file \"/tmp/x.fdb\" - File size is less than expected",
         ConnectProblem::Other, "could not work with the ledger"},
        {"I/O error during \"open\" operation for file \"/tmp/x.fdb\" - Error while trying to open file - No "
         "such file or directory",
         ConnectProblem::Other, "could not work with the ledger"},
    };
    const QString ledger = QStringLiteral("/home/ann/.local/share/mintor/data/mintor.fdb");
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.server_text);
        // Sorting goes by the wording of the message: the second case wraps the same network
        // failure in a script prefix and line breaks and is still ServerNotRunning, while the last
        // two I/O errors match no known wording and fall to Other.
        EXPECT_EQ(classify_connect_error(text), c.problem) << c.server_text;
        const QString advice = connect_problem_advice(c.problem, ledger, QStringLiteral("SYSDBA"), text);
        EXPECT_TRUE(advice.contains(QString::fromUtf8(c.advice_part))) << advice.toStdString();
        // the server's own words are always there
        const bool engine = c.problem == ConnectProblem::OpenElsewhere || c.problem == ConnectProblem::NoEngine;
        const QString lead = c.problem == ConnectProblem::Other ? QStringLiteral("Details: ")
                             : engine                         ? QStringLiteral("Firebird said: ")
                                                              : QStringLiteral("The server said: ");
        EXPECT_TRUE(advice.endsWith(lead + text.trimmed())) << advice.toStdString();
    }
    // Given only the ledger file's path, the NoFileAccess advice names the folder that holds it.
    EXPECT_TRUE(connect_problem_advice(ConnectProblem::NoFileAccess, ledger, "SYSDBA", "x")
                    .contains("/home/ann/.local/share/mintor/data"));
    // The user name passed in appears in the LoginRefused advice, so it is not fixed to SYSDBA.
    EXPECT_TRUE(connect_problem_advice(ConnectProblem::LoginRefused, ledger, "ANN", "x").contains("user name ANN"));
}
