// mintor-bench-ops on a small generated ledger: every operation completes, the payments it
// saves are gone again at the end, and the repeater gets exactly the instances asked for.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "core/db/connection.h"
#include "support/ledger_fixture.h"

using testing_support::LedgerTest;

namespace {

// Runs a bench program on the closed ledger; its exit code, and its output in out and err.
int run(const QString& program, const QStringList& args, QString& out, QString& err) {
    // The binary must sit in the test build folder; when it is missing the test fails, and the -1
    // keeps the caller's ASSERT_EQ(..., 0) from passing.
    const QString path = QStringLiteral(MINTOR_TEST_BIN_DIR "/") + program;
    if (!QFile::exists(path)) {
        ADD_FAILURE() << "build " << program.toStdString() << " first";
        return -1;
    }
    QProcess p;
    p.start(path, args);
    // Waits at most five minutes; a child that hangs is killed so the suite can go on, and the run
    // counts as failed.
    if (!p.waitForFinished(300000)) {
        p.kill();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return -1;
    }
    out = QString::fromLocal8Bit(p.readAllStandardOutput());
    err = QString::fromLocal8Bit(p.readAllStandardError());
    // A crash or kill gives -1 instead of an exit code, so an abnormal end never reads as success
    // (0).
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class BenchEverydayTest : public LedgerTest {};

TEST_F(BenchEverydayTest, EveryOperationCompletesAndCleansUpAfterItself) {
    QString out, err;
    ASSERT_EQ(run("mintor-bench-gen", {ledger_path, "--txns", "3000", "--seed", "5", "--quiet"}, out, err), 0)
        << err.toStdString();
    open_ledger();
    const qint64 txns = sql_int("select count(*) from txn");
    // The lowest active repeater with no end date, no repeat count, a known frequency and a
    // positive step: one the ops program can extend by 12 instances without running into a limit.
    const int master = int(sql_int("select min(r.id) from rptr r where r.rptactive = 1 and coalesce(r.enddate, 0) = 0 "
                                   "and coalesce(r.rptct, 0) = 0 and r.freq in ('D', 'W', 'M', 'Y') and r.rptinc > 0"));
    ASSERT_GT(master, 0);
    const qint64 gento = sql_int(QStringLiteral("select gento from rptr where id = %1").arg(master));
    // Closed here so the bench program opens the ledger file by itself.
    mintor::close_database(core());

    ASSERT_EQ(run("mintor-bench-ops", {ledger_path, "--repeat", "3", "--instances", "12"}, out, err), 0)
        << out.toStdString() << err.toStdString();
    // The spaces are part of the match: each line is the operation's name padded to a column, then
    // its run count; --repeat 3 gives 3, and the single generation gives 1.
    for (const char* line : {"save a payment                         3", "generate 12 repeater instances         1",
                             "new amount                             3", "cancel a transaction                   3",
                             "delete a transaction                   3"})
        EXPECT_TRUE(out.contains(QLatin1String(line))) << line << "\n" << out.toStdString();
    EXPECT_FALSE(out.contains("failed")) << out.toStdString();
    EXPECT_FALSE(err.contains("(")) << "no question beyond those of the operations: " << err.toStdString();

    restart_core();
    open_ledger();
    // gento moves up by exactly the 12 instances asked for, and all 12 new instances are numbered
    // above the old gento.
    EXPECT_EQ(sql_int(QStringLiteral("select gento from rptr where id = %1").arg(master)), gento + 12);
    EXPECT_EQ(sql_int(QStringLiteral("select count(*) from txn where masterid = %1 and instance > %2").arg(master).arg(gento)),
              12);
    // Only the 12 instances remain as new rows, and the next check shows that none of the saved
    // payments is left.
    EXPECT_EQ(sql_int("select count(*) from txn"), txns + 12) << "the payments saved were deleted again";
    EXPECT_EQ(sql_int("select count(*) from txn where narrative = 'everyday operations'"), 0);
}

}  // namespace
