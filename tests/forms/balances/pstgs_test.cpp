// The postings list window over a real ledger, driven through its widgets: Statement mode
// (the date once a day, the balance at the end of each day, the brought-forward line), the
// "When" choices, the currency question, Back, moving a posting, assigning a category,
// totals, positioning and the popup's entries.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "core/db/runstate.h"
#include "core/db/transactions.h"
#include "forms/accounts/accs.h"
#include "forms/balances/pstgs.h"
#include "forms/common/clicklabel.h"
#include "forms/common/mydbgridb.h"
#include "forms/main/mainhooks.h"
#include "support/maintenance_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace posting_testing {
namespace {

// Sets up a postings window on the maintenance ledger with GBP as the balances currency. Its
// helpers read grid cells through the model's column map and find named widgets and actions. They
// also queue answers for the account picker's modal dialog.
class PstgsFormTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        open_forms_ini(folder + QStringLiteral("FORMS.INI"));
        core().run.bals_ccy = "GBP";
        form = new TFPstgs;
        form->attach_core(&core());
    }
    void TearDown() override {
        delete form;
        // the account picker the assignments made on this ledger
        delete FAccsInt;
        delete FAccsExt;
        close_forms_ini();
        MaintenanceTest::TearDown();
    }
    // Stores a bank payment to Shop, categorised as Food, and returns its transaction id.
    int pay(qint64 amt, Date d) { return stored(txn('P', bank, shop, food, amt, d)); }
    QString cell(int row, PstgCol c) {
        // column_of gives -1 for a column the grid is not showing, and that case reads as
        // "<hidden>" instead of a model lookup.
        const int col = form->Query1->column_of(c);
        if (col < 0) return QStringLiteral("<hidden>");
        return form->Query1->data(form->Query1->index(row, col), Qt::DisplayRole).toString();
    }
    QStringList column(PstgCol c) {
        QStringList out;
        for (int r = 0; r < form->Query1->rowCount(); ++r) out << cell(r, c);
        return out;
    }
    template <typename T>
    T* find(const char* name) {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        // A missing widget fails the test but returns null, so the caller's next use of it will
        // crash the test. That is the intended signal.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QAction* action(const char* name) { return find<QAction>(name); }
    // Picks the account in the account list's picker when it opens: every account listed
    // ("ALL"), the grid on its row, "OK".
    void pick_in_list(int id) {
        forms_testing::on_next_modal([id](QWidget* d) {
            auto* list = qobject_cast<TFAccs*>(d);
            ASSERT_NE(list, nullptr);
            list->AllRB->click();
            ASSERT_TRUE(list->posn_at(id));
            list->OKBtn->click();
        });
    }
    // Moves the current row and also selects it, because some actions use the current posting and
    // others use the selection.
    void select_row(int row) {
        form->go_to_row(row);
        form->DBGrid1->selectRow(row);
    }

    TFPstgs* form = nullptr;
};

// Bank opens with a 100.00 brought-forward balance and two 25.00 and 10.00 payments on one day. In
// Statement mode a b/fd line comes first. The date shows only on the first row of each day, and
// the running balance only on the day's last row: 100.00 - 25.00 - 10.00 = 65.00.
TEST_F(PstgsFormTest, StatementModeShowsTheDateOnTheFirstRowAndTheBalanceOnTheLast) {
    sql("update account set bfdbal = 10000, opendate = 20200101 where id = " + QString::number(bank));
    const int a = pay(2500, {2024, 2, 1});
    const int b = pay(1000, {2024, 2, 1});
    form->open_postings(bank);
    EXPECT_EQ(find<QLabel>("AccNameLbl")->text(), "Bank");
    EXPECT_EQ(find<QLabel>("Label4")->text(), " ( External Account ) ");
    EXPECT_EQ(find<QLabel>("CcyLbl")->text(), "GBP");
    EXPECT_EQ(find<QLabel>("Panel5")->text(), "2 items  ");
    // The running balance column exists only in Statement mode.
    EXPECT_EQ(cell(0, PstgCol::RunningBal), "<hidden>");
    EXPECT_EQ(column(PstgCol::Date), (QStringList{"2024-02-01", "2024-02-01"}));

    // Button2 switches to Statement mode and adds the b/fd line, so the item count goes from 2 to
    // 3.
    find<QPushButton>("Button2")->click();
    EXPECT_EQ(find<QLabel>("Panel5")->text(), "3 items  ");
    EXPECT_EQ(column(PstgCol::Type), (QStringList{"B/FD", "Payt/Purch", "Payt/Purch"}));
    EXPECT_EQ(column(PstgCol::Date), (QStringList{"2024-01-01", "2024-02-01", ""}));
    EXPECT_EQ(column(PstgCol::RunningBal), (QStringList{"100.00", "", "65.00"}));
    // The b/fd line belongs to no transaction, so its id cell is empty.
    EXPECT_EQ(column(PstgCol::TxnId), (QStringList{"", QString::number(a), QString::number(b)}));
    EXPECT_EQ(column(PstgCol::Description).first(), "B/fd from prior period(s)");
    // the amounts are right-aligned
    const int amt = form->Query1->column_of(PstgCol::AmtMinus);
    EXPECT_TRUE(form->Query1->data(form->Query1->index(1, amt), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight);

    // "All" outside Statement mode hides the b/fd posting; "Period" in Statement mode shows it first
    find<QRadioButton>("AllRB")->click();
    EXPECT_EQ(form->Query1->rowCount(), 2);
    EXPECT_EQ(column(PstgCol::TxnId), (QStringList{QString::number(a), QString::number(b)}));
    find<QRadioButton>("PeriodRB")->click();
    EXPECT_FALSE(find<QPushButton>("LastRecBtn")->isEnabled()) << "not while Period is chosen";
    find<QPushButton>("Button2")->click();
    EXPECT_EQ(column(PstgCol::Type).first(), "B/FD");
    EXPECT_EQ(form->Query1->rowCount(), 3);
}

// Opening an account in another currency first asks whether to switch the balances currency. No
// keeps the current list. Yes switches bals_ccy to USD and shows only the USD posting.
TEST_F(PstgsFormTest, AnAccountInAnotherCurrencyAsksFirst) {
    pay(2500, {2024, 2, 1});
    const int usd = stored(txn('P', usd_bank, shop, food, 700, {2024, 3, 1}, "USD"));
    form->open_postings(bank);
    host.clear();
    host.answer_no();
    form->open_postings(usd_bank);
    EXPECT_EQ(host.questions(),
              QStringList{"Switch selected currency from GBP to USD to view postings for this account - OK ?"});
    EXPECT_EQ(form->AccNameLbl->text(), "Bank") << "no leaves the list as it was";
    EXPECT_EQ(form->CcyLbl->text(), "GBP");
    host.answer_yes();
    form->open_postings(usd_bank);
    EXPECT_EQ(form->AccNameLbl->text(), "Dollar account");
    EXPECT_EQ(form->CcyLbl->text(), "USD");
    EXPECT_EQ(column(PstgCol::TxnId), QStringList{QString::number(usd)});
    EXPECT_EQ(core().run.bals_ccy, "USD");
    // the currency label changes currencies for counterparties only
    host.clear();
    // Bank is an external account, and only counterparties can view other currencies, so clicking
    // the label gives a message.
    form->CcyLbl->clicked();
    EXPECT_EQ(host.messages(),
              QStringList{"Cannot view other currencies for this account type (only for Counterparties)"});
}

// Jumps from a bank posting to its counterparty and then to its category, staying on the same
// transaction each time. Back goes to the account shown just before, so a second Back returns to
// Food rather than Bank.
TEST_F(PstgsFormTest, TheContraAccountAndBack) {
    const int a = pay(2500, {2024, 2, 1});
    const int b = pay(1000, {2024, 2, 2});
    form->open_postings(bank);
    EXPECT_FALSE(action("Back1")->isEnabled());
    select_row(1);
    form->PopupMenu1Popup();
    ASSERT_TRUE(action("ContraPostings1")->isEnabled());
    action("ContraPostings1")->trigger();
    EXPECT_EQ(form->AccNameLbl->text(), "Shop");
    ASSERT_NE(form->current_posting(), nullptr);
    EXPECT_EQ(form->current_posting()->txnid, b) << "standing on the same transaction";
    EXPECT_TRUE(action("Back1")->isEnabled());
    // Statement mode is disabled for a counterparty.
    EXPECT_FALSE(form->Button2->isEnabled()) << "no Statement for a counterparty";
    // the category of a payment
    select_row(0);
    form->PopupMenu1Popup();
    action("CategoryPostings1")->trigger();
    EXPECT_EQ(form->AccNameLbl->text(), "Food");
    EXPECT_EQ(form->current_posting()->txnid, a);
    // back to the counterparty, on the transaction it stood on
    action("Back1")->trigger();
    EXPECT_EQ(form->AccNameLbl->text(), "Shop");
    EXPECT_EQ(form->current_posting()->txnid, a);
    action("Back1")->trigger();
    EXPECT_EQ(form->AccNameLbl->text(), "Food");
}

// Bank's postings are a and b on February 1st and c on February 2nd. Move up swaps a posting only
// with the one before it on the same day. So row 1 (a, first of its day) and row 3 (c, first of
// the next) stay put, and row 2 (b) moves above a.
TEST_F(PstgsFormTest, MovingAPostingUpWithinItsDay) {
    const int a = pay(2500, {2024, 2, 1});
    const int b = pay(1000, {2024, 2, 1});
    const int c = pay(300, {2024, 2, 2});
    form->open_postings(bank);
    form->Button2Click();  // Statement: b/fd first
    ASSERT_EQ(column(PstgCol::TxnId), (QStringList{"", QString::number(a), QString::number(b), QString::number(c)}));
    // the first of a day does not move up; the first of the next day neither
    select_row(1);
    action("MoveUp1")->trigger();
    select_row(3);
    action("MoveUp1")->trigger();
    EXPECT_EQ(column(PstgCol::TxnId), (QStringList{"", QString::number(a), QString::number(b), QString::number(c)}));
    select_row(2);
    action("MoveUp1")->trigger();
    // After the move the list refreshes outside Statement mode, so the b/fd line is gone and the
    // cursor follows b.
    EXPECT_EQ(column(PstgCol::TxnId), (QStringList{QString::number(b), QString::number(a), QString::number(c)}))
        << "the refresh after a move leaves Statement mode";
    EXPECT_EQ(form->current_posting()->txnid, b);
    action("MoveDown1")->trigger();
    EXPECT_EQ(column(PstgCol::TxnId), (QStringList{QString::number(a), QString::number(b), QString::number(c)}));
    // Only Bank's order changes. Shop's postings keep seq equal to txnid.
    EXPECT_EQ(sql_int("select count(*) from pstg where objid = " + QString::number(shop) + " and seq <> txnid"), 0)
        << "the other accounts' order is theirs";
}

// Assigns the account picked in the list to the category of the postings. Answer 1 applies it to
// the selection and answer 2 to the whole list. The question names the account picked.
TEST_F(PstgsFormTest, AssigningACategoryToTheSelection) {
    const int a = pay(2500, {2024, 2, 1});
    const int b = pay(1000, {2024, 2, 2});
    form->open_postings(bank);
    select_row(1);
    // Queued before the trigger because the picker opens modally.
    pick_in_list(fees);
    host.clear();
    host.answer(1);  // to selection
    action("AssignCategory1")->trigger();
    EXPECT_EQ(host.questions(), QStringList{"Assign Internal Account \"Fees\" ... [to selection/to whole list]"});
    EXPECT_EQ(read(b).accid4, fees);
    EXPECT_EQ(read(a).accid4, food);
    // Changing categories marks the balances as needing a rebalance, and the cursor stays on the
    // changed posting.
    EXPECT_TRUE(core().run.rebal_needed);
    EXPECT_EQ(form->current_posting()->txnid, b);

    // nothing selected; then the whole list
    form->DBGrid1->clearSelection();
    pick_in_list(savings);
    host.clear();
    host.answer(1);
    action("AssignCategory1")->trigger();
    // With no selection, "to selection" gives a message and changes nothing, so a keeps Food.
    EXPECT_EQ(host.messages(), QStringList{"No items selected (use CTRL+Click to select)"});
    EXPECT_EQ(read(a).accid4, food);
    pick_in_list(savings);
    host.clear();
    host.answer(2);
    action("AssignCategory1")->trigger();
    EXPECT_EQ(read(a).accid4, savings);
    EXPECT_EQ(read(b).accid4, savings);
}

// Bank has a 25.00 payment, a 100.00 receipt and a late 1.00 payment, so the totals are Cr
// +100.00, Dr -26.00 and Net +74.00. The jump buttons then move the cursor.
TEST_F(PstgsFormTest, TotalsAndPositioning) {
    pay(2500, {2024, 2, 1});
    stored(txn('R', bank, employer, salary, 10000, {2024, 2, 5}));
    const int late = pay(100, {2024, 3, 20});
    form->open_postings(bank);
    find<QPushButton>("TotsBtn")->click();
    EXPECT_EQ(form->CrTotLbl->text(), "+100.00");
    EXPECT_EQ(form->DrTotLbl->text(), "-26.00");
    EXPECT_EQ(form->NetTotLbl->text(), "Net = +74.00");
    find<QPushButton>("LastBtn")->click();
    EXPECT_EQ(form->current_posting()->txnid, late);
    find<QPushButton>("FirstBtn")->click();
    EXPECT_EQ(form->current_row(), 0);
    // The jump date is answered before the button asks. February 3rd falls between the payment on
    // the 1st and the receipt on the 5th, so row 1 is chosen.
    host.answer(Date{2024, 2, 3});
    find<QPushButton>("SpecifiedBtn")->click();
    EXPECT_EQ(form->current_row(), 1) << "the first posting on or after the date";
    EXPECT_EQ(host.questions(), QStringList{" Jump to date"});
    find<QPushButton>("BalDateBtn")->click();  // To = 2024-03-31: nothing later, the last row
    EXPECT_EQ(form->current_row(), 2);
    find<QAbstractButton>("UpBtn")->click();
    EXPECT_EQ(form->current_row(), 1);
}

// The popup's entries follow the row. A payment row can be reconciled. The 'Z' row is a reconciled
// balance that can be unreconciled. Sweep and balance reconciliation need Statement mode, and the
// last posting of a day.
TEST_F(PstgsFormTest, ThePopupOffersWhatTheRowAllows) {
    const int a = pay(2500, {2024, 2, 1});
    // A 'Z' transaction has no counterparty or category. It becomes row 1 and is the
    // reconciled-balance row below.
    stored(txn('Z', bank, 0, 0, -2500, {2024, 2, 1}));
    form->open_postings(bank);
    select_row(0);
    form->PopupMenu1Popup();
    EXPECT_TRUE(action("ReconcilePosting1")->isEnabled());
    EXPECT_EQ(action("ReconcilePosting1")->text(), "Reconcile posting");
    EXPECT_FALSE(action("UnreconcileBalance1")->isEnabled());
    EXPECT_FALSE(action("Sweep1")->isEnabled()) << "Statement mode only";
    EXPECT_FALSE(action("ReconcileBalance1")->isEnabled());
    EXPECT_TRUE(action("QuickPostingDate1")->isEnabled()) << "an external account's payment posting";
    EXPECT_EQ(action("Journal1")->text(), "View Transaction Journal around 2024-02-01");
    EXPECT_EQ(action("CancelTxn1")->text(), "Cancel transaction");
    // the reconciled balance
    select_row(1);
    form->PopupMenu1Popup();
    EXPECT_TRUE(action("UnreconcileBalance1")->isEnabled());
    EXPECT_FALSE(action("ReconcilePosting1")->isEnabled());
    // A reconciled balance row cannot be moved.
    EXPECT_FALSE(action("MoveUp1")->isEnabled());
    // Statement mode: the day's last posting offers its balance
    form->Button2Click();
    select_row(2);
    form->PopupMenu1Popup();
    EXPECT_EQ(action("Sweep1")->text(), "Sweep balance  -25.00");
    EXPECT_TRUE(action("Sweep1")->isEnabled());
    select_row(1);
    form->PopupMenu1Popup();
    EXPECT_FALSE(action("ReconcileBalance1")->isEnabled()) << "not the last of its day";
    // cancelling asks the caption
    host.clear();
    host.answer_yes();
    // Yes confirms the cancel. The popup is built again so that its caption flips to "Uncancel
    // transaction".
    action("CancelTxn1")->trigger();
    EXPECT_EQ(host.questions(), QStringList{"Cancel transaction?"});
    EXPECT_TRUE(read(a).cancelled);
    form->PopupMenu1Popup();
    EXPECT_EQ(action("CancelTxn1")->text(), "Uncancel transaction");
    // a missing window says so
    host.clear();
    // No transaction window is available here, so the entry reports that it is not supported.
    action("ViewTxn1")->trigger();
    EXPECT_EQ(host.messages(), QStringList{"View transaction : this facility not currently supported"});
    // the posting date is the external account's and the counterparty's, not the category's
    form->open_postings(food);
    select_row(0);
    form->PopupMenu1Popup();
    EXPECT_FALSE(action("QuickPostingDate1")->isEnabled());
    EXPECT_TRUE(action("QuickAmount1")->isEnabled());
    form->open_postings(shop);
    select_row(0);
    form->PopupMenu1Popup();
    EXPECT_TRUE(action("QuickPostingDate1")->isEnabled());
}

// Answering 1 chooses Sale/Rcpt. The sweep then stops without its input form, so nothing is saved
// and the ledger keeps one transaction.
TEST_F(PstgsFormTest, TheSweepAsksAndStopsWithoutTheInputForm) {
    pay(2500, {2024, 2, 1});
    form->open_postings(bank);
    form->Button2Click();
    select_row(1);
    host.clear();
    host.answer(1);
    action("Sweep1")->trigger();
    EXPECT_EQ(host.questions(),
              QStringList{"Sweep to this account : via Sale/Rcpt or via Transfer? [Sale/Rcpt/Transfer]"});
    EXPECT_EQ(txns(), 1) << "nothing saved";
}

// 450 postings are inserted directly, with txnid and seq both 1000 + i. The item count is exact,
// but the model has read only part of them. A commit elsewhere closes the open statement; the
// model reports it lost, and the refresh label appears.
TEST_F(PstgsFormTest, TheGridReadsRowsAsItShowsThemAndACommitElsewhereAsksForARefresh) {
    for (int i = 0; i < 450; ++i)
        sql(QStringLiteral("insert into pstg (txnid, objid, txntype, amt, pstgdate, seq, ccy, contra) values (%1, %2, "
                           "'P', -100, 20240201, %1, 'GBP', %3)")
                .arg(1000 + i)
                .arg(bank)
                .arg(shop));
    form->open_postings(bank);
    EXPECT_EQ(form->Panel5->text(), "450 items  ");
    // Rows are fetched as the grid needs them, so fewer than 450 are loaded at first.
    EXPECT_LT(form->Query1->rowCount(), 450) << "not every row is read at once";
    EXPECT_GT(form->Query1->rowCount(), 0);
    // another window commits: the open statement is gone
    mintor::commit_work(core());
    form->go_to_row(449);
    EXPECT_TRUE(form->Query1->lost());
    EXPECT_TRUE(form->RfrOsLbl->isVisibleTo(form));
    // Clicking the label refreshes and hides it. Row 449 can then be reached, and it holds txnid
    // 1000 + 449 = 1449.
    emit form->RfrOsLbl->clicked();
    EXPECT_FALSE(form->RfrOsLbl->isVisibleTo(form));
    form->go_to_row(449);
    EXPECT_EQ(form->current_row(), 449);
    EXPECT_EQ(form->current_posting()->txnid, 1449);
}

// The channel box appears for an account with channels and filters the postings by channel. It is
// green while it filters. "<All>" turns the channel-reference column on even when the setting
// hides references.
TEST_F(PstgsFormTest, TheChannelBox) {
    TTxn card = txn('P', bank, shop, food, 2500, {2024, 2, 1});
    card.chnum = 7;
    const int by_card = stored(card);
    const int plain = pay(1000, {2024, 2, 2});
    // References are switched off so that the ChannelRef check below shows that "<All>" turns the
    // column on by itself.
    core().settings.postings_ref_visible = false;
    form->open_postings(bank);
    QComboBox* box = find<QComboBox>("ComboBox1");
    EXPECT_TRUE(box->isVisibleTo(form));
    EXPECT_TRUE(find<QLabel>("Label1")->isVisibleTo(form));
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    // The items are the named channel, the default channel and "<All>", with "<All>" chosen first.
    EXPECT_EQ(items, (QStringList{"Card", "<default channel>", "<All>"}));
    EXPECT_EQ(box->currentText(), "<All>");
    EXPECT_EQ(column(PstgCol::TxnId), (QStringList{QString::number(by_card), QString::number(plain)}));
    EXPECT_NE(form->Query1->column_of(PstgCol::ChannelRef), -1) << "switched on with <All>";
    box->setCurrentIndex(0);
    EXPECT_EQ(column(PstgCol::TxnId), QStringList{QString::number(by_card)});
    EXPECT_TRUE(box->styleSheet().contains("#80FF80")) << "green while it filters";
    box->setCurrentIndex(1);
    EXPECT_EQ(column(PstgCol::TxnId), QStringList{QString::number(plain)});
    box->setCurrentIndex(2);
    EXPECT_EQ(form->Query1->rowCount(), 2);
    EXPECT_TRUE(box->styleSheet().isEmpty());
    // one item only: the box is there but cannot change
    form->open_postings(cash);
    EXPECT_EQ(box->count(), 1);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(form->Query1->column_of(PstgCol::ChannelRef), -1);
    // not for other accounts
    form->open_postings(shop);
    EXPECT_FALSE(box->isVisibleTo(form));
}

// The reconcile hook records each call and writes reconcode itself. With auto refresh on, the list
// rereads and moves to the next row. With it off, the grid keeps old values until the refresh
// label is clicked. The caption flips for a reconciled posting.
TEST_F(PstgsFormTest, ReconcilingAPostingThroughTheReconciliationHook) {
    const int a = pay(2500, {2024, 2, 1});
    const int b = pay(1000, {2024, 2, 2});
    MainHooks& h = main_hooks();
    std::vector<std::pair<int, bool>> calls;
    h.reconcile_pstg = [&](int txnid, int objid, bool flag) {
        calls.push_back({txnid, flag});
        sql(QStringLiteral("update pstg set reconcode = %1 where txnid = %2 and objid = %3")
                .arg(flag ? 1 : 0)
                .arg(txnid)
                .arg(objid));
        return true;
    };
    form->open_postings(bank);
    select_row(0);
    // automatic refresh: committed, shown, on the next row
    action("ReconcilePosting1")->trigger();
    EXPECT_EQ(column(PstgCol::Reconciled), (QStringList{"pstg ok", ""}));
    EXPECT_EQ(form->current_posting()->txnid, b);
    // without it: the label asks for the refresh
    action("AutoRefresh1")->setChecked(false);
    // The cursor is now on b, so this call reconciles b.
    action("ReconcilePosting1")->trigger();
    EXPECT_TRUE(form->RfrOsLbl->isVisibleTo(form));
    EXPECT_EQ(column(PstgCol::Reconciled), (QStringList{"pstg ok", ""})) << "unchanged until refreshed";
    emit form->RfrOsLbl->clicked();
    EXPECT_EQ(column(PstgCol::Reconciled), (QStringList{"pstg ok", "pstg ok"}));
    // the caption unreconciles
    select_row(0);
    form->PopupMenu1Popup();
    EXPECT_EQ(action("ReconcilePosting1")->text(), "Unreconcile posting");
    action("ReconcilePosting1")->trigger();
    // The calls are a reconciled, then b reconciled, then a unreconciled.
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{a, true}, {b, true}, {a, false}}));
    h.reconcile_pstg = nullptr;
}

// Main hooks registered by the postings window let other windows open it on a posting or in Diary
// mode. Diary mode shows no account name, chooses "All" and uses the plain "Postings" title.
TEST_F(PstgsFormTest, TheDiaryAndTheHooksTheOtherWindowsCall) {
    MainHooks& h = main_hooks();
    ASSERT_TRUE(h.diary_postings);
    ASSERT_TRUE(h.open_postings_at);
    const int a = pay(2500, {2024, 2, 1});
    h.open_postings_at(shop, a);
    EXPECT_EQ(form->AccNameLbl->text(), "Shop");
    EXPECT_EQ(form->current_posting()->txnid, a);
    h.diary_postings();
    EXPECT_EQ(form->Label4->text(), " ( Diary ) ");
    EXPECT_EQ(form->AccNameLbl->text(), "");
    EXPECT_TRUE(form->AllRB->isChecked());
    EXPECT_EQ(form->windowTitle(), "Postings");
}

}  // namespace
}  // namespace posting_testing
