// What `cmake --install` puts under a prefix, and the Debian package scripts/package makes of
// it: the files at their paths, the desktop entry, the installed program finding its ledger
// script under the prefix, and the package's control fields.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "core/db/program_places.h"

namespace {

// A code of -1 means the tool timed out or did not exit normally; out and err stay empty on a
// timeout.
struct ToolRun {
    int code = -1;
    QString out, err;
};

// Blocks for up to 180000 ms (three minutes), so a slow install or package build does not count as
// a failure; the environment defaults to the system one.
ToolRun run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(180000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// An unreadable file yields an empty string, so the later contains and startsWith checks fail
// cleanly instead of aborting.
QString read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Paths relative to the install prefix; the Debian test reuses them under ./usr/, with the man
// pages gzipped.
const QStringList kInstalledFiles = {
    "bin/mintor",
    "bin/mintor-cli",
    "share/mintor/schema/create-ledger",
    "share/mintor/schema/ledger34.sql",
    "share/applications/mintor.desktop",
    "share/icons/hicolor/scalable/apps/mintor.svg",
    "share/man/man1/mintor.1",
    "share/man/man1/mintor-cli.1",
};

}  // namespace

TEST(InstallTree, FilesAtTheirPathsAndTheProgramFindsItsScriptUnderThePrefix) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    // MINTOR_BUILD_DIR names the already built tree that cmake installs from.
    const ToolRun inst = run(QStringLiteral("cmake"), {"--install", MINTOR_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(inst.code, 0) << inst.err.toStdString();
    const QString p = prefix.path() + QStringLiteral("/");
    // Streaming the path names the missing file in the failure message.
    for (const QString& f : kInstalledFiles) EXPECT_TRUE(QFileInfo(p + f).isFile()) << f.toStdString();
    for (const char* f : {"bin/mintor", "bin/mintor-cli", "share/mintor/schema/create-ledger"})
        EXPECT_TRUE(QFileInfo(p + QLatin1String(f)).isExecutable()) << f;
    // the build-folder's helpers stay behind
    EXPECT_FALSE(QFile::exists(p + "bin/mintor-shots"));
    EXPECT_FALSE(QFile::exists(p + "bin/schema"));

    const QString desktop = read_all(p + "share/applications/mintor.desktop");
    // Lines are matched whole after splitting, so, for example, a line "Exec=mintor-cli" would not
    // satisfy "Exec=mintor".
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Exec=mintor", "Icon=mintor",
                             "Categories=Office;Finance;", "Terminal=false"})
        EXPECT_TRUE(desktop.split('\n').contains(QLatin1String(line))) << line;
    EXPECT_TRUE(read_all(p + "share/icons/hicolor/scalable/apps/mintor.svg").contains("<svg"));
    EXPECT_TRUE(read_all(p + "share/man/man1/mintor.1").startsWith(".TH MINTOR 1"));
    EXPECT_TRUE(read_all(p + "share/man/man1/mintor-cli.1").startsWith(".TH MINTOR-CLI 1"));

    // An otherwise empty environment keeps the test machine's own variables out of
    // find_program_places; with XDG_DATA_HOME set to <prefix>/xdg the program folder is expected
    // at <prefix>/xdg/mintor/.
    QProcessEnvironment env;
    env.insert("XDG_DATA_HOME", p + "xdg");
    const mintor::ProgramPlaces places = mintor::find_program_places(p + "bin", env);
    EXPECT_TRUE(places.installed);
    EXPECT_EQ(places.schema_folder, p + "share/mintor/schema/");
    EXPECT_EQ(places.program_folder, p + "xdg/mintor/");

    // The installed program itself, started offscreen: it makes the user's folder and takes its
    // lock there, then waits at its first question (the Firebird user name), where it is stopped.
    QProcessEnvironment program_env = QProcessEnvironment::systemEnvironment();
    program_env.insert("XDG_DATA_HOME", p + "xdg");
    // The offscreen platform lets the GUI program start with no display.
    program_env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(program_env);
    program.start(p + "bin/mintor", {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Polls every 100 ms up to 300 times, about 30 seconds in all, for the lock file that shows
    // start-up reached the user's folder.
    for (int i = 0; i < 300 && !QFile::exists(p + "xdg/mintor/LOCK.TXT"); ++i) QThread::msleep(100);
    // The program blocks at its first question and never exits on its own, so it is killed and
    // then reaped.
    program.kill();
    program.waitForFinished(10000);
    EXPECT_TRUE(QFile::exists(p + "xdg/mintor/LOCK.TXT"));
    EXPECT_TRUE(QFileInfo(p + "xdg/mintor/data").isDir());
    // Nothing may be written next to the installed binary; the user's files belong under
    // XDG_DATA_HOME.
    EXPECT_FALSE(QFile::exists(p + "bin/LOCK.TXT"));
    EXPECT_FALSE(QFile::exists(p + "bin/mintor.ini"));
}

TEST(DebianPackage, ControlFieldsAndContents) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // --no-build packages the existing build tree; the script's whole trimmed stdout is taken as
    // the .deb path, so it must print only that.
    const ToolRun pkg = run(QStringLiteral("bash"), {MINTOR_SOURCE_DIR "/scripts/package", "--no-build", "--build-dir",
                                                 MINTOR_BUILD_DIR, out.path()});
    ASSERT_EQ(pkg.code, 0) << pkg.err.toStdString();
    const QString deb = pkg.out.trimmed();
    // Expected name is mintor_<project version>_<arch>.deb, with arch as dpkg reports it, e.g.
    // amd64.
    EXPECT_EQ(QFileInfo(deb).fileName(),
              QStringLiteral("mintor_" MINTOR_PROJECT_VERSION "_") + run("dpkg", {"--print-architecture"}).out.trimmed() +
                  QStringLiteral(".deb"));

    // Each call runs dpkg-deb -f afresh and returns the field's trimmed text.
    auto field = [&](const char* name) { return run("dpkg-deb", {"-f", deb, name}).out.trimmed(); };
    EXPECT_EQ(field("Package"), QStringLiteral("mintor"));
    EXPECT_EQ(field("Version"), QStringLiteral(MINTOR_PROJECT_VERSION));
    EXPECT_FALSE(field("Maintainer").isEmpty());
    EXPECT_FALSE(field("Description").isEmpty());
    QStringList depends;
    // section(' ', 0, 0) keeps the first word, so "libfbclient2 (>= x)" becomes "libfbclient2";
    // for an "a | b" alternative only "a" is kept.
    for (const QString& d : field("Depends").split(','))
        depends << d.trimmed().section(' ', 0, 0);  // the name without its version
    // Qt's runtime and its Firebird driver, Qt Charts, Firebird 3's embedded engine, client and tools
    for (const char* needed : {"libqt6core6", "libqt6widgets6", "libqt6sql6", "libqt6sql6-ibase", "libqt6charts6",
                               "libqt6printsupport6", "firebird3.0-server-core", "libfbclient2", "firebird3.0-utils"})
        EXPECT_TRUE(depends.contains(QLatin1String(needed))) << needed << " in " << field("Depends").toStdString();
    // but not the server service, nor what only let a server into the user's folders
    for (const char* unwanted : {"firebird3.0-server", "acl"})
        EXPECT_FALSE(depends.contains(QLatin1String(unwanted))) << unwanted << " in " << field("Depends").toStdString();

    const QString contents = run("dpkg-deb", {"-c", deb}).out;
    // f is taken by value so the ".gz" suffix does not alter kInstalledFiles.
    for (QString f : kInstalledFiles) {
        if (f.startsWith("share/man/")) f += ".gz";
        // The leading " ./usr/" and the trailing newline pin the whole path, so "bin/mintor" is
        // not satisfied by "bin/mintor-cli".
        EXPECT_TRUE(contents.contains(QStringLiteral(" ./usr/") + f + QLatin1Char('\n'))) << f.toStdString();
    }
}
