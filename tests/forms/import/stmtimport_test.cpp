// The statement import window on a real ledger: a preview writes nothing, lines without a
// counterparty are completed through the account pickers, the import writes what the
// preview showed, the closing balance is compared and reconciled through the call (or the
// window says reconciling is not there), and bad files and accounts are refused in words.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <QFileInfo>

#include "core/import/csv_mapping_store.h"
#include "core/import/statement_file.h"
#include "core/store/acctypes.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "forms/import/imprules.h"
#include "forms/import/stmtimport.h"
#include "forms/main/mainhooks.h"
#include "support/ledger_invariants.h"
#include "support/posting_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;
using qwel::Date;

namespace {

// Joins the data folder defined at compile time with "/import/" and the file name.
QString sample(const char* name) { return QStringLiteral(MINTOR_TEST_DATA_DIR "/import/") + QLatin1String(name); }

// The fixture puts the statement import window on the PostingTest ledger, whose accounts (bank,
// usd_bank, employer, shop, food, salary, cash) the tests use. host is cleared so that messages
// from the setup are not counted.
class StmtImportForm : public posting_testing::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        open_forms_ini(folder + "FORMS.INI");
        form = new TFStmtImport;
        form->attach_core(&core());
        host.clear();
    }
    void TearDown() override {
        // main_hooks is shared state that outlives the test. The two hooks the tests set are
        // cleared before the form is deleted, so a later test does not get this test's picker or
        // reconcile callback.
        main_hooks().pick_account = nullptr;
        main_hooks().reconcile_balance = nullptr;
        delete form;
        close_forms_ini();
        PostingTest::TearDown();
    }
    // Chooses the account first, then the file, then runs the preview, which reads the file into
    // LinesGrid.
    void preview(const char* file, int accid) {
        form->open_for(accid);
        form->FileEdit->setText(sample(file));
        form->PreviewBtnClick();
    }
    // LinesGrid columns as read here: 0 tick box, 1 date, 2 amount, 3 description, 4 status, 5
    // counterparty text.
    QString cell(int row, int col) { return form->LinesGrid->item(row, col)->text(); }
    // The picker answers with the id for its type (1, 3 or 4).
    void picker(std::map<int, int> ids) {
        main_hooks().pick_account = [ids](int type2, int& id) {
            // A type missing from the map gives id 0 and false, which behaves like a cancelled
            // pick.
            id = ids.count(type2) ? ids.at(type2) : 0;
            return id > 0;
        };
    }
    TFStmtImport* form = nullptr;
};

TEST_F(StmtImportForm, PreviewPickImportThenReconcileThroughTheCall) {
    // The window fills the import_statement hook itself. Calling it with bank selects bank in
    // AccountCombo.
    EXPECT_TRUE(bool(main_hooks().import_statement)) << "the window fills its hook";
    main_hooks().import_statement(bank);
    EXPECT_EQ(form->AccountCombo->currentData().toInt(), bank);
    form->FileEdit->setText(sample("current.ofx"));
    ASSERT_TRUE(form->PreviewBtnClick()) << form->ErrorLbl->text().toStdString();
    ASSERT_EQ(form->LinesGrid->rowCount(), 3);
    EXPECT_EQ(cell(1, 1), "2024-03-05");
    EXPECT_EQ(cell(1, 2), "-45.60");
    EXPECT_EQ(cell(1, 3), "Café Rouge");
    EXPECT_EQ(cell(1, 4), "new");
    EXPECT_EQ(cell(1, 5), "no counterparty yet");
    EXPECT_EQ(form->SummaryLbl->text(), "3 line(s): 3 new, 0 duplicate, 0 matched  —  3 without counterparty");
    EXPECT_EQ(form->BalanceLbl->text(), "Statement closing balance 2,334.40 on 2024-03-31");
    EXPECT_EQ(txns(), 0) << "a preview writes nothing";

    // not every line has a counterparty yet: refused, nothing written
    EXPECT_FALSE(form->ImportBtnClick());
    // The refusal names the line in the statement file, not the grid row.
    EXPECT_TRUE(host.said_containing("line 33: no counterparty")) << host.messages().join("|").toStdString();
    EXPECT_EQ(txns(), 0);

    // The counterparty and category buttons apply the picker's answers to the selected rows. Row 0
    // is a receipt, so its text reads "receipt from Employer (Salary)".
    picker({{kTypeCounterparty, employer}, {kTypeCategory, salary}});
    form->LinesGrid->selectRow(0);
    form->CptyBtnClick();
    form->CtgyBtnClick();
    EXPECT_EQ(cell(0, 5), "receipt from Employer (Salary)");
    picker({{kTypeCounterparty, shop}, {kTypeCategory, food}});
    form->LinesGrid->clearSelection();
    // MultiSelection makes selectRow(2) add to the selection instead of replacing row 1, so both
    // payment lines get shop and food.
    form->LinesGrid->setSelectionMode(QAbstractItemView::MultiSelection);
    form->LinesGrid->selectRow(1);
    form->LinesGrid->selectRow(2);
    form->CptyBtnClick();
    form->CtgyBtnClick();
    EXPECT_EQ(cell(2, 5), "payment to Shop (Food)");

    std::vector<std::pair<int, qint64>> reconciled;
    // Replaces the reconcile call and records the account and balance. The balance is in
    // hundredths, so 2,334.40 arrives as 233440.
    form->reconcile = [&](Core&, int accid, Date d, qint64 bal) {
        EXPECT_EQ(d, (Date{2024, 3, 31}));
        reconciled.push_back({accid, bal});
        return 99;
    };
    host.clear();
    // The answers are queued in the order of the two questions, which the next check confirms.
    host.answer_yes();  // "Import 3 line(s) into Bank - OK ?"
    host.answer_yes();  // "Reconcile Bank at 2,334.40 on 2024-03-31 - OK ?"
    ASSERT_TRUE(form->ImportBtnClick());
    EXPECT_EQ(host.questions(), (QStringList{"Import 3 line(s) into Bank - OK ?",
                                             "Reconcile Bank at 2,334.40 on 2024-03-31 - OK ?"}));
    EXPECT_EQ(txns(), 3);
    EXPECT_TRUE(testing_support::ledger_invariants_hold(core()));
    // Two of the three imported lines went to shop with category food.
    EXPECT_EQ(sql_int("select count(*) from txn where accid2 = " + QString::number(shop) + " and accid4 = " +
                      QString::number(food)),
              2);
    EXPECT_EQ(reconciled, (std::vector<std::pair<int, qint64>>{{bank, 233440}}));
    EXPECT_EQ(form->BalanceLbl->text(),
              "Running balance on 2024-03-31 is 2,334.40, as the statement's closing balance — reconciled");
    EXPECT_EQ(form->SummaryLbl->text(), "Imported: 3 new, 0 matched, 0 skipped");

    // the same file again: every line a duplicate, unticked
    ASSERT_TRUE(form->PreviewBtnClick());
    // Previewing the same file again marks every line a duplicate and leaves it unticked.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(cell(r, 4), "duplicate");
        EXPECT_EQ(form->LinesGrid->item(r, 0)->checkState(), Qt::Unchecked);
    }
}

TEST_F(StmtImportForm, ADisagreeingClosingBalanceIsSaidAndReconciledAsGivenWhenTheUserAgrees) {
    preview("card.qif", bank);
    // A closing balance and date typed by hand are used by the second preview. The running balance
    // of 46.50 against -50.00 gives the difference -50.00 - 46.50 = -96.50.
    form->ClosingEdit->setText("-50.00");
    form->ClosingDateEdit->setText("2024-03-31");
    ASSERT_TRUE(form->PreviewBtnClick());
    // Only counterparties are set here, no categories, and the import still goes ahead.
    picker({{kTypeCounterparty, shop}, {kTypeCategory, food}});
    form->LinesGrid->selectAll();
    form->CptyBtnClick();
    host.clear();
    host.answer_yes();  // the import
    host.answer_yes();  // the reconciliation, although the balances disagree
    ASSERT_TRUE(form->ImportBtnClick());
    const QString differs = "Running balance on 2024-03-31 is 46.50 but the statement's closing balance is -50.00 "
                            "(difference -96.50)";
    EXPECT_TRUE(host.said(differs)) << host.messages().join("|").toStdString();
    EXPECT_TRUE(host.questions().value(1).endsWith(" at -50.00 on 2024-03-31 although the running balance disagrees - OK ?"))
        << host.questions().join("|").toStdString();
    // stored as given (the postings list shows it with "?"), committed
    EXPECT_EQ(query_int64(core(), "select count(*) from txn where \"type\" = 'Z' and amt = -5000 and accid1 = " +
                                      QString::number(bank)),
              1);
    EXPECT_EQ(form->BalanceLbl->text(), differs + " — reconciled");
}

TEST_F(StmtImportForm, BadFilesAndAWrongAccountAreRefusedInWords) {
    // Each case previews a bad input and expects the same text in ErrorLbl and in a message. A
    // negative accid selects usd_bank, whose USD differs from the statement's GBP; 0 selects bank.
    struct Case {
        const char* file;
        int accid;
        QString error;
    } cases[] = {
        {"bad_date.qif", 0, "bad_date.qif: line 2: impossible date \"31/02/2024\""},
        {"text_amount.csv", 0, "text_amount.csv: line 3: amount \"twelve\" is not a number"},
        {"truncated.ofx", 0, "truncated.ofx: line 40: the file ends before </OFX>: it is truncated"},
        {"current.ofx", -1, "Statement currency GBP does not match the account's USD"},
    };
    for (const Case& c : cases) {
        host.clear();
        preview(c.file, c.accid < 0 ? usd_bank : bank);
        EXPECT_EQ(form->ErrorLbl->text(), c.error);
        EXPECT_TRUE(host.said(c.error)) << c.file;
        // After each refusal the import stays disabled and the grid is empty.
        EXPECT_FALSE(form->ImportBtn->isEnabled());
        EXPECT_EQ(form->LinesGrid->rowCount(), 0);
    }
    EXPECT_EQ(txns(), 0);
}

TEST_F(StmtImportForm, PayeeRulesAreAddedChangedAndDeletedAndTheNextPreviewUsesThem) {
    // The rules window is built directly on the core. The queued answers are the pattern text,
    // then choice 1 for a counterparty rule.
    TFImpRules rules(core());
    EXPECT_EQ(rules.Query1->rowCount(), 0);
    picker({{kTypeCounterparty, shop}, {kTypeCategory, food}});
    host.answer(QString("Corner SHOP"));
    host.answer(1);  // a counterparty
    rules.AddBtnClick();
    ASSERT_EQ(rules.Query1->rowCount(), 1);
    // The pattern is stored lower-cased: "Corner SHOP" becomes "corner shop".
    EXPECT_EQ(rules.Query1->text(0, 0), "corner shop");
    EXPECT_EQ(rules.Query1->text(0, 1), "Shop");
    EXPECT_EQ(rules.Query1->text(0, 2), "Food");

    // the card statement's corner shop is known now
    preview("card.qif", bank);
    // The next preview applies the rule to the card statement's line.
    EXPECT_EQ(cell(0, 5), "payment to Shop (Food)");

    // changed into a transfer rule, then deleted
    picker({{kTypeExternal, cash}});
    host.answer(QString("corner"));
    host.answer(2);  // a transfer account
    rules.RulesGrid->selectRow(0);
    rules.ChangeBtnClick();
    EXPECT_EQ(rules.Query1->text(0, 0), "corner");
    EXPECT_EQ(rules.Query1->text(0, 1), "transfer: Cash");
    EXPECT_EQ(rules.Query1->text(0, 2), "");
    host.answer_yes();
    rules.DeleteBtnClick();
    EXPECT_EQ(host.questions().last(), "Delete the rule for \"corner\" - OK ?");
    EXPECT_EQ(rules.Query1->rowCount(), 0);
    EXPECT_EQ(sql_int("select count(*) from imprule"), 0);
}

}  // namespace

namespace {
const QString kReal = QStringLiteral(MINTOR_REAL_STATEMENTS_DIR);
}

// A file of several statements: the window lists them and imports only the one chosen; a
// remembered CSV mapping made on another layout is not used, and the user is told.
TEST_F(StmtImportForm, SeveralStatementsAreListedAndAnotherLayoutsMappingIsNotUsed) {
    // The test skips rather than fails when the folder of real statements is not present.
    if (!QFileInfo(kReal).isDir()) GTEST_SKIP() << "the folder of real statements " << kReal.toStdString() << " is absent";
    form->open_for(usd_bank);
    form->FileEdit->setText(kReal + "/libofx/ofx-2.1.1-sect-16.5.3.2.ofx");
    // A file of two statements makes the first preview fail and fills StatementCombo. Index 2 is
    // the second statement, the one previewed next.
    EXPECT_FALSE(form->PreviewBtnClick());
    EXPECT_TRUE(form->ErrorLbl->text().contains("the file holds 2 statements: choose the one for this account in the "
                                                "Statement list"))
        << form->ErrorLbl->text().toStdString();
    ASSERT_TRUE(form->StatementCombo->isVisibleTo(form));
    ASSERT_EQ(form->StatementCombo->count(), 3);
    EXPECT_EQ(form->StatementCombo->itemText(2), "statement 2: account 123412341234 (USD, credit card, 2 line(s))");
    form->StatementCombo->setCurrentIndex(2);
    host.clear();
    ASSERT_TRUE(form->PreviewBtnClick()) << form->ErrorLbl->text().toStdString();
    ASSERT_EQ(form->LinesGrid->rowCount(), 2);
    EXPECT_EQ(cell(0, 2), "-23.00");
    EXPECT_EQ(cell(1, 2), "350.00");

    // schwab's mapping remembered for the account, then capitalone's file
    form->open_for(bank);
    CsvMapping schwab;
    StatementReadOptions opts;
    Statement st;
    ReadError err;
    // Reading schwab's file fills opts.csv, which is then saved as bank's mapping. capitalone's
    // file has 7 columns against the mapping's 8, so the preview succeeds without the saved
    // mapping and says so.
    ASSERT_TRUE(read_statement_file(kReal + "/csv2ofx/schwab-checking.csv", opts, st, err)) << err.text().toStdString();
    save_csv_mapping(core(), bank, opts.csv);
    form->FileEdit->setText(kReal + "/csv2ofx/capitalone.csv");
    host.clear();
    ASSERT_TRUE(form->PreviewBtnClick()) << form->ErrorLbl->text().toStdString();
    EXPECT_TRUE(host.said_containing("The CSV mapping remembered for this account does not fit this file (it was made "
                                     "on a file of 8 columns, this one has 7)"))
        << host.messages().join("|").toStdString();
    EXPECT_EQ(cell(0, 3), "Airplanes R Us") << "the description, not the category";
}
