// One Mintor per ledger: while this process has a ledger open (by the embedded engine, as the
// desktop program has it), a second process that opens it is told so in plain words and the
// first goes on with nothing lost; once the first closes it, the second opens it.
#include <gtest/gtest.h>

#include <QProcess>

#include "core/db/connection.h"
#include "core/db/transactions.h"
#include "support/ledger_fixture.h"

namespace {

struct CliResult {
    int code;
    QString out, err;
};

CliResult cli(const QStringList& args) {
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(MINTOR_TEST_BIN_DIR) + QStringLiteral("/mintor-cli"), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class OpenElsewhere : public testing_support::LedgerTest {};

TEST_F(OpenElsewhere, ASecondProcessIsToldTheLedgerIsOpenInAnotherMintor) {
    open_ledger();
    sql("update param set pmstr = 'Kept' where pmid = 4");
    mintor::commit_work(core());

    const CliResult second = cli({QStringLiteral("info"), ledger_path});
    EXPECT_EQ(second.code, 1);
    EXPECT_TRUE(second.err.contains(QStringLiteral("The ledger is open in another Mintor: ") + ledger_path))
        << second.err.toStdString();
    EXPECT_TRUE(second.err.contains(QStringLiteral("Close the other Mintor"))) << second.err.toStdString();
    EXPECT_FALSE(second.err.contains(QStringLiteral("EDatabaseError")));
    EXPECT_FALSE(second.err.contains(QStringLiteral("to be lowercase")));

    // the first goes on as if nothing happened
    EXPECT_TRUE(mintor::database_open(core()));
    sql("update param set pmstr = 'Kept again' where pmid = 4");
    mintor::commit_work(core());
    mintor::close_database(core());

    const CliResult after = cli({QStringLiteral("info"), ledger_path});
    EXPECT_EQ(after.code, 0) << after.err.toStdString();
    EXPECT_TRUE(after.out.contains(QStringLiteral("name: Kept again\n"))) << after.out.toStdString();
}

}  // namespace
