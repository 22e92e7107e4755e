// A ledger opened through a database server that cannot be reached: mintor-cli (and the program,
// which opens ledgers the same way) says in one message that the server is not running and how
// to start it. The shared server is never stopped: the client is pointed at a port where no
// server listens, through a Firebird configuration folder of the test's own. The same folder,
// which holds no embedded engine, shows what is said when the engine is not installed.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/ledger_fixture.h"

TEST(UnreachableServer, OpeningALedgerExplainsHowToStartTheServer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile conf(dir.path() + QStringLiteral("/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("RemoteServicePort = 1\n");  // nothing listens there
    conf.close();
    const QString ledger = dir.path() + QStringLiteral("/mintor.fdb");
    testing_support::copy_template(37, ledger);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), dir.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MINTOR_TEST_BIN_DIR) + QStringLiteral("/mintor-cli"),
            {QStringLiteral("info"), ledger, QStringLiteral("--server"), QStringLiteral("localhost"),
             QStringLiteral("--password"), QStringLiteral("any")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("cannot reach the Firebird database server on this computer: it is not running")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("sudo systemctl enable --now firebird3.0"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("The server said: Unable to complete network request")));
    // one message instead of the bare error and its two companions
    EXPECT_FALSE(err.contains(QStringLiteral("EDatabaseError")));
    EXPECT_FALSE(err.contains(QStringLiteral("to be lowercase")));
}

TEST(UnreachableServer, WithoutTheEmbeddedEngineTheProgramSaysWhichPackageBringsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile conf(dir.path() + QStringLiteral("/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("Providers = Remote\n");  // as when the engine's plugin is not installed
    conf.close();
    const QString ledger = dir.path() + QStringLiteral("/mintor.fdb");
    testing_support::copy_template(37, ledger);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), dir.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MINTOR_TEST_BIN_DIR) + QStringLiteral("/mintor-cli"), {QStringLiteral("info"), ledger});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("Firebird's embedded engine is not installed"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("sudo apt install firebird3.0-server-core"))) << err.toStdString();
}
