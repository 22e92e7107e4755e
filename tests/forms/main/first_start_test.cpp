// The installed program's first start: with its ledger script under the prefix it keeps the
// user's files in $XDG_DATA_HOME/mintor, makes a new default ledger there by the embedded engine
// (no password, no server) and opens it; the next start asks nothing. When the ledger cannot be
// made, one message says what to do and nothing is left behind that would stop the next start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "core/db/config.h"
#include "core/db/connection.h"
#include "core/db/program_places.h"
#include "core/db/server_reach.h"
#include "forms/main/fcore.h"
#include "forms/main/startup.h"
#include "qwellib/inifile.h"
#include "support/ledger_fixture.h"
#include "support/scripted_host.h"

using namespace mintor::forms;

class FirstStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.path();
        // the database server runs as its own user: it must pass through to the user's folder
        chmod(QFile::encodeName(root).constData(), 0755);
        bin = root + QStringLiteral("/usr/bin");
        const QString schema = root + QStringLiteral("/usr/share/mintor/schema/");
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(QDir().mkpath(schema));
        for (const char* f : {"create-ledger", "ledger34.sql"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(MINTOR_TEST_BIN_DIR "/schema/") + QLatin1String(f),
                                    schema + QLatin1String(f)));
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/xdg"));
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        places = mintor::find_program_places(bin, env);
        ASSERT_TRUE(places.installed);
        user = root + QStringLiteral("/xdg/mintor/");
        ASSERT_EQ(places.program_folder, user);
        QString error;
        ASSERT_TRUE(mintor::make_user_folder(places, error)) << error.toStdString();
    }
    bool start(Program& program) {
        program.use_places(places);
        return program.start(places.program_folder);
    }

    QTemporaryDir dir;
    QString bin, user;
    mintor::ProgramPlaces places;
    testing_support::ScriptedHost host;
};

TEST_F(FirstStartTest, MakesTheUsersFolderAndANewDefaultLedgerThenAsksNoMore) {
    const QString ledger = user + QStringLiteral("data/mintor.fdb");
    {
        Program program;
        ASSERT_TRUE(start(program)) << host.messages().join(QStringLiteral(" | ")).toStdString();
        const mintor::Core& core = program.core_form()->core;
        EXPECT_TRUE(mintor::database_open(core));
        EXPECT_EQ(core.current_path, ledger);
        EXPECT_EQ(core.params.dbvn, 37);
        EXPECT_EQ(core.params.name, QStringLiteral("My ledger"));
        EXPECT_TRUE(host.questions().isEmpty()) << "no user name, no password: the ledger is the user's own file";
        EXPECT_TRUE(core.ledger_server.isEmpty());
        // a new user is told about the base currency, not about missing ini files
        EXPECT_TRUE(host.said(QStringLiteral("Use main menu \"Currencies\" to enter a Base Currency")));
        EXPECT_TRUE(host.messages().filter(QStringLiteral("not found")).isEmpty())
            << host.messages().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(QFile::exists(user + QStringLiteral("LOCK.TXT")));
        // a ledger made at the first start rebalances by itself
        EXPECT_TRUE(core.settings.auto_rebalance);
    }
    // the program ini in the user's folder, same keys as ever, readable by the user alone
    qwel::IniFile ini(user + QStringLiteral("mintor.ini"));
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.read_string("main", "FBPASSWORD", ""), QString());
    EXPECT_EQ(ini.read_string("main", "FBSERVER", "(none)"), QStringLiteral("(none)"));
    EXPECT_EQ(ini.read_string("main", "DB00", ""), ledger);
    EXPECT_EQ(QFileInfo(user + QStringLiteral("mintor.ini")).permissions() & 0x0077, 0);
    qwel::IniFile dbini(user + QStringLiteral("data/mintordb.ini"));
    ASSERT_TRUE(dbini.load());
    EXPECT_EQ(dbini.read_string("main", "AutoRebalance", ""), QStringLiteral("1"));
    // nothing is written beside the installed program
    EXPECT_TRUE(QDir(bin).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    const int asked = host.questions().size();
    {
        Program again;
        ASSERT_TRUE(start(again)) << host.messages().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(again.core_form()->core.current_path, ledger);
        // saved again at exit, it stays the user's alone
        mintor::save_program_ini(again.core_form()->core);
    }
    EXPECT_EQ(host.questions().size(), asked);
    EXPECT_EQ(QFileInfo(user + QStringLiteral("mintor.ini")).permissions() & 0x0077, 0);
}

TEST_F(FirstStartTest, ALedgerThatCannotBeMadeIsExplainedAndLeavesNothingBehind) {
    // the empty ledger's schema is missing from the installation
    ASSERT_TRUE(QFile::remove(places.schema_folder + QStringLiteral("ledger34.sql")));
    Program program;
    EXPECT_FALSE(start(program));
    const QStringList m = host.messages();
    ASSERT_EQ(m.size(), 1) << m.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(m[0].contains(QStringLiteral("ledger34.sql missing"))) << m[0].toStdString();
    EXPECT_EQ(host.stop_requests, 1);
    EXPECT_FALSE(QFile::exists(user + QStringLiteral("data/mintor.fdb")));
    EXPECT_FALSE(QFile::exists(user + QStringLiteral("mintor.ini")));
    EXPECT_TRUE(QDir(user + QStringLiteral("data")).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << "no half-made ledger";
}

TEST_F(FirstStartTest, AHomeClosedToOthersNeedsNothingOpened) {
    // a home folder as Debian makes it for a new user: only its owner may enter. The embedded
    // engine runs as the user, so nothing is asked and nothing is opened to anyone.
    const QString root = dir.path();
    ASSERT_EQ(chmod(QFile::encodeName(root).constData(), 0700), 0);
    Program program;
    ASSERT_TRUE(start(program)) << host.messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(mintor::database_open(program.core_form()->core));
    EXPECT_TRUE(host.questions().isEmpty()) << host.questions().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(QFileInfo(root).permissions() & (QFileDevice::ExeOther | QFileDevice::ReadOther), 0);
    if (QStandardPaths::findExecutable(QStringLiteral("getfacl")).isEmpty()) return;
    QProcess acl;
    acl.start(QStringLiteral("getfacl"), {QStringLiteral("-p"), root});
    ASSERT_TRUE(acl.waitForFinished());
    EXPECT_FALSE(QString::fromLocal8Bit(acl.readAllStandardOutput()).contains(QStringLiteral("firebird")));
}
