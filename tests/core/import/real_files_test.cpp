// The statement import on real files written by other projects (the folder named by
// MINTOR_REAL_STATEMENTS_DIR; skipped when it is absent): the whole corpus, each file imported
// or refused as expected, a second import adding nothing and the healthcheck clean; then, one
// by one, the files that showed a fault, with the written dates, signs, amounts and payees
// checked against the file.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "core/import/csv_mapping_store.h"
#include "core/import/import_run.h"
#include "core/import/ofx_reader.h"
#include "core/import/statement_file.h"
#include "core/import/text_file.h"
#include "core/store/accounts.h"
#include "core/store/notes.h"
#include "core/upkeep/healthcheck.h"
#include "support/posting_fixture.h"

using namespace mintor;

namespace posting_testing {

namespace {

// If this folder does not exist, SetUp skips every test of the fixture.
const QString kReal = QStringLiteral(MINTOR_REAL_STATEMENTS_DIR);

QString real(const QString& rel) { return kReal + QLatin1Char('/') + rel; }

// read is true once a statement has been read and chosen. refusal holds the words of whichever
// step stopped: reading, choosing, preparing or committing. st and pv are kept so tests can
// inspect the lines.
struct ImportRun {
    bool read = false;
    QString refusal;  // why the file was refused (empty when it was imported)
    ImportOutcome out;
    Statement st;
    ImportPreview pv;
};

// statement counts from 1, with 0 leaving the choice to the file. dates is an order name such as
// "mdy" or "dmy". mapping is CSV mapping text. created is -1 for a file that must be refused.
struct Want {
    const char* file;
    const char* ccy;
    int statement;        // 0: the file's own choice
    const char* dates;    // "" auto
    const char* mapping;  // "" none
    int created;          // transactions written (-1: refused)
    const char* refusal;  // words of the refusal
};

// Every file of the folder, as a bookkeeper would bring it (the options the words of a
// refusal ask for), and what becomes of it.
const Want kCorpus[] = {
    {"beangulp/2013-12-03.bofa.ofx", "USD", 0, "", "", 27, ""},
    {"beangulp/UTrade20160215.csv", "USD", 0, "", "", 12, ""},
    {"beangulp/example.csv", "USD", 0, "", "", 4, ""},  // two lines of 0.00 skipped, the footer passed over
    {"beangulp/example.qfx", "USD", 0, "", "", -1, "investment account's statement"},
    {"beangulp/statement.csv", "USD", 0, "", "", 6, ""},
    {"csv2ofx/capitalone.csv", "USD", 0, "", "", 2, ""},
    {"csv2ofx/creditunion.csv", "USD", 0, "", "", 8, ""},
    {"csv2ofx/default.csv", "USD", 1, "", "", 6, ""},
    {"csv2ofx/default.ofx", "USD", 2, "", "", 6, ""},
    {"csv2ofx/default.qif", "USD", 2, "", "", 6, ""},
    {"csv2ofx/gls.csv", "EUR", 0, "", "", 1, ""},
    {"csv2ofx/ingesp.csv", "EUR", 0, "", "", 10, ""},
    {"csv2ofx/investment_example.qif", "GBP", 0, "", "", -1, "investment account's statement"},
    {"csv2ofx/mint.csv", "USD", 2, "", "", 3, ""},
    {"csv2ofx/mint.qif", "USD", 1, "", "", 3, ""},
    {"csv2ofx/n26-fr.csv", "EUR", 0, "", "", 2, ""},
    {"csv2ofx/outbank.csv", "EUR", 0, "", "", 4, ""},
    {"csv2ofx/payoneer.csv", "USD", 0, "mdy", "", 2, ""},
    {"csv2ofx/pcmastercard.csv", "CAD", 0, "", "negate=1", 2, ""},
    {"csv2ofx/pcmastercard.ofx", "CAD", 0, "", "", 2, ""},
    {"csv2ofx/schwab-checking-msmoney.ofx", "USD", 0, "", "", 4, ""},
    {"csv2ofx/schwab-checking.csv", "USD", 0, "", "", 4, ""},
    {"csv2ofx/transfer_example.ofx", "USD", 0, "", "", -1, "no bank or credit-card statement"},
    {"csv2ofx/ubs-ch-fr.qif", "CHF", 0, "", "", 3, ""},
    {"csv2ofx/ubs-ch-fr_trimmed.csv", "CHF", 0, "", "", 3, ""},
    {"gnucash/Money95bank_fr.qif", "EUR", 0, "", "", 142, ""},
    {"gnucash/canada.qif", "GBP", 2, "", "", 2, ""},
    {"gnucash/cbb-export.qif", "GBP", 0, "", "", 9, ""},
    {"gnucash/inconsistent-per-record-formats.qif", "GBP", 0, "", "", 2, ""},
    {"gnucash/iso-multi-day31-first.qif", "GBP", 0, "", "", 4, ""},
    {"gnucash/ms-money.qif", "GBP", 0, "", "", 345, ""},  // the 'Void' line of 0.00 skipped
    {"gnucash/swipe.qif", "GBP", 0, "", "", -1, "investment account's statement"},
    {"gnucash/test-1-bank-txn.qif", "GBP", 0, "", "", 1, ""},
    {"gnucash/web.qif", "GBP", 0, "", "", -1, "line 2: impossible date \"03/25/099Share Withdrawal\""},
    {"gnucash/ydm-day13.qif", "GBP", 0, "", "", -1, "line 2: impossible date \"2024/13/01\""},
    {"gnucash/ymd-apostrophe.qif", "GBP", 0, "", "", 1, ""},
    {"gnucash/ymd-dot.qif", "GBP", 0, "", "", 1, ""},
    {"hledger/examples-csv/csb43.csv", "EUR", 0, "", "", 2, ""},
    {"hledger/examples-csv/monefy.csv", "USD", 1, "dmy", "", 4, ""},
    {"hledger/examples-csv/paypal-custom.csv", "USD", 0, "", "", 7, ""},
    {"hledger/examples-csv/sample.csv", "GBP", 0, "", "", -1, "the date and amount columns cannot be worked out"},
    {"hledger/examples-csv/sample.ssv", "GBP", 0, "", "", -1, "the date and amount columns cannot be worked out"},
    {"hledger/examples-csv/sample.tsv", "GBP", 0, "", "", -1, "the date and amount columns cannot be worked out"},
    {"hledger/examples/sample.csv", "GBP", 0, "", "", 3, ""},
    {"hledger/examples/sample.fr.cp1252.csv", "GBP", 0, "", "", 3, ""},
    {"hledger/examples/sample.fr.iso88591.csv", "GBP", 0, "", "", 3, ""},
    {"hledger/examples/sample.fr.utf8.csv", "GBP", 0, "", "", 3, ""},
    {"hledger/test/a.csv", "GBP", 0, "", "", 1, ""},
    {"hledger/test/t.iso8859-1.csv", "GBP", 0, "", "", 1, ""},
    {"kmymoney/SampleBankAccount.csv", "GBP", 0, "", "", 4, ""},
    {"kmymoney/bug-337405.qif", "GBP", 0, "", "", 1, ""},
    {"libofx/downcast.ofx", "GBP", 0, "", "", -1, "no transactions and no closing balance"},
    {"libofx/example-listing1.xml", "CAD", 0, "", "", 2, ""},
    {"libofx/example-listing2.xml", "CAD", 0, "", "", 2, ""},
    {"libofx/heap-buffer-overflow-1.ofx", "GBP", 0, "", "", -1, "no transactions and no closing balance"},
    {"libofx/null-ptr-deref-1.ofx", "GBP", 0, "", "", -1, "it is truncated"},
    {"libofx/ofx-2.1.1-sect-13.12.ofx", "USD", 0, "", "", -1, "investment account's statement"},
    {"libofx/ofx-2.1.1-sect-16.5.3.2.ofx", "USD", 2, "", "", 2, ""},
    {"libofx/ofx-2.1.1-sect-16.5.4.2.ofx", "USD", 1, "", "", 1, ""},
    {"libofx/ofx-2.1.1-sect-8.5.5.ofx", "GBP", 0, "", "", -1, "no bank or credit-card statement"},
    {"libofx/ofx_spec160_stmtrs_example.sgml", "USD", 0, "", "", 2, ""},
    {"libofx/ofx_spec201_stmtrs_example.xml", "USD", 0, "", "", 2, ""},
    {"libofx/use-after-free.ofx", "GBP", 0, "", "", -1, "not an OFX file"},
    {"ofxparse/anzcc.ofx", "AUD", 0, "", "", 1, ""},
    {"ofxparse/bank_medium.ofx", "CAD", 0, "", "", 3, ""},
    {"ofxparse/chase_cc.qfx", "USD", 0, "", "", 1, ""},
    {"ofxparse/checking.ofx", "USD", 0, "", "", 3, ""},
    {"ofxparse/date_missing.ofx", "USD", 0, "", "", -1, "line 33: transaction without a date (DTPOSTED)"},
    {"ofxparse/decimal_error.ofx", "CAD", 0, "", "", -1, "impossible date \"201120000000\""},
    {"ofxparse/empty_balance.ofx", "CAD", 0, "", "", 1, ""},
    {"ofxparse/error_message.ofx", "GBP", 0, "", "", -1, "the bank's reply is an error (code 2000: General Server Error)"},
    {"ofxparse/fidelity-savings.ofx", "USD", 0, "", "", -1, "investment account's statement"},
    {"ofxparse/investment_medium.ofx", "CAD", 0, "", "", -1, "investment account's statement"},
    {"ofxparse/multiple_accounts.ofx", "USD", 1, "", "", 0, ""},
    {"ofxparse/ofx-v102-empty-tags.ofx", "AUD", 0, "", "", 1, ""},
    {"ofxparse/suncorp.ofx", "AUD", 0, "", "", 1, ""},
    {"ofxparse/vanguard.ofx", "USD", 0, "", "", -1, "investment account's statement"},
    {"ofxtools/br_nubank_cc.ofx", "BRL", 0, "", "", 6, ""},
    {"ofxtools/invstmtrs.ofx", "USD", 0, "", "", -1, "investment account's statement"},
    {"ofxtools/stmtrs.ofx", "USD", 0, "", "", 2, ""},
    {"ofxtools/stmtrs_euro.ofx", "USD", 0, "", "", 2, ""},
};

}  // namespace

class RealFiles : public PostingTest {
protected:
    void SetUp() override {
        // Skipping before PostingTest::SetUp means no ledger is built when the folder is absent.
        if (!QFileInfo(kReal).isDir())
            GTEST_SKIP() << "the folder of real statements " << kReal.toStdString()
                         << " is absent: the tests on real files are skipped";
        PostingTest::SetUp();
        // Each currency is written as an upsert matched on id, so a currency the fixture already
        // has remains one row.
        for (const char* c : {"EUR", "CAD", "AUD", "BRL", "CHF"})
            sql(QStringLiteral("update or insert into ccy (id, name, base) values ('%1', '%1', 0) matching (id)").arg(c));
        // A single rate of 1.5 dated 1900-01-01 per currency lies before every statement's dates,
        // so with use_closest_rate set, each line has a rate to take.
        for (const char* c : {"USD", "EUR", "CAD", "AUD", "BRL", "CHF"})
            sql(QStringLiteral("insert into rate (ccycode, rdate, rate) values ('%1', 19000101, 1.5)").arg(c));
        core().settings.default_ctgy_id = food;
        host.set_default_answer(true);  // the input form's questions answered as --yes does
    }

    int new_account(const QString& ccy, const QString& name = QString()) {
        // Unnamed accounts are numbered "Acc 1", "Acc 2" and so on, which keeps names unique
        // within a test.
        return add_acc(kTypeExternal, name.isEmpty() ? QStringLiteral("Acc %1").arg(++accounts_) : name, ccy);
    }

    // Reads the file, chooses its statement and imports it unattended into the account.
    ImportRun import(const QString& rel, int accid, int statement = 0, const QString& dates = QString(),
               const QString& mapping = QString(), bool commit = true) {
        ImportRun r;
        StatementReadOptions opts;
        opts.statement = statement;
        // The order name is turned into the date order that the readers use.
        if (!dates.isEmpty()) date_order_from_name(dates, opts.date_order);
        // A mapping given by the caller takes the place of the one remembered for the account;
        // without one, the remembered mapping, if any, is loaded.
        if (!mapping.isEmpty()) opts.csv = CsvMapping::from_text(mapping);
        else load_csv_mapping(core(), accid, opts.csv);
        // A mapping that leaves the date order at Auto inherits the general option, so "dmy"
        // reaches CSV files too.
        if (opts.csv.date_order == DateOrder::Auto) opts.csv.date_order = opts.date_order;
        Tacc acc;
        // The account's details are handed to the chooser, so an account number kept there can
        // select one statement out of several.
        if (read_acc(core(), accid, acc)) opts.account_details = acc.desig + QLatin1Char(' ') + read_note(core());
        StatementSet set;
        ReadError err;
        // Choosing runs only after a successful read, and either step writes its words into err.
        if (!read_statement_set(real(rel), opts, set, err) || !choose_statement(set, opts, r.st, err)) {
            r.refusal = err.text();
            return r;
        }
        r.read = true;
        QString error;
        if (!prepare_import(core(), accid, r.st, r.pv, error)) {
            r.refusal = error;
            return r;
        }
        // Dates without a rate of their own use the closest rate, which here is the 1900 rate set
        // up in SetUp.
        r.pv.use_closest_rate = true;
        apply_unattended_defaults(core(), r.pv);
        // With commit false the run stops at the preview, for tests that look at statuses or
        // closing balances.
        if (!commit) return r;
        const ImportResult res = commit_import(core(), r.pv, r.out);
        // Any result other than Done is recorded as "commit: " followed by the enum's number. A
        // CSV mapping is saved only after a successful import, so the next import into the account
        // loads it.
        if (res != ImportResult::Done) r.refusal = QStringLiteral("commit: %1").arg(int(res));
        else if (opts.format == StatementFormat::Csv) save_csv_mapping(core(), accid, opts.csv);
        return r;
    }

    TTxn read(int id) {
        TTxn t;
        EXPECT_TRUE(read_txn(core(), id, t));
        return t;
    }

    struct LineWant {
        Date date;
        qint64 amount;  // seen from the account
        const char* payee;
    };
    // The written transactions against the lines, in order.
    void expect_written(const ImportRun& r, int accid, std::initializer_list<LineWant> want) {
        ASSERT_EQ(r.out.txnids.size(), want.size()) << r.refusal.toStdString();
        size_t i = 0;
        for (const LineWant& w : want) {
            const TTxn t = read(r.out.txnids[i++]);
            EXPECT_EQ(t.txndate, w.date) << "line " << i;
            EXPECT_EQ(pstg(t.id, accid).amt, w.amount) << "line " << i;
            // The account's posting is dated as the line, not only the transaction.
            EXPECT_EQ(pstg(t.id, accid).pstgdate, w.date) << "line " << i;
            EXPECT_EQ(acc(t.accid2).name, QString::fromUtf8(w.payee)) << "line " << i;
        }
    }

    int accounts_ = 0;
};

TEST_F(RealFiles, EveryFileImportsOrIsRefusedAsExpectedAndAgainAddsNothing) {
    // every file of the folder is in the table
    QStringList files;
    QDirIterator it(kReal, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = QDir(kReal).relativeFilePath(it.next());
        // SOURCES.md is left out because it is not a statement.
        if (f != QLatin1String("SOURCES.md")) files << f;
    }
    QStringList listed;
    for (const Want& w : kCorpus) listed << QString::fromUtf8(w.file);
    files.sort();
    listed.sort();
    // Both lists are sorted before they are compared, so a file missing from the table and a table
    // row without its file both fail here.
    EXPECT_EQ(files, listed) << "a file of the folder without its line in the table, or the reverse";

    for (const Want& w : kCorpus) {
        SCOPED_TRACE(w.file);
        // Each file gets a fresh account, so a duplicate can only come from the same file imported
        // again.
        const int accid = new_account(QString::fromUtf8(w.ccy));
        const qint64 txns_before = txns(), pstgs_before = pstgs();
        const ImportRun r = import(QString::fromUtf8(w.file), accid, w.statement, QString::fromUtf8(w.dates),
                             QString::fromUtf8(w.mapping));
        // A refused file must name the expected words and write neither transactions nor postings.
        if (w.created < 0) {
            EXPECT_TRUE(r.refusal.contains(QString::fromUtf8(w.refusal))) << r.refusal.toStdString();
            EXPECT_EQ(txns(), txns_before) << "a refusal writes nothing";
            EXPECT_EQ(pstgs(), pstgs_before);
            continue;
        }
        ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
        EXPECT_EQ(r.out.created, w.created);
        EXPECT_EQ(txns(), txns_before + w.created);
        // every line is the file's: each transaction's account posting carries the line's amount and date
        size_t k = 0;
        for (const ImportLine& l : r.pv.lines) {
            if (!l.take) continue;
            ASSERT_LT(k, r.out.txnids.size());
            const TPstg p = pstg(r.out.txnids[k++], accid);
            EXPECT_EQ(p.amt, l.st.amount) << "line " << l.st.line_no;
            EXPECT_EQ(p.pstgdate, l.st.date) << "line " << l.st.line_no;
        }
        // the same file again adds nothing
        const qint64 accounts = sql_int("select count(*) from account");
        // For a CSV file the mapping saved by the first import is loaded here unless the table
        // gives one.
        const ImportRun again = import(QString::fromUtf8(w.file), accid, w.statement, QString::fromUtf8(w.dates),
                                 QString::fromUtf8(w.mapping));
        ASSERT_TRUE(again.refusal.isEmpty()) << again.refusal.toStdString();
        EXPECT_EQ(again.out.created, 0);
        EXPECT_EQ(txns(), txns_before + w.created);
        EXPECT_EQ(sql_int("select count(*) from account"), accounts);
    }
    EXPECT_TRUE(testing_support::ledger_invariants_hold(core()));
    // After the whole corpus and the repeated imports, the full healthcheck must find nothing to
    // report or repair.
    HealthRun h;
    h.full_scan = true;
    h.confirmed = true;
    const HealthResult hr = healthcheck(core(), h);
    EXPECT_EQ(hr, HealthResult::Clean) << h.log.lines().join("\n").toStdString();
}

// Accented payees near 40 characters: cut to the columns' 40 bytes at a whole character.
TEST_F(RealFiles, AccentedPayeesAreCutToTheColumnsBytesNotRefused) {
    const int chf = new_account("CHF");
    const ImportRun r = import("csv2ofx/ubs-ch-fr.qif", chf);
    ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    expect_written(r, chf,
                   {{{2019, 3, 31}, -1000, "Solde prix prestations"},
                    {{2019, 2, 28}, 24000, "ASSOCIATION FOO-BAR"},
                    {{2019, 4, 27}, -20000, "Quuz-baz SàrL, CH - 1203 GENEVE, E-Bank"}});
    const TTxn t = read(r.out.txnids[2]);
    EXPECT_LE(t.narrative.toUtf8().size(), 40);
    EXPECT_TRUE(t.narrative.startsWith(QStringLiteral("Quuz-baz SàrL"))) << t.narrative.toStdString();

    const int eur = new_account("EUR");
    const ImportRun ing = import("csv2ofx/ingesp.csv", eur);
    ASSERT_TRUE(ing.refusal.isEmpty()) << ing.refusal.toStdString();
    EXPECT_EQ(ing.out.created, 10);
    EXPECT_EQ(sql_int("select count(*) from txn where narrative starting with 'Devolución Tarjeta AMZN'"), 1);
}

// A remembered mapping is used only on a file of its layout.
TEST_F(RealFiles, TheRememberedMappingIsNotUsedOnAnotherLayout) {
    const int usd = new_account("USD");
    // This import leaves schwab-checking's 8-column mapping remembered for the account.
    ASSERT_TRUE(import("csv2ofx/schwab-checking.csv", usd).refusal.isEmpty());
    CsvMapping remembered;
    ASSERT_TRUE(load_csv_mapping(core(), usd, remembered));
    QStringList lines;
    ReadError err;
    ASSERT_TRUE(read_text_lines(real("csv2ofx/capitalone.csv"), lines, err));
    QString why;
    EXPECT_FALSE(csv_mapping_fits(lines, remembered, why));
    // capitalone has 7 columns, so the remembered mapping is not used on it and the words say why.
    EXPECT_EQ(why, QStringLiteral("it was made on a file of 8 columns, this one has 7"));
    ASSERT_TRUE(read_text_lines(real("csv2ofx/schwab-checking.csv"), lines, err));
    EXPECT_TRUE(csv_mapping_fits(lines, remembered, why));
    // worked out afresh, capitalone's payees are its descriptions, not its categories
    const ImportRun r = import("csv2ofx/capitalone.csv", usd, 0, QString(), QStringLiteral("sep=,"));
    ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    expect_written(r, usd, {{{2015, 12, 31}, -100000, "Airplanes R Us"}, {{2015, 12, 31}, 100000, "CAPITAL ONE AUTOPAY PYMT"}});
}

// A file of several accounts' statements: one chosen, never mixed; its own closing balance.
TEST_F(RealFiles, SeveralStatementsAreChosenNeverMixed) {
    const int usd = new_account("USD");
    ImportRun r = import("libofx/ofx-2.1.1-sect-16.5.3.2.ofx", usd);
    // With two statements and no choice, the import is refused with a list of both, and nothing is
    // written.
    EXPECT_TRUE(r.refusal.contains("the file holds 2 statements (statement 1: account 123456 (USD, bank, 1 "
                                   "line(s)); statement 2: account 123412341234 (USD, credit card, 2 line(s)))"))
        << r.refusal.toStdString();
    EXPECT_EQ(txns(), 0);
    // the account number kept in the account's details chooses
    Tacc card;
    ASSERT_TRUE(read_acc(core(), usd, card));
    // With this number kept in the account's details, the chooser picks the credit-card statement
    // of account 123412341234.
    card.desig = "1234 1234 1234";
    ASSERT_TRUE(save_acc(core(), card));
    r = import("libofx/ofx-2.1.1-sect-16.5.3.2.ofx", usd);
    ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    EXPECT_EQ(r.st.kind, QStringLiteral("credit card"));
    EXPECT_EQ(r.out.created, 2);
    EXPECT_TRUE(r.st.has_closing);
    // The closing balance comes from the chosen statement, not from the other one in the file.
    EXPECT_EQ(r.st.closing_balance, -56200) << "the card statement's own balance";
    EXPECT_EQ(sql_int("select count(*) from pstg where objid = " + QString::number(usd)), 2);

    for (const char* f : {"csv2ofx/default.ofx", "csv2ofx/default.qif", "ofxparse/multiple_accounts.ofx"}) {
        SCOPED_TRACE(f);
        const ImportRun m = import(f, new_account("USD"));
        EXPECT_TRUE(m.refusal.contains("the file holds 2 statements")) << m.refusal.toStdString();
        EXPECT_TRUE(m.refusal.contains("--statement N")) << m.refusal.toStdString();
    }
    const int other = new_account("USD");
    // Statement 2 is chosen by number, the same choice as --statement 2.
    const ImportRun second = import("ofxparse/multiple_accounts.ofx", other, 2);
    ASSERT_TRUE(second.refusal.isEmpty()) << second.refusal.toStdString();
    EXPECT_EQ(second.st.account_id, QStringLiteral("9200"));
}

// Signs: a debit/credit column, and a card export turned round.
TEST_F(RealFiles, SignsFromADebitCreditColumnAndTurnedRound) {
    const int usd = new_account("USD");
    // mint.csv's debit/credit column gives the signs, so "Transfer from Savings" is written as
    // money out.
    const ImportRun mint = import("csv2ofx/mint.csv", usd, 2);
    ASSERT_TRUE(mint.refusal.isEmpty()) << mint.refusal.toStdString();
    expect_written(mint, usd,
                   {{{2015, 6, 12}, -150000, "Transfer from Savings"},
                    {{2015, 6, 13}, 200000, "Transfer to Savings"},
                    {{2015, 6, 14}, -250000, "Transfer from Savings"}});
    const int cad = new_account("CAD");
    // "negate=1" turns the card export's signs round, so its purchases are written as money out.
    const ImportRun pc = import("csv2ofx/pcmastercard.csv", cad, 0, QString(), QStringLiteral("negate=1"));
    ASSERT_TRUE(pc.refusal.isEmpty()) << pc.refusal.toStdString();
    expect_written(pc, cad, {{{2019, 1, 10}, -3633, "Mobil"}, {{2018, 12, 15}, -1398, "APL*ITUNES.COM/BILL"}});
}

// Dates: the transaction's own column, the bank's written day, no date and 31 February refused.
TEST_F(RealFiles, DatesAsTheBankWroteThemOrRefused) {
    const int eur = new_account("EUR");
    const ImportRun csb = import("hledger/examples-csv/csb43.csv", eur);
    ASSERT_TRUE(csb.refusal.isEmpty()) << csb.refusal.toStdString();
    expect_written(csb, eur, {{{2019, 11, 2}, 150000, "MY_INCOME_LINE"}, {{2019, 11, 10}, -50000, "MY_EXPENSE_LINE"}});

    // an evening posting west of Greenwich stays on the bank's day
    QFile f(real("ofxtools/stmtrs.ofx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // at points just past the 10 characters of "<DTPOSTED>", and end is the next '<', so only the
    // first transaction's date text is replaced.
    const qsizetype at = bytes.indexOf("<DTPOSTED>") + 10;
    const qsizetype end = bytes.indexOf('<', at);
    // 22:30 at -8 hours would be 06:30 UTC on 25 August, yet the date read is the bank's 24th.
    bytes.replace(at, end - at, "20050824223000.000[-8:PST]");
    StatementSet set;
    ReadError err;
    ASSERT_TRUE(read_ofx_bytes(bytes, set, err)) << err.text().toStdString();
    EXPECT_EQ(set.statements[0].lines[0].date, (Date{2005, 8, 24}));

    const ImportRun missing = import("ofxparse/date_missing.ofx", new_account("USD"));
    EXPECT_EQ(missing.refusal, QStringLiteral("line 33: transaction without a date (DTPOSTED)"));
    // a 31 February, as date_missing.ofx has it
    bytes.replace(at, 26, "20120231");
    ASSERT_FALSE(read_ofx_bytes(bytes, set, err));
    EXPECT_TRUE(err.message.contains("impossible date \"20120231\"")) << err.text().toStdString();
}

// An empty closing balance is no balance: nothing to reconcile at 0.00 on 1970-01-01.
TEST_F(RealFiles, AnEmptyClosingBalanceIsNone) {
    for (const char* file : {"ofxparse/empty_balance.ofx", "ofxparse/ofx-v102-empty-tags.ofx"}) {
        SCOPED_TRACE(file);
        const ImportRun r = import(file, new_account(QString::fromLatin1(QByteArray(file).contains("empty_balance") ? "CAD" : "AUD")),
                             0, QString(), QString(), false);
        ASSERT_TRUE(r.read) << r.refusal.toStdString();
        EXPECT_FALSE(r.st.has_closing);
        // reconcile_statement gives -1 even though the callback would return 1, so without a
        // closing balance the callback's result is not what comes back.
        EXPECT_EQ(reconcile_statement(core(), bank, r.st, [](Core&, int, Date, qint64) { return 1; }), -1);
    }
}

// A bank id makes a duplicate only with the same amount near the same date.
TEST_F(RealFiles, ABankIdAloneMakesNoDuplicate) {
    const int usd = new_account("USD");
    // stmtrs.ofx writes its two lines, and their bank ids are now known to the account.
    ASSERT_EQ(import("ofxtools/stmtrs.ofx", usd).out.created, 2);
    const ImportRun older = import("libofx/ofx_spec201_stmtrs_example.xml", usd);
    ASSERT_TRUE(older.refusal.isEmpty()) << older.refusal.toStdString();
    // The second file's lines share those bank ids but not their dates, so both are written as new
    // transactions.
    EXPECT_EQ(older.out.created, 2) << "the 1999 lines share bank ids with the 2005 ones, nothing else";
    // two lines sharing an all-zero bank id: two transactions, each its own duplicate the second time
    const int cad = new_account("CAD");
    const ImportRun first = import("libofx/example-listing1.xml", cad);
    ASSERT_EQ(first.out.created, 2);
    const ImportRun again = import("libofx/example-listing1.xml", cad, 0, QString(), QString(), false);
    ASSERT_EQ(again.pv.lines.size(), 2u);
    EXPECT_EQ(again.pv.lines[0].match.status, LineStatus::Duplicate);
    EXPECT_EQ(again.pv.lines[1].match.status, LineStatus::Duplicate);
    // Each line of the repeated file is matched to a different transaction written by the first
    // import.
    EXPECT_NE(again.pv.lines[0].match.txnid, again.pv.lines[1].match.txnid);
}

// Splits import their total, a zero line is skipped, a whole Quicken export gives its bank
// accounts, a CSV preamble and footer are passed over.
TEST_F(RealFiles, OneUnsupportedElementNoLongerRefusesTheStatement) {
    const int eur = new_account("EUR");
    const ImportRun money = import("gnucash/Money95bank_fr.qif", eur);
    ASSERT_TRUE(money.refusal.isEmpty()) << money.refusal.toStdString();
    // The opening balance is reported as a notice rather than imported or refused.
    EXPECT_EQ(money.st.notices, QStringList{"line 2: opening balance 5,762.36 passed over (not a transaction)"});
    // the split of line 16: T-500.00 over three parts
    EXPECT_EQ(pstg(money.out.txnids[1], eur).amt, -50000);
    EXPECT_EQ(acc(read(money.out.txnids[1]).accid2).name, QStringLiteral("Cash"));

    const ImportRun ms = import("gnucash/ms-money.qif", new_account("GBP"));
    ASSERT_TRUE(ms.refusal.isEmpty()) << ms.refusal.toStdString();
    int zero = 0;
    for (const ImportLine& l : ms.pv.lines) zero += l.zero ? 1 : 0;
    // Exactly one line of 0.00 is flagged as zero, and the commit counts it as skipped.
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(ms.out.skipped, 1);

    const int gbp = new_account("GBP");
    // canada.qif holds more than one account; statement 2 is taken, and it is named by its QIF
    // account name.
    const ImportRun canada = import("gnucash/canada.qif", gbp, 2);
    ASSERT_TRUE(canada.refusal.isEmpty()) << canada.refusal.toStdString();
    EXPECT_EQ(canada.st.account_id, QStringLiteral("Dave's Checking"));
    expect_written(canada, gbp, {{{2000, 7, 1}, 100000, "Gnumatic, Inc."}, {{2000, 8, 31}, 66221, "Transfer Money"}});

    // "header=4" gives the header row, which lets the import pass over kmymoney's preamble.
    const ImportRun kmy = import("kmymoney/SampleBankAccount.csv", new_account("GBP"), 0, QString(), QStringLiteral("header=4"));
    ASSERT_TRUE(kmy.refusal.isEmpty()) << kmy.refusal.toStdString();
    EXPECT_EQ(kmy.out.created, 4);
    EXPECT_EQ(kmy.pv.lines.front().st.date, (Date{2009, 11, 4}));
    EXPECT_EQ(kmy.pv.lines.front().st.amount, -1875);

    const ImportRun bean = import("beangulp/example.csv", new_account("USD"));
    ASSERT_TRUE(bean.refusal.isEmpty()) << bean.refusal.toStdString();
    // The footer line after the last transaction is reported as a notice instead of being read as
    // a line.
    EXPECT_EQ(bean.st.notices, QStringList{"line 8: passed over (no date after the last transaction)"});
}

// CSV detection: French, German and Swiss layouts, and words that say which columns were found.
TEST_F(RealFiles, CsvLayoutsAreWorkedOutOrTheWordsSayHow) {
    for (const char* f : {"hledger/examples/sample.fr.utf8.csv", "hledger/examples/sample.fr.cp1252.csv"}) {
        SCOPED_TRACE(f);
        const int gbp = new_account("GBP");
        const ImportRun r = import(f, gbp);
        ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
        ASSERT_EQ(r.pv.lines.size(), 3u);
        EXPECT_EQ(r.pv.lines[0].st.amount, 5000);
        EXPECT_EQ(r.pv.lines[1].st.amount, -1000);
        // The same text must come out of both the UTF-8 and the Windows-1252 file, € and —
        // included.
        EXPECT_EQ(r.pv.lines[2].st.payee, QString::fromUtf8("CAFÉ — €20 REÇU")) << "Windows-1252 keeps € and —";
    }
    const ImportRun gls = import("csv2ofx/gls.csv", new_account("EUR"));
    ASSERT_TRUE(gls.refusal.isEmpty()) << gls.refusal.toStdString();
    EXPECT_EQ(gls.pv.lines[0].st.amount, -9876);
    EXPECT_EQ(gls.pv.lines[0].st.date, (Date{2017, 10, 10}));
    EXPECT_EQ(gls.pv.lines[0].st.payee, QStringLiteral("Drillisch Online AG"));
    const ImportRun ubs = import("csv2ofx/ubs-ch-fr_trimmed.csv", new_account("CHF"));
    ASSERT_TRUE(ubs.refusal.isEmpty()) << ubs.refusal.toStdString();
    // The debit and credit columns give the sign: a Débit is money out and a Crédit money in.
    EXPECT_EQ(ubs.pv.lines[0].st.amount, -1000) << "Débit";
    EXPECT_EQ(ubs.pv.lines[1].st.amount, 24000) << "Crédit";
    const ImportRun bad = import("hledger/examples-csv/sample.csv", new_account("GBP"));
    // When the columns cannot be worked out, the refusal suggests a mapping and shows the first
    // row's cells by index, for choosing N.
    EXPECT_TRUE(bad.refusal.contains("--csv-mapping 'date=N|amount=N|desc=N'")) << bad.refusal.toStdString();
    EXPECT_TRUE(bad.refusal.contains("0 \"10/2009/09\", 1 \"Flubber Co")) << bad.refusal.toStdString();
}

// Clear words: investment statements, a bank's error reply, "$120".
TEST_F(RealFiles, ClearWordsForWhatIsNotImported) {
    EXPECT_EQ(import("ofxparse/investment_medium.ofx", new_account("CAD")).refusal,
              QStringLiteral("the file holds an investment account's statement: only bank, cash and credit-card "
                             "statements can be imported"));
    EXPECT_EQ(import("ofxparse/error_message.ofx", bank).refusal,
              QStringLiteral("the bank's reply is an error (code 2000: General Server Error); it holds no statement"));
    QFile f(real("ofxparse/decimal_error.ofx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // With the date mended, reading gets as far as the amount, and "$120" is refused as a plain
    // OFX figure.
    bytes.replace("201120000000", "20111020");  // its other fault mended: the amount is left
    StatementSet set;
    ReadError err;
    ASSERT_FALSE(read_ofx_bytes(bytes, set, err));
    EXPECT_TRUE(err.message.contains("amount \"$120\" is not a number (TRNAMT)")) << err.text().toStdString();
}

// The smaller ones: a missing </BANKTRANLIST>, a QIF transfer and opening balance, lines
// before the account's opening date.
TEST_F(RealFiles, SmallerFaults) {
    QFile f(real("ofxtools/stmtrs.ofx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // Without the list's closing tag the reader still sees the balance that follows it.
    bytes.replace("</BANKTRANLIST>", "");
    StatementSet set;
    ReadError err;
    ASSERT_TRUE(read_ofx_bytes(bytes, set, err)) << err.text().toStdString();
    EXPECT_TRUE(set.statements[0].has_closing) << "the closing balance is still seen";

    // L[Cathy Bank] is a transfer with the account of that name
    const int cathy = new_account("GBP", "Cathy Bank");
    const int gbp = new_account("GBP");
    const ImportRun ms = import("gnucash/ms-money.qif", gbp, 0, QString(), QString(), false);
    ASSERT_TRUE(ms.read) << ms.refusal.toStdString();
    int transfers = 0;
    for (const ImportLine& l : ms.pv.lines)
        if (l.st.transfer_account == QLatin1String("Cathy Bank")) {
            EXPECT_EQ(l.cptyid, cathy);
            EXPECT_EQ(line_txn_type(ms.pv, l), QChar('C'));
            ++transfers;
        }
    EXPECT_GT(transfers, 0);

    // a line before the account's opening date gets the input form's question: yes revises
    // the open date, no refuses the import with nothing written
    Tacc a;
    ASSERT_TRUE(read_acc(core(), gbp, a));
    // The opening date of 1 June 2024 lies after the file's transaction, so importing that line
    // raises the form's question.
    a.opendate = {2024, 6, 1};
    ASSERT_TRUE(save_acc(core(), a));
    host.set_default_answer(false);
    const ImportRun refused = import("gnucash/test-1-bank-txn.qif", gbp);
    EXPECT_FALSE(refused.refusal.isEmpty());
    EXPECT_EQ(sql_int("select count(*) from pstg where objid = " + QString::number(gbp)), 0);
    // Clearing the host forgets the refused run's question, so the count below sees only the
    // second import's one.
    host.clear();
    host.set_default_answer(true);
    const ImportRun taken = import("gnucash/test-1-bank-txn.qif", gbp);
    ASSERT_TRUE(taken.refusal.isEmpty()) << taken.refusal.toStdString();
    EXPECT_EQ(host.questions().filter("Transaction pre-dates opendate for account").size(), 1)
        << host.questions().join(" | ").toStdString();
    ASSERT_TRUE(read_acc(core(), gbp, a));
    // Answering yes moves the account's opening date back to the line's date.
    EXPECT_EQ(a.opendate, taken.pv.lines[0].st.date);
}

}  // namespace posting_testing
