// The installed program's first start: with its ledger script under the prefix it keeps the
// user's files in $XDG_DATA_HOME/mintor, asks for the server's credentials, makes a new
// default ledger there and opens it; the next start asks nothing. When the server refuses the
// password, one message says what to do and nothing is left behind that would stop the next
// start from asking again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
    host.answer(QStringLiteral("SYSDBA"));
    host.answer(testing_support::fb_password());
    const QString ledger = user + QStringLiteral("data/mintor.fdb");
    {
        Program program;
        ASSERT_TRUE(start(program)) << host.messages().join(QStringLiteral(" | ")).toStdString();
        const mintor::Core& core = program.core_form()->core;
        EXPECT_TRUE(mintor::database_open(core));
        EXPECT_EQ(core.current_path, ledger);
        EXPECT_EQ(core.params.dbvn, 37);
        EXPECT_EQ(core.params.name, QStringLiteral("My ledger"));
        EXPECT_EQ(host.questions().mid(0, 2), QStringList({"Firebird username", "Firebird password"}));
        // a new user is told about the base currency, not about missing ini files
        EXPECT_TRUE(host.said(QStringLiteral("Use main menu \"Currencies\" to enter a Base Currency")));
        EXPECT_TRUE(host.messages().filter(QStringLiteral("not found")).isEmpty())
            << host.messages().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(QFile::exists(user + QStringLiteral("LOCK.TXT")));
    }
    // the program ini in the user's folder, same keys as ever, readable by the user alone
    qwel::IniFile ini(user + QStringLiteral("mintor.ini"));
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.read_string("main", "FBUSERNAME", ""), QStringLiteral("SYSDBA"));
    EXPECT_EQ(ini.read_string("main", "FBPASSWORD", ""), testing_support::fb_password());
    EXPECT_EQ(ini.read_string("main", "DB00", ""), ledger);
    EXPECT_EQ(QFileInfo(user + QStringLiteral("mintor.ini")).permissions() & 0x0077, 0);
    EXPECT_TRUE(QFile::exists(user + QStringLiteral("data/mintordb.ini")));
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

TEST_F(FirstStartTest, RefusedCredentialsAreExplainedAndLeaveNothingBehind) {
    struct Case {
        QString user, password;
    };
    // a wrong password, and the right password with a user name the server does not know (the
    // ledger is made by the user given, not quietly by SYSDBA)
    const Case cases[] = {{QStringLiteral("SYSDBA"), QStringLiteral("not-the-password")},
                          {QStringLiteral("NOBODY"), testing_support::fb_password()}};
    for (const Case& c : cases) {
        testing_support::ScriptedHost case_host;
        case_host.answer(c.user);
        case_host.answer(c.password);
        Program program;
        EXPECT_FALSE(start(program));
        const QStringList m = case_host.messages();
        ASSERT_EQ(m.size(), 1) << m.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(m[0].contains(QStringLiteral("refused the user name ") + c.user)) << m[0].toStdString();
        EXPECT_TRUE(m[0].contains(QStringLiteral("sudo cat /etc/firebird/3.0/SYSDBA.password")));
        EXPECT_EQ(case_host.stop_requests, 1);
        EXPECT_FALSE(QFile::exists(user + QStringLiteral("data/mintor.fdb"))) << c.user.toStdString();
        EXPECT_FALSE(QFile::exists(user + QStringLiteral("mintor.ini"))) << c.user.toStdString();
    }
}

TEST_F(FirstStartTest, AHomeClosedToOthersIsOpenedToTheServerWhenTheUserAgrees) {
    // a home folder as Debian makes it for a new user: only its owner may enter
    const QString root = dir.path();
    ASSERT_EQ(chmod(QFile::encodeName(root).constData(), 0700), 0);
    EXPECT_EQ(mintor::folders_closed_to_server(user + QStringLiteral("data")), QStringList{root});
    host.answer(QStringLiteral("SYSDBA"));
    host.answer(testing_support::fb_password());
    host.answer_yes();  // let the server pass through
    Program program;
    ASSERT_TRUE(start(program)) << host.messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(mintor::database_open(program.core_form()->core));
    ASSERT_GE(host.questions().size(), 3);
    EXPECT_TRUE(host.questions()[2].startsWith(QStringLiteral("The database server runs as its own user and cannot reach")))
        << host.questions()[2].toStdString();
    // the server passes through; others still may not
    EXPECT_EQ(QFileInfo(root).permissions() & QFileDevice::ExeOther, 0);
    QProcess acl;
    acl.start(QStringLiteral("getfacl"), {QStringLiteral("-p"), root});
    ASSERT_TRUE(acl.waitForFinished());
    EXPECT_TRUE(QString::fromLocal8Bit(acl.readAllStandardOutput()).contains(QStringLiteral("user:firebird:--x")));
}
