// mintor-cli check as a user runs it on the demo ledger, clean as made, then with a fault seeded: the log on
// standard output, exit code 1 for findings, --repair mends them, the next check is clean (0);
// a ledger that cannot be opened gives 2.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "support/ledger_fixture.h"

namespace {

struct CliRun {
    int code;
    QString out, err;
};

CliRun cli(const QStringList& args) {
    QProcess p;
    p.setProgram(QStringLiteral(MINTOR_TEST_BIN_DIR) + "/mintor-cli");
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

bool isql(const QString& path, const QString& statements) {
    QProcess p;
    p.start("isql-fb", testing_support::isql_args(path));
    p.write(statements.toUtf8());
    p.closeWriteChannel();
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

TEST(CliCheck, ReportsRepairsAndExitsByWhatItFound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    chmod(QFile::encodeName(dir.path()).constData(), 0777);
    const QString path = dir.path() + "/mintor.fdb";
    const CliRun made = cli({"create-demo", path, "--today", "2025-06-30"});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    // the demo as it is made has nothing wrong with it
    const CliRun fresh = cli({"check", path});
    EXPECT_LE(fresh.code, 1) << fresh.err.toStdString();
    EXPECT_FALSE(fresh.out.contains("\nError ")) << fresh.out.toStdString();

    ASSERT_TRUE(isql(path, "update account set closedate = 0 where id = (select min(id) from account where type2 = 1);"
                           " commit;\n"));

    const CliRun checked = cli({"check", path});
    EXPECT_EQ(checked.code, 1) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.startsWith("Database " + path + "\n")) << checked.out.left(200).toStdString();
    EXPECT_TRUE(checked.out.contains(QRegularExpression(
        "\nError \\(for auto-repair\\) : Obj [0-9]+ type 1 setting close date to 9999999 \\.\\.\\.\n")))
        << checked.out.toStdString();
    EXPECT_TRUE(checked.out.contains("\nScan completed at "));

    const CliRun repaired = cli({"check", path, "--repair"});
    EXPECT_EQ(repaired.code, 1) << repaired.err.toStdString();
    EXPECT_TRUE(repaired.out.contains(QRegularExpression(
        "\nError \\(repaired\\) : Obj [0-9]+ type 1 setting close date to 9999999 \\.\\.\\.\n")))
        << repaired.out.toStdString();

    const CliRun again = cli({"check", path});
    EXPECT_EQ(again.code, 0) << again.out.toStdString();
    EXPECT_FALSE(again.out.contains("\nError "));

    const CliRun missing = cli({"check", dir.path() + "/nothing.fdb"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.contains("not found"));
}

}  // namespace
