// A person imports their card's statement: the card payment typed at the till is already in
// the books, the statement arrives as a QIF file; the import window, opened from the
// Transactions menu, previews it (the typed payment matched, a restaurant not known yet, the
// card's repayment from the current account), the unknown lines are completed through the
// account lists' pickers, the import is confirmed, and the statement's closing balance is
// checked against the card's running balance and reconciled.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "forms/import/stmtimport.h"
#include "forms/main/ctrl.h"
#include "forms/main/mainhooks.h"
#include "qwellib/amounts.h"
#include "support/ledger_invariants.h"
#include "tests/journeys/journey_fixture.h"
#include "tests/journeys/starter_accounts_step.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {
namespace {

class ImportJourney : public Journey {
protected:
    // Picks the account named in the list window the picker opens (by its name sought).
    void pick_in_next_list(const char* list, const QString& name) {
        on_next_modal([=](QWidget* picker) {
            EXPECT_EQ(picker->objectName(), QString::fromLatin1(list));
            click(picker, "AllRB");
            in<QLineEdit>(picker, "Edit1")->setText(name);
            click(picker, "JumpBtn");
            click(picker, "OKBtn");
        });
    }
    QString cell(QTableWidget* g, int row, int col) { return g->item(row, col)->text(); }
};

TEST_F(ImportJourney, ACardStatementImportedAndReconciled) {
    enter_currency("GBP", "Pound sterling");
    const StarterAccounts a = make_starter_accounts(main_form(), books(), host);
    ASSERT_GT(a.visa, 0);
    ASSERT_GT(a.current, 0);
    const qwel::Date d1 = qwel::days_before(qwel::today(), 6), d2 = qwel::days_before(qwel::today(), 4),
                     d3 = qwel::days_before(qwel::today(), 1);
    // typed at the till
    const int typed = payment(a.visa, a.tesco, a.groceries, 4250, d1, "Weekly shop");

    // the bank's file: the shop a day later, a restaurant, the repayment from the current account
    const QString file = folder + "visa-statement.qif";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("!Type:CCard\nD" + qwel::format_date(qwel::next_day(d1)) + "\nT-42.50\nPTESCO STORES 2231\n^\n" +
                 "D" + qwel::format_date(d2) + "\nT-18.00\nPLUIGI'S PIZZA\n^\n" + "D" + qwel::format_date(d3) +
                 "\nT60.00\nPPAYMENT THANK YOU\n^\n")
                    .toUtf8());
    }

    host.clear();
    trigger(main_form(), "ImportStatement1");
    QWidget* w = window("FStmtImport");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << host.messages().join(" | ").toStdString();
    auto* accounts = in<QComboBox>(w, "AccountCombo");
    accounts->setCurrentIndex(accounts->findData(a.visa));
    in<QLineEdit>(w, "FileEdit")->setText(file);
    in<QLineEdit>(w, "ClosingEdit")->setText("-0.50");
    in<QLineEdit>(w, "ClosingDateEdit")->setText(qwel::format_date(d3));
    click(w, "PreviewBtn");
    auto* grid = in<QTableWidget>(w, "LinesGrid");
    ASSERT_EQ(grid->rowCount(), 3) << in<QLabel>(w, "ErrorLbl")->text().toStdString();
    EXPECT_EQ(cell(grid, 0, 4), "matched");
    EXPECT_EQ(cell(grid, 0, 5), "reconciles txn " + QString::number(typed));
    EXPECT_EQ(cell(grid, 1, 5), "no counterparty yet");
    EXPECT_EQ(cell(grid, 2, 5), "no counterparty yet");
    EXPECT_EQ(query_int64(books(), "select count(*) from txn"), 1) << "the preview writes nothing";

    // the restaurant: a counterparty and a category from the lists
    grid->selectRow(1);
    pick_in_next_list("FAccs3", "Acme");
    click(w, "CptyBtn");
    pick_in_next_list("FAccs2", "Eating");
    click(w, "CtgyBtn");
    EXPECT_EQ(cell(grid, 1, 5), "payment to Acme Ltd (Eating out)");
    // the repayment: a transfer from the current account
    grid->selectRow(2);
    pick_in_next_list("FAccs1", "Current");
    click(w, "TfrBtn");
    EXPECT_EQ(cell(grid, 2, 5), "transfer from Current account");

    host.clear();
    host.answer_yes();  // "Import 3 line(s) into Visa card - OK ?"
    host.answer_yes();  // "Reconcile Visa card at -0.50 on ... - OK ?"
    click(w, "ImportBtn");
    EXPECT_EQ(host.questions().value(0), "Import 3 line(s) into Visa card - OK ?");
    EXPECT_EQ(in<QLabel>(w, "SummaryLbl")->text(), "Imported: 2 new, 1 matched, 0 skipped");

    // the closing balance agrees and the card is reconciled at it: a reconciled balance (Z)
    const QString agrees = "Running balance on " + qwel::format_date(d3) +
                           " is -0.50, as the statement's closing balance";
    EXPECT_EQ(host.questions().value(1), "Reconcile Visa card at -0.50 on " + qwel::format_date(d3) + " - OK ?");
    EXPECT_EQ(in<QLabel>(w, "BalanceLbl")->text(), agrees + " — reconciled");
    EXPECT_EQ(query_int64(books(), "select count(*) from txn where \"type\" = 'Z' and accid1 = " +
                                       QString::number(a.visa) + " and amt = -50"),
              1);
    EXPECT_EQ(query_value(books(), "select reconciled from account where id = " + QString::number(a.visa)).toString().trimmed(),
              qwel::format_date(d3));

    // the books: the typed payment confirmed, the restaurant paid, the card repaid by transfer
    const QString visa = QString::number(a.visa);
    EXPECT_EQ(query_int64(books(), "select reconcode from pstg where txnid = " + QString::number(typed) +
                                       " and objid = " + visa),
              1);
    EXPECT_EQ(query_int64(books(), "select count(*) from txn where \"type\" = 'P' and accid1 = " + visa +
                                       " and accid2 = " + QString::number(a.acme) + " and accid4 = " +
                                       QString::number(a.eating_out) + " and amt = 1800"),
              1);
    EXPECT_EQ(query_int64(books(), "select count(*) from txn where \"type\" = 'C' and accid1 = " +
                                       QString::number(a.current) + " and accid2 = " + visa + " and amt = 6000"),
              1);
    EXPECT_EQ(query_int64(books(), "select count(*) from pstg where objid = " + visa + " and reconcode = 1"), 3);
    EXPECT_TRUE(testing_support::ledger_invariants_hold(books()));

    // the next import of the same file finds nothing to do
    click(w, "PreviewBtn");
    for (int r = 0; r < 3; ++r) EXPECT_EQ(cell(grid, r, 4), "duplicate") << r;
}

}  // namespace
}  // namespace journeys
