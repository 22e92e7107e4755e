// mintor-cli as a user runs it: create a ledger, open it, refuse what it cannot open.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "support/ledger_fixture.h"

namespace {

// Exit code and both output streams of one run, decoded as UTF-8.
struct CliRun {
    int code;
    QString out, err;
};

CliRun cli(const QStringList& args) {
    QProcess p;
    p.setProgram(QStringLiteral(MINTOR_TEST_BIN_DIR) + "/mintor-cli");
    p.setArguments(args);
    // Standard input is the null device, so any prompt reads end of input instead of waiting for a
    // user.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    // Waits up to two minutes for the program.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The folders get mode 0777 so that a process under another user can create and open the
        // ledger inside them.
        chmod(QFile::encodeName(dir.path()).constData(), 0777);
        // The ledger lives in books/, where a later test also writes mintordb.ini beside it.
        path = dir.path() + "/books/mintor.fdb";
        QDir().mkpath(dir.path() + "/books");
        chmod(QFile::encodeName(dir.path() + "/books").constData(), 0777);
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(CliTest, CreateThenInfoReportsTheInitialisedLedger) {
    CliRun c = cli({"create-db", path, "Household"});
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    CliRun i = cli({"info", path});
    ASSERT_EQ(i.code, 0) << i.err.toStdString();
    // info prints one "key: value" line each for the version, the name and the counts.
    EXPECT_TRUE(i.out.contains("version: 37\n")) << i.out.toStdString();
    EXPECT_TRUE(i.out.contains("name: Household\n")) << i.out.toStdString();
    EXPECT_TRUE(i.out.contains("accounts: 0\n"));
    EXPECT_TRUE(i.out.contains("postings: 0\n"));
    // A new ledger has no base currency; the hint goes to standard error, not standard output.
    EXPECT_TRUE(i.err.contains("Use main menu \"Currencies\" to enter a Base Currency"));
    // a second create on the same path is refused
    EXPECT_NE(cli({"create-db", path}).code, 0);
}

TEST_F(CliTest, FailuresExitNonZeroWithTheCoresMessage) {
    CliRun missing = cli({"info", dir.path() + "/nothing.fdb"});
    EXPECT_NE(missing.code, 0);
    EXPECT_TRUE(missing.err.contains("not found"));

    // Created without a password option; the next run passes a wrong one and still succeeds.
    ASSERT_EQ(cli({"create-db", path}).code, 0);
    // the embedded engine checks no password: a wrong one does not matter
    CliRun embedded = cli({"info", path, "--password", "not-the-password", "--yes"});
    EXPECT_EQ(embedded.code, 0) << embedded.err.toStdString();

    ASSERT_EQ(cli({"upgrade", path, "--yes"}).code, 0);
    {
        // a ledger from a newer program
        QProcess isql;
        isql.start("isql-fb", testing_support::isql_args(path));
        // pmid 1 holds the ledger version; 38 is one above the 37 that info reports for a new
        // ledger.
        isql.write("update param set pmint = 38 where pmid = 1; commit;\n");
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(30000));
    }
    CliRun newer = cli({"info", path});
    EXPECT_NE(newer.code, 0);
    // The refusal quotes both the ledger's version and the highest one this program accepts.
    EXPECT_TRUE(newer.err.contains("DB vn = 38; this old version of Mintor expects max 37")) << newer.err.toStdString();
}

TEST_F(CliTest, OldLedgerNeedsYesToConvert) {
    ASSERT_EQ(cli({"create-db", path}).code, 0);
    QProcess isql;
    isql.start("isql-fb", testing_support::isql_args(path));
    // Version 33 is older than 37; info without --yes must refuse to convert it.
    isql.write("update param set pmint = 33 where pmid = 1; commit;\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(30000));

    CliRun declined = cli({"info", path});
    EXPECT_NE(declined.code, 0);
    // upgrade with --yes converts, reports it on standard error, then prints the info lines
    // showing version 37.
    CliRun upgraded = cli({"upgrade", path, "--yes"});
    EXPECT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.err.contains("Database converted OK"));
    EXPECT_TRUE(upgraded.out.contains("version: 37"));
}

TEST_F(CliTest, PostingsPrintsTheListAsTheWindowShowsIt) {
    ASSERT_EQ(cli({"create-db", path}).code, 0);
    ASSERT_EQ(cli({"upgrade", path, "--yes"}).code, 0);
    QProcess isql;
    isql.start("isql-fb", testing_support::isql_args(path));
    // Current starts with bfdbal 10000 (100.00) and pays Shop 25.00 and then 10.00 on the same
    // day, one posting each.
    isql.write(
        "insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1);\n"
        "insert into account (id, name, ccy, type2, bfdbal, opendate, closedate) values (1, 'Current', 'GBP', 1, "
        "10000, 20200101, 99999999);\n"
        "insert into account (id, name, ccy, type2, bfdbal, opendate, closedate) values (2, 'Shop', 'GBP', 4, 0, 0, "
        "99999999);\n"
        "insert into txn (id, txndate, actualtxndate, amt, ccy, \"type\", narrative, accid1, accid2, cancelled) values "
        "(1, 20240201, 20240201, 2500, 'GBP', 'P', 'Bread', 1, 2, 0);\n"
        "insert into txn (id, txndate, actualtxndate, amt, ccy, \"type\", narrative, accid1, accid2, cancelled) values "
        "(2, 20240201, 20240201, 1000, 'GBP', 'P', 'Milk', 1, 2, 0);\n"
        "insert into pstg (txnid, objid, amt, contra, pstgdate, txntype, ccy, seq, dppstgdate, dprngbal) values "
        "(1, 1, -2500, 2, 20240201, 'P', 'GBP', 1, 1, 1);\n"
        "insert into pstg (txnid, objid, amt, contra, pstgdate, txntype, ccy, seq, dppstgdate, dprngbal) values "
        "(2, 1, -1000, 2, 20240201, 'P', 'GBP', 2, 1, 1);\n"
        "commit;\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(30000));

    // --tab separates the columns with tabs, so each field, empty ones included, can be matched
    // exactly.
    CliRun plain = cli({"postings", path, "1", "--when", "all", "--tab"});
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    QStringList lines = plain.out.split('\n', Qt::SkipEmptyParts);
    // Title, headings and two posting rows; the empty lines are skipped by the split.
    ASSERT_EQ(lines.size(), 4) << plain.out.toStdString();
    EXPECT_EQ(lines[0], "Current ( External Account )  GBP  2 items");
    EXPECT_EQ(lines[1], "Date\tTxn id\tInstance\tType\tChannel, Ref\tContra\t\tPstg amt (+)\tPstg amt (-)\t"
                        "Reconciled\tCtgy : Description");
    // -2500 minor units print as -25.00 in the "Pstg amt (-)" column; the "+" column stays empty.
    EXPECT_EQ(lines[2], "2024-02-01\t1\t\tPayt/Purch\t \tShop\t\t\t-25.00\t\tBread");

    CliRun running = cli({"postings", path, "1", "--when", "all", "--running", "--tab"});
    ASSERT_EQ(running.code, 0) << running.err.toStdString();
    lines = running.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << running.out.toStdString();
    EXPECT_TRUE(lines[1].contains("\tRunning bal\t"));
    // With --running a brought-forward row on the opening date leads: 10000 shows as +100.00, with
    // a balance of 100.00.
    EXPECT_EQ(lines[2], "2020-01-01\t\t\tB/FD\t\t\t\t+100.00\t\t100.00\t\tAccount opened");
    EXPECT_EQ(lines[3], "2024-02-01\t1\t\tPayt/Purch\t \tShop\t\t\t-25.00\t\t\tBread");
    // The second posting of the same day leaves its date empty, and the balance 100.00 - 25.00 -
    // 10.00 = 65.00 shows only on the day's last row.
    EXPECT_EQ(lines[4], "\t2\t\tPayt/Purch\t \tShop\t\t\t-10.00\t65.00\t\tMilk");
    EXPECT_TRUE(running.err.contains("running balances: 2 postings written, final balance 65.00"))
        << running.err.toStdString();

    // A missing account argument and an unknown --when value each give exit code 2.
    EXPECT_EQ(cli({"postings", path}).code, 2);
    EXPECT_EQ(cli({"postings", path, "1", "--when", "later"}).code, 2);
}

TEST_F(CliTest, AccountsPrintsAListWithItsStatusesSeekAndSearches) {
    ASSERT_EQ(cli({"create-db", path}).code, 0);
    ASSERT_EQ(cli({"upgrade", path, "--yes"}).code, 0);
    // Today as yyyyMMdd, so accounts last posted today count as recent whenever the test runs.
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    QProcess isql;
    isql.start("isql-fb", testing_support::isql_args(path));
    QString script =
        "insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1);\n"
        "insert into ccy (id, \"NAME\", base) values ('USD', 'Dollar', 0);\n";
    // id, name, currency, closedate, fav, last posting date (0: no movte row)
    const struct {
        int id;
        const char* name;
        const char* ccy;
        int closedate, fav;
        QString last;
    } accs[] = {{1, "Current", "GBP", 99999999, 0, today},   {2, "Old savings", "GBP", 99999999, 0, "20000101"},
                {3, "Dollar account", "USD", 99999999, 0, today}, {4, "Closed card", "GBP", 20200101, 0, "20190101"},
                {5, "New saver", "GBP", 99999999, 0, ""},        {6, "Wallet", "GBP", 99999999, 1, "20000101"}};
    for (const auto& a : accs) {
        // Every account is external (type2 1, btype 1); only account 2 gets a note, the one the
        // notes search finds later.
        script += QString("insert into account (id, name, ccy, type2, btype, bfdbal, opendate, closedate, fav, note) "
                          "values (%1, '%2', '%3', 1, 1, 0, 0, %4, %5, '%6');\n")
                      .arg(a.id)
                      .arg(a.name, a.ccy)
                      .arg(a.closedate)
                      .arg(a.fav)
                      .arg(a.id == 2 ? "rainy day money" : "");
        // An empty last date writes no movte row, and the list then shows the account as unused.
        if (!a.last.isEmpty())
            script += QString("insert into movte (objid, firstpstgdate, lastpstgdate) values (%1, 19990101, %2);\n")
                          .arg(a.id)
                          .arg(a.last);
    }
    isql.write((script + "commit;\n").toUtf8());
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(30000));

    // --filter all lists all five GBP accounts; Dollar account is left out because of its
    // currency.
    CliRun all = cli({"accounts", path, "--filter", "all", "--seek", "ol"});
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    QStringList lines = all.out.split('\n', Qt::SkipEmptyParts);
    // simplified() collapses the column padding to single spaces, so rows compare as plain words.
    for (QString& l : lines) l = l.simplified();
    EXPECT_EQ(lines.value(0), "Select EXTERNAL ACCOUNT in currency GBP [ALL] 5 items");
    // Sorted by name with a status word each: closed, unused, dormant, favorite; Current, posted
    // today, has none.
    EXPECT_EQ(lines.mid(2, 5), (QStringList{"Closed card closed", "Current", "New saver unused", "Old savings dormant",
                                             "Wallet favorite"}))
        << all.out.toStdString();
    // The seek ignores case: "ol" finds "Old savings".
    EXPECT_EQ(lines.value(7), "seek \"ol\": found \"Old savings\"");
    EXPECT_TRUE(all.err.contains("loaded 5 rows in ")) << all.err.toStdString();

    // the list opens on Recent; a seek that finds nothing there widens to Dormant
    CliRun recent = cli({"accounts", path, "--seek", "old"});
    ASSERT_EQ(recent.code, 0) << recent.err.toStdString();
    // Recent holds one item, Current; "old" is not there, so the seek moves on to the Dormant list
    // and finds Old savings.
    EXPECT_TRUE(recent.out.startsWith("Select EXTERNAL ACCOUNT in currency GBP  [Recent]  1 items\n"))
        << recent.out.toStdString();
    EXPECT_TRUE(recent.out.contains("widening seek: found \"Old savings\" [Dormant]")) << recent.out.toStdString();

    // The currency is given in lower case and shown as USD.
    CliRun usd = cli({"accounts", path, "--ccy", "usd", "--filter", "all"});
    EXPECT_TRUE(usd.out.startsWith("Select EXTERNAL ACCOUNT in currency USD  [ALL]  1 items\n")) << usd.out.toStdString();

    // find account: every currency, sorted into the tabs; the name/notes search reads notes too
    CliRun find = cli({"accounts", path, "--rows", "0", "--find", "a", "--contains", "--search", "rainy"});
    ASSERT_EQ(find.code, 0) << find.err.toStdString();
    lines = find.out.split('\n', Qt::SkipEmptyParts);
    for (QString& l : lines) l = l.simplified();
    // Names containing "a" in any currency, sorted into tabs: Current has no "a" and is absent;
    // "rainy" is found only in account 2's note, shown with its movte dates 1999-01-01 and
    // 2000-01-01.
    EXPECT_EQ(lines.mid(2), (QStringList{"Actives - 1", "Dollar account (USD)", "Dormants - 3",
                                         "New saver", "Old savings", "Wallet", "Closed - 1", "Closed card",
                                         "External Account search results \"rainy\" - 1 item",
                                         "Old savings 1999-01-01 2000-01-01"}))
        << find.out.toStdString();

    // An unknown type, an unknown filter and a missing path each give exit code 2.
    EXPECT_EQ(cli({"accounts", path, "--type", "8"}).code, 2);
    EXPECT_EQ(cli({"accounts", path, "--filter", "someday"}).code, 2);
    EXPECT_EQ(cli({"accounts"}).code, 2);
}

TEST_F(CliTest, BalancesSayFirstWhenARebalanceIsNeeded) {
    ASSERT_EQ(cli({"create-db", path}).code, 0);
    ASSERT_EQ(cli({"upgrade", path, "--yes"}).code, 0);
    const QString notice =
        "Rebalance needed: these are the figures of an earlier rebalance, possibly of another period";
    for (const bool needed : {true, false}) {
        SCOPED_TRACE(needed);
        // mintordb.ini beside the ledger holds the balance period and the RebalNeeded flag the
        // notice depends on.
        QFile ini(dir.path() + "/books/mintordb.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[main]\nBalFrom=20240101\nBalAt=20241231\nRebalNeeded=") + (needed ? "1" : "0") + "\n");
        ini.close();
        // Plain and --csv output must both follow the same rule.
        for (const QStringList& extra : {QStringList{}, QStringList{"--csv"}}) {
            CliRun b = cli(QStringList{"balances", path} + extra);
            ASSERT_EQ(b.code, 0) << b.err.toStdString();
            const QStringList lines = b.out.split('\n');
            // With the flag set the notice is the first line of standard output, before the
            // period; it never appears on standard error.
            if (needed) {
                ASSERT_GE(lines.size(), 2);
                EXPECT_EQ(lines[0], notice);
                EXPECT_EQ(lines[1], "period 2024-01-01 to 2024-12-31");
            } else {
                EXPECT_EQ(lines[0], "period 2024-01-01 to 2024-12-31");
                EXPECT_FALSE(b.out.contains("Rebalance needed"));
            }
            EXPECT_FALSE(b.err.contains("Rebalance needed"));
        }
    }
}

TEST_F(CliTest, AnalysisPrintsTheTopLevelOfEachMode) {
    ASSERT_EQ(cli({"create-db", path}).code, 0);
    ASSERT_EQ(cli({"upgrade", path, "--yes"}).code, 0);
    QProcess isql;
    isql.start("isql-fb", testing_support::isql_args(path));
    // Current pays Food 10.00 in December 2023 and 25.00 in February 2024.
    isql.write(
        "insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1);\n"
        "insert into account (id, name, ccy, type2, bfdbal, opendate, closedate, grpid, path) values (1, 'Current', "
        "'GBP', 1, 0, 20200101, 99999999, 0, ' ');\n"
        "insert into account (id, name, ccy, type2, bfdbal, opendate, closedate, grpid, path) values (2, 'Food', "
        "'GBP', 3, 0, 0, 99999999, 0, ' ');\n"
        "insert into txn (id, txndate, actualtxndate, amt, ccy, \"type\", narrative, accid1, accid2, cancelled) values "
        "(1, 20231215, 20231215, 1000, 'GBP', 'P', 'Tea', 1, 2, 0);\n"
        "insert into txn (id, txndate, actualtxndate, amt, ccy, \"type\", narrative, accid1, accid2, cancelled) values "
        "(2, 20240201, 20240201, 2500, 'GBP', 'P', 'Bread', 1, 2, 0);\n"
        "insert into pstg (txnid, objid, amt, contra, pstgdate, txntype, ccy, seq, dppstgdate, dprngbal) values "
        "(1, 2, 1000, 1, 20231215, 'P', 'GBP', 1, 1, 1);\n"
        "insert into pstg (txnid, objid, amt, contra, pstgdate, txntype, ccy, seq, dppstgdate, dprngbal) values "
        "(2, 2, 2500, 1, 20240201, 'P', 'GBP', 1, 1, 1);\n"
        "commit;\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(30000));

    // the cell of a row under a heading: figures are right-aligned with their headings
    auto cell = [](const QString& headings, const QString& row, const QString& key) {
        // A cell ends where its heading ends: if the row is shorter than that or has a space at
        // that column, the cell is empty, else it is the last word up to it; a row ending "+10.00"
        // under the end of "202312" gives "+10.00".
        const int end = headings.indexOf(key) + key.size();
        const QString upto = row.left(end);
        if (upto.size() < end || upto.endsWith(' ')) return QString();
        return upto.mid(upto.lastIndexOf(' ') + 1);
    };
    struct Case {
        const char* mode;
        QStringList keys;
        QStringList food;  // Food's cells under those keys
    };
    // Month on month: December holds 10.00, February 25.00, and the total is 35.00.
    const Case cases[] = {
        {"mom", {"202311", "202312", "202401", "202402", "202403", "TOTALS"}, {"", "+10.00", "", "+25.00", "", "+35.00"}},
        // the rolling year to each month: December's 10.00 is in every year up to 202411
        {"yom", {"202311", "202312", "202401", "202402", "202403"}, {"", "+10.00", "+10.00", "+35.00", "+35.00"}},
        {"yoy", {"202003", "202303", "202403"}, {"", "", "+35.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CliRun a = cli({"analysis", path, "--date", "2024-03-31", "--mode", c.mode});
        ASSERT_EQ(a.code, 0) << a.err.toStdString();
        EXPECT_TRUE(a.out.contains("build_analysis: done")) << a.out.toStdString();
        // 2 month rows and the 14 rolling years they fall in (202312 ... 202501)
        EXPECT_TRUE(a.out.contains("\nrows: 16\n")) << a.out.toStdString();
        EXPECT_TRUE(a.out.contains("\nInternal Account Analysis to 2024-03-31\n"));
        const QStringList lines = a.out.split('\n');
        // The heading line is found by its first two columns; Food must be the first row under it,
        // TOTALS the next.
        const int h = lines.indexOf(QRegularExpression("^Group/Account name  Group\\?  .*"));
        ASSERT_GE(h, 0) << a.out.toStdString();
        ASSERT_GT(lines.size(), h + 2);
        EXPECT_TRUE(lines[h + 1].startsWith("Food ")) << a.out.toStdString();
        EXPECT_TRUE(lines[h + 2].startsWith("TOTALS ")) << a.out.toStdString();
        for (int k = 0; k < c.keys.size(); ++k) {
            SCOPED_TRACE(c.keys[k].toStdString());
            ASSERT_TRUE(lines[h].contains(c.keys[k])) << lines[h].toStdString();
            EXPECT_EQ(cell(lines[h], lines[h + 1], c.keys[k]), c.food[k]);
            const QString total = cell(lines[h], lines[h + 2], c.keys[k]);
            // Food is the only account with postings, so the totals row repeats its figures and
            // shows 0.00 where Food's cell is empty.
            EXPECT_EQ(total, c.food[k].isEmpty() ? "0.00" : c.food[k]);
        }
    }
    // bad options are refused before the ledger is opened
    EXPECT_EQ(cli({"analysis", path, "--mode", "weekly"}).code, 2);
    // Month 13 is refused as an invalid date.
    EXPECT_EQ(cli({"analysis", path, "--date", "2024-13-01"}).code, 2);
    EXPECT_EQ(cli({"analysis"}).code, 2);
}

TEST_F(CliTest, SearchPrintsTheListAsTheWindowShowsIt) {
    ASSERT_EQ(cli({"create-db", path}).code, 0);
    ASSERT_EQ(cli({"upgrade", path, "--yes"}).code, 0);
    {
        QProcess isql;
        isql.start("isql-fb", testing_support::isql_args(path));
        isql.write("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1);\n"
                   "insert into account (id, name, ccy, type2) values (1, 'Bank', 'GBP', 1);\n"
                   "insert into account (id, name, ccy, type2) values (2, 'Shop', 'GBP', 4);\n"
                   "insert into account (id, name, ccy, type2) values (3, 'Food', 'GBP', 3);\n"
                   "insert into txn (id, txndate, amt, val, ccy, \"type\", ref, narrative, cancelled, accid1, accid2, "
                   "accid4, dpdate, chnum, batchnum, createdate) values "
                   "(1, 20240301, 1250, 1250, 'GBP', 'P', 'R1', 'Tesco', 0, 1, 2, 3, 1, 0, 0, 20240301);\n"
                   "insert into txn (id, txndate, amt, val, ccy, \"type\", ref, narrative, cancelled, accid1, accid2, "
                   "accid4, dpdate, chnum, batchnum, createdate) values "
                   "(2, 20240301, 700, 700, 'GBP', 'P', '', 'Bakery', 1, 1, 2, 3, 1, 0, 0, 20240301);\n"
                   "insert into txn (id, txndate, amt, val, ccy, \"type\", ref, narrative, cancelled, accid1, accid2, "
                   "accid4, dpdate, chnum, batchnum, createdate) values "
                   "(3, 20240310, 1250, 1250, 'GBP', 'P', '', 'TESCO', 0, 1, 2, 3, 1, 0, 0, 20240310);\n"
                   "commit;\n");
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(30000));
    }
    // 12.50 matches transactions 1 and 3 (1250 minor units each), not the 7.00 one.
    CliRun amount = cli({"search", path, "--amount", "12.50"});
    ASSERT_EQ(amount.code, 0) << amount.err.toStdString();
    QStringList lines = amount.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << amount.out.toStdString();
    EXPECT_EQ(lines[0], "Transaction search results  :  Amount = 12.50");
    EXPECT_TRUE(lines[1].startsWith("  Date        Txn id  Instance  Type"));
    EXPECT_TRUE(lines[2].startsWith("  2024-03-01       1            Payt/Purch  R1   Bank       Shop       Food")) << lines[2].toStdString();
    // "> " marks the current row, which is the last one listed.
    EXPECT_TRUE(lines[3].startsWith("> 2024-03-10       3")) << "the last row is the current one";
    // The total is 12.50 + 12.50 = 25.00.
    EXPECT_EQ(lines[4], "2 item(s),  value 25.00");
    EXPECT_TRUE(amount.err.contains("search: ")) << "with its time";

    // the journal: each date once, standing on the journal date; the flags are kept
    CliRun journal = cli({"search", path, "--journal", "2024-03-05", "--csv"});
    ASSERT_EQ(journal.code, 0) << journal.err.toStdString();
    lines = journal.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[2], "\"2024-03-01\",\"1\",\"\",\"Payt/Purch\",\"R1\",\"Bank\",\"Shop\",\"Food\",\"\",\"12.50\",\"GBP\",\"Tesco\"");
    // Transaction 2 shares transaction 1's date, so its date cell is empty, and its narrative is
    // prefixed with "Cancelled - ".
    EXPECT_TRUE(lines[3].startsWith("\"\",\"2\",")) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].endsWith("\"Cancelled - Bakery\""));
    // The total is 12.50 + 7.00 + 12.50 = 32.00; the cancelled transaction is counted.
    EXPECT_EQ(lines[5], "3 item(s),  value 32.00");

    CliRun range = cli({"search", path, "--id-range", "2", "3", "--quiet"});
    ASSERT_EQ(range.code, 0) << range.err.toStdString();
    // Ids 2 and 3 give 7.00 + 12.50 = 19.50; with --quiet only the title and the totals line are
    // printed.
    EXPECT_EQ(range.out, "Transaction search results  :  Transaction id range 2 - 3\n2 item(s),  value 19.50\n");

    EXPECT_EQ(cli({"search", path}).code, 2) << "a criterion is needed";
    EXPECT_EQ(cli({"search", path, "--amount", "1", "--text", "x"}).code, 2) << "one criterion";
    CliRun bad = cli({"search", path, "--journal", "2024-02-32"});
    // An impossible date fails with exit code 1 and names the date, unlike the option errors
    // above, which give 2.
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains("Invalid date \"2024-02-32\""));
}

}  // namespace
