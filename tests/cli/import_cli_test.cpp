// mintor-cli import as a user runs it: the preview of a card statement with what each line
// becomes, --dry-run writing nothing, the import, a second run finding only duplicates, and
// a bad file refused with its line.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "core/db/connection.h"
#include "core/db/transactions.h"
#include "support/posting_fixture.h"

namespace {

// The outcome of one mintor-cli run: its exit code and its standard output and error, decoded as
// UTF-8. Tests check the code first and print err when it is wrong.
struct CliRun {
    int code;
    QString out, err;
};

// Runs the mintor-cli built in MINTOR_TEST_BIN_DIR with args and waits at most 120000 ms (two
// minutes). Standard input is the null device, so the program never waits for keyboard input. In
// this file, a question that needs an answer is declined unless --yes is given.
CliRun cli(const QStringList& args) {
    QProcess p;
    p.setProgram(QStringLiteral(MINTOR_TEST_BIN_DIR) + "/mintor-cli");
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Builds the path of a sample file in the data folder's import directory. The folder literal is
// joined at compile time, so sample("card.qif") gives "<MINTOR_TEST_DATA_DIR>/import/card.qif".
QString sample(const char* name) { return QStringLiteral(MINTOR_TEST_DATA_DIR "/import/") + QLatin1String(name); }

// A posting ledger with an extra external account "Card" and Food as the default category. The
// ledger is closed before each test starts, because a second process cannot open a ledger that
// another Mintor holds open (see open_elsewhere_test).
class CliImport : public posting_testing::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        card = add_acc(mintor::kTypeExternal, "Card");
        // New counterparties get this default category, which the preview shows as "(default
        // category Food)".
        core().settings.default_ctgy_id = food;
        mintor::close_database(core());  // saves mintordb.ini with the default category
    }
    // Opens the ledger only long enough to count txn rows, then closes it again so that the next
    // mintor-cli run can open it.
    qint64 count_txns() {
        open_ledger();
        const qint64 n = sql_int("select count(*) from txn");
        mintor::close_database(core());
        return n;
    }
    int card = 0;
};

// The same card.qif is run three times against one ledger, so the order matters: the dry run must
// leave the ledger empty for the real import, and the real import must leave three txns for the
// third run to find as duplicates.
TEST_F(CliImport, PreviewDryRunImportAndASecondRun) {
    const QString id = QString::number(card);
    const CliRun dry = cli({"import", ledger_path, id, sample("card.qif"), "--dry-run"});
    ASSERT_EQ(dry.code, 0) << dry.err.toStdString();
    // A preview line holds the date, the signed amount, the description padded to a column, the
    // verdict and what the line becomes, e.g. a payment of -23.50 to a new counterparty.
    EXPECT_TRUE(dry.out.contains("2024-03-05        -23.50  CORNER SHOP                     new        payment to new "
                                 "counterparty \"CORNER SHOP\" (default category Food)"))
        << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains("2024-03-28        150.00  PAYMENT RECEIVED                new        receipt from new "
                                 "counterparty \"PAYMENT RECEIVED\" (default category Food)"));
    EXPECT_TRUE(dry.out.contains("dry run: nothing written"));
    // The dry run printed every line but wrote none.
    EXPECT_EQ(count_txns(), 0);

    const CliRun run = cli({"import", ledger_path, id, sample("card.qif")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("imported: 3 new, 0 matched, 0 skipped")) << run.out.toStdString();
    EXPECT_EQ(count_txns(), 3);

    const CliRun again = cli({"import", ledger_path, id, sample("card.qif")});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    // Each of the three lines is matched to the txn imported by the previous run and skipped, so
    // the count stays at 3.
    EXPECT_EQ(again.out.count("duplicate  skipped: duplicate of txn"), 3) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains("imported: 0 new, 0 matched, 3 skipped"));
    EXPECT_EQ(count_txns(), 3);
}

// A refused file or account gives exit code 1, with the error naming the file, its line and the
// bad value. An account argument that is not a number ("x") gives exit code 2. After all three
// runs the ledger still holds no txn.
TEST_F(CliImport, BadFilesAndAccountsAreRefusedWithNothingWritten) {
    const CliRun bad = cli({"import", ledger_path, QString::number(card), sample("bad_date.qif")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains("bad_date.qif: line 2: impossible date \"31/02/2024\"")) << bad.err.toStdString();
    // current.ofx is a GBP statement and usd_bank is a USD account, so the currencies differ and
    // the import is refused before anything is written.
    const CliRun usd = cli({"import", ledger_path, QString::number(usd_bank), sample("current.ofx")});
    EXPECT_EQ(usd.code, 1);
    EXPECT_TRUE(usd.err.contains("Statement currency GBP does not match the account's USD")) << usd.err.toStdString();
    EXPECT_EQ(cli({"import", ledger_path, "x", sample("card.qif")}).code, 2);
    EXPECT_EQ(count_txns(), 0);
}

TEST_F(CliImport, ACsvMappingIsRememberedForTheAccount) {
    // The mapping is key=value pairs separated by "|": comma separator, point decimal,
    // year-month-day dates and one header row. The columns count from 0: date 0, ref 1, amount 2,
    // desc 3.
    const QString id = QString::number(bank);
    // the file's own layout, given once: its columns in another order than worked out
    const CliRun first = cli({"import", ledger_path, id, sample("simple.csv"), "--csv-mapping",
                              "sep=,|dec=.|dates=ymd|header=1|date=0|amount=2|desc=3|ref=1"});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    // "A1" padded by two spaces in the preview shows that the reference column's text is what
    // fills the description field.
    EXPECT_TRUE(first.out.contains("  A1  ")) << "the reference column as description: " << first.out.toStdString();
    // The second run gives no --csv-mapping. It finds all three lines as duplicates only if it
    // reads the file with the mapping stored for the account by the first run.
    const CliRun second = cli({"import", ledger_path, id, sample("simple.csv"), "--dry-run"});
    ASSERT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(second.out.count("duplicate  skipped"), 3) << "read with the remembered mapping: " << second.out.toStdString();
}

}  // namespace

// The statement's closing balance -50.00 differs from what the imported lines give. The import
// says so, then --reconcile records the closing balance on --closing-date.
TEST_F(CliImport, ReconcileRecordsTheClosingBalanceAfterTheImport) {
    const CliRun run = cli({"import", ledger_path, QString::number(card), sample("card.qif"), "--closing", "-50.00",
                            "--closing-date", "2024-03-31", "--reconcile"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("but the statement's closing balance is -50.00")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("reconciled at -50.00 on 2024-03-31 (txn ")) << run.out.toStdString();
    open_ledger();
    // Amounts are stored in hundredths, so -50.00 is -5000: exactly one type 'Z' txn on the card
    // account, and the account's reconciled date is set to 2024-03-31.
    EXPECT_EQ(sql_int("select count(*) from txn where \"type\" = 'Z' and amt = -5000 and accid1 = " + QString::number(card)), 1);
    EXPECT_EQ(sql_int("select count(*) from account where reconciled = '2024-03-31' and id = " + QString::number(card)), 1);
    mintor::close_database(core());
}

// A foreign account's lines without a rate on their day: listed by --dry-run, refused without
// --use-closest-rate, valued at the closest earlier rate with it.
TEST_F(CliImport, TheClosestRateOnlyWhenAskedFor) {
    const QString id = QString::number(usd_bank);
    // card.qif's lines fall on days without a USD rate. The dry run lists each such line with the
    // closest earlier rate and its date, and still exits with code 0.
    const CliRun dry = cli({"import", ledger_path, id, sample("card.qif"), "--dry-run"});
    ASSERT_EQ(dry.code, 0) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains("line 2: no USD rate on 2024-03-05 (the closest is 1.25000 of 2024-03-01)"))
        << dry.out.toStdString();
    // Without --use-closest-rate the real import exits with code 1 and writes nothing.
    const CliRun refused = cli({"import", ledger_path, id, sample("card.qif")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("give --use-closest-rate to take the closest earlier rate")) << refused.err.toStdString();
    EXPECT_EQ(count_txns(), 0);
    const CliRun run = cli({"import", ledger_path, id, sample("card.qif"), "--use-closest-rate"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("3 line(s) valued at the closest earlier rate")) << run.out.toStdString();
    open_ledger();
    // All three lines take the 2024-03-01 rate of 1.25.
    EXPECT_EQ(sql_int("select count(*) from txn where ccy = 'USD' and rate = 1.25"), 3);
    // val is amt divided by the rate: 8000 / 1.25 = 6400.
    EXPECT_EQ(sql_int("select val from txn where amt = 8000"), 6400) << "80.00 at 1.25";
    mintor::close_database(core());
}

// The transaction form's questions: refused without --yes (the question printed), answered by it.
TEST_F(CliImport, TheInputFormsQuestionsAreAnsweredByYes) {
    // A one-record QIF (Bank type, date 2023-06-30, amount -12.00, payee OLD SHOP) is written to
    // the fixture's folder.
    const QString file = folder + "old.qif";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("!Type:Bank\nD2023-06-30\nT-12.00\nPOLD SHOP\n^\n");
    f.close();
    const QString id = QString::number(card);
    // Without --yes, the form's question is printed to the error stream with "[no: use --yes]",
    // the import stops with exit code 1 and nothing is written. With --yes the one line is
    // imported.
    const CliRun no = cli({"import", ledger_path, id, file});
    EXPECT_EQ(no.code, 1);
    EXPECT_TRUE(no.err.contains("- OK ? [no: use --yes]")) << "the form's question, declined: " << no.err.toStdString();
    EXPECT_TRUE(no.err.contains("import stopped: nothing written"));
    EXPECT_EQ(count_txns(), 0);
    const CliRun yes = cli({"import", ledger_path, id, file, "--yes"});
    ASSERT_EQ(yes.code, 0) << yes.err.toStdString();
    EXPECT_EQ(count_txns(), 1);
}

// A file of several statements: refused with their list, imported with --statement.
TEST_F(CliImport, StatementChosenByNumber) {
    const QString real = QStringLiteral(MINTOR_REAL_STATEMENTS_DIR "/libofx/ofx-2.1.1-sect-16.5.3.2.ofx");
    // The test is skipped when the real-statement folder is not present.
    if (!QFile::exists(real)) GTEST_SKIP() << "the folder of real statements is absent";
    open_ledger();
    // Rate dates are yyyymmdd integers. The rate is committed and the ledger closed before
    // mintor-cli runs, so that --use-closest-rate has an earlier USD rate to take.
    sql("insert into rate (ccycode, rdate, rate) values ('USD', 20000101, 1.5)");
    mintor::commit_work(core());
    mintor::close_database(core());
    const QString id = QString::number(usd_bank);
    // The file holds several statements, so without --statement the import is refused with a list
    // to choose from.
    const CliRun two = cli({"import", ledger_path, id, real, "--yes"});
    EXPECT_EQ(two.code, 1);
    EXPECT_TRUE(two.err.contains("choose the one for this account (--statement N)")) << two.err.toStdString();
    const CliRun card_stmt = cli({"import", ledger_path, id, real, "--statement", "2", "--yes", "--use-closest-rate"});
    ASSERT_EQ(card_stmt.code, 0) << card_stmt.err.toStdString();
    EXPECT_TRUE(card_stmt.out.contains("statement 2: account 123412341234 (USD, credit card, 2 line(s))"))
        << card_stmt.out.toStdString();
    EXPECT_TRUE(card_stmt.out.contains("imported: 2 new, 0 matched, 0 skipped"));
}
