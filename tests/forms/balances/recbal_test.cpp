// Reconciliation through the windows: the postings list's entries reach the core through the
// hooks the reconciled-balance form fills, the list's "pstg ok", "BAL OK" and "?" marks,
// "Last reconciled", and the reconciled-balance form itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/balances/reconcile.h"
#include "core/posting/txn_save.h"
#include "core/db/transactions.h"
#include "core/store/accounts.h"
#include "forms/balances/pstgs.h"
#include "forms/balances/recbal.h"
#include "forms/common/clicklabel.h"
#include "forms/common/mydbgridb.h"
#include "forms/main/mainhooks.h"
#include "support/maintenance_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace posting_testing {
namespace {

// Both the reconciled-balance form and the postings list are attached to the same core. bals_ccy
// is GBP so that CcyLbl reads "GBP".
class RecbalFormTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        open_forms_ini(folder + QStringLiteral("FORMS.INI"));
        core().run.bals_ccy = "GBP";
        recbal = new Tfrecbal;
        recbal->attach_core(&core());
        list = new TFPstgs;
        list->attach_core(&core());
    }
    void TearDown() override {
        delete list;
        delete recbal;
        close_forms_ini();
        MaintenanceTest::TearDown();
    }
    // Stores a payment of amt hundredths on date d and returns its transaction id; 1000 shows as
    // -10.00 on the bank.
    int pay(qint64 amt, Date d) { return stored(payment(amt, d)); }
    QString cell(int row, PstgCol c) {
        const int col = list->Query1->column_of(c);
        // column_of is negative for a column the list does not show, and "<hidden>" then makes a
        // comparison fail visibly instead of reading another column.
        if (col < 0) return QStringLiteral("<hidden>");
        return list->Query1->data(list->Query1->index(row, col), Qt::DisplayRole).toString();
    }
    QStringList column(PstgCol c) {
        QStringList out;
        for (int r = 0; r < list->Query1->rowCount(); ++r) out << cell(r, c);
        return out;
    }
    QAction* action(const char* name) { return list->findChild<QAction*>(QString::fromLatin1(name)); }
    void statement() {
        // Button2 is clicked only while list().running is false, so a second call leaves the list
        // as it is.
        if (!list->list().running) list->findChild<QPushButton*>("Button2")->click();
    }
    // Searches the TxnId column row by row; -1 means the transaction is not listed, which the
    // tests use to see a row go.
    int row_of(int txnid) {
        for (int r = 0; r < list->Query1->rowCount(); ++r)
            if (cell(r, PstgCol::TxnId) == QString::number(txnid)) return r;
        return -1;
    }
    // Reads the account's stored reconciled date as text; it is empty once cleared.
    QString reconciled(int accid) {
        Tacc a;
        EXPECT_TRUE(read_acc(core(), accid, a));
        return a.reconciled;
    }
    // Highest id among type 'Z' transactions, or 0 when there are none: the reconciled balance
    // made last.
    int last_z() {
        return int(query_int64(core(), "select max(id) from txn where \"type\" = 'Z'", 0));
    }

    Tfrecbal* recbal = nullptr;
    TFPstgs* list = nullptr;
};

// Creating the reconciled-balance form in SetUp is enough for all four hooks to be set.
TEST_F(RecbalFormTest, TheFormFillsTheReconciliationHooks) {
    MainHooks& h = main_hooks();
    EXPECT_TRUE(h.reconcile_pstg);
    EXPECT_TRUE(h.reconcile_balance);
    EXPECT_TRUE(h.set_last_reconciled);
    EXPECT_TRUE(h.edit_reconciled_balance);
}

// The three payments on 2024-02-02 follow 1000 on 02-01, so at the third the balance is
// -(1000+200+300+400) = -1900. Reconciling there stores a Z of -1900 dated 02-02.
TEST_F(RecbalFormTest, ReconcilingTheBalanceOfABusyDayShowsBalOkThenAQuestionMarkAfterAnEarlierChange) {
    const int first = pay(1000, {2024, 2, 1});
    pay(200, {2024, 2, 2});
    pay(300, {2024, 2, 2});
    const int third = pay(400, {2024, 2, 2});
    list->open_postings(bank);
    statement();
    list->go_to_row(row_of(third));
    list->PopupMenu1Popup();
    ASSERT_TRUE(action("ReconcileBalance1")->isEnabled());
    action("ReconcileBalance1")->trigger();
    const int z = last_z();
    ASSERT_GT(z, 0);
    EXPECT_EQ(read(z).amt, -1900);
    EXPECT_EQ(reconciled(bank), "2024-02-02");
    const int zrow = row_of(z);
    ASSERT_GE(zrow, 0);
    EXPECT_EQ(zrow, list->Query1->rowCount() - 1) << "sorts after the day's postings";
    EXPECT_EQ(cell(zrow, PstgCol::Reconciled), "BAL OK");
    EXPECT_EQ(list->current_posting()->txnid, z);

    // an earlier posting's amount changes: the stored balance no longer agrees
    TxnEntry e;
    // Raising the first payment from 1000 to 1500 makes the true balance -2400 while the Z still
    // holds -1900, so its mark shows the stored figure with "?". The default yes answers whatever
    // the save asks.
    e.edit_mode = true;
    e.old_rec = read(first);
    e.rec = e.old_rec;
    e.rec.amt = 1500;
    e.rec.val = 1500;
    host.set_default_answer(true);
    ASSERT_EQ(save_entered_txn(core(), e), EntrySave::Saved);
    commit_work(core());
    // Refreshing while standing on the Z keeps the check on its row after the reread.
    list->refresh_postings(true, z);
    EXPECT_EQ(cell(row_of(z), PstgCol::Reconciled), "-19.00?");
}

// The older Z comes from the core at 2024-02-01 for -1000. The newer one comes through the pop-up
// on the last row at 2024-02-05 for -1500.
TEST_F(RecbalFormTest, UnreconcilingAndLastReconciled) {
    pay(1000, {2024, 2, 1});
    const int older = reconcile_balance(core(), bank, {2024, 2, 1}, -1000);
    pay(500, {2024, 2, 5});
    list->open_postings(bank);
    list->AllRB->click();
    statement();
    list->go_to_row(list->Query1->rowCount() - 1);
    action("ReconcileBalance1")->trigger();
    const int newer = last_z();
    ASSERT_NE(newer, older);
    EXPECT_EQ(reconciled(bank), "2024-02-05");

    // unreconcile the newest: the date moves back to the older reconciled balance
    list->go_to_row(row_of(newer));
    // The yes answer is given before the action so that the "Unreconcile balance?" question gets
    // it.
    host.answer_yes();
    list->PopupMenu1Popup();
    ASSERT_TRUE(action("UnreconcileBalance1")->isEnabled());
    action("UnreconcileBalance1")->trigger();
    EXPECT_TRUE(host.questions().contains("Unreconcile balance?"));
    EXPECT_EQ(row_of(newer), -1);
    EXPECT_EQ(reconciled(bank), "2024-02-01");

    // "Last reconciled" finds the older balance; a stale date is reset to it
    sql("update account set reconciled = '2024-02-05' where id = " + QString::number(bank));
    list->open_postings(bank);
    host.clear();
    list->LastRecBtn->click();
    EXPECT_EQ(list->current_posting()->txnid, older);
    EXPECT_TRUE(host.said("Latest \"balance reconciled\" date  reset"));
    EXPECT_EQ(reconciled(bank), "2024-02-01");

    // none left: cleared
    list->go_to_row(row_of(older));
    host.answer_yes();
    action("UnreconcileBalance1")->trigger();
    // The stale date is set again after the last Z goes, so the button finds nothing and clears it
    // to empty.
    sql("update account set reconciled = '2024-02-01' where id = " + QString::number(bank));
    list->open_postings(bank);
    host.clear();
    list->LastRecBtn->click();
    EXPECT_TRUE(host.said("Latest \"balance reconciled\" date  cleared"));
    EXPECT_EQ(reconciled(bank), "");
}

// With auto refresh off, the store gets reconcode 1 at once, but the list shows no marks until
// RfrOsLbl is clicked. Row 0 then reads "pstg ok".
TEST_F(RecbalFormTest, ReconcilingAPostingWithAutoRefreshOffWaitsForTheLabel) {
    const int a = pay(2500, {2024, 2, 1});
    pay(1000, {2024, 2, 2});
    list->open_postings(bank);
    action("AutoRefresh1")->setChecked(false);
    list->go_to_row(0);
    action("ReconcilePosting1")->trigger();
    TPstg p;
    ASSERT_TRUE(read_pstg(core(), a, bank, p));
    EXPECT_EQ(p.reconcode, 1);
    EXPECT_TRUE(list->RfrOsLbl->isVisibleTo(list));
    EXPECT_EQ(column(PstgCol::Reconciled), (QStringList{"", ""}));
    emit list->RfrOsLbl->clicked();
    EXPECT_EQ(column(PstgCol::Reconciled), (QStringList{"pstg ok", ""}));
}

TEST_F(RecbalFormTest, TheFormSavesOnlyWhatReads) {
    pay(1000, {2024, 2, 1});
    const int z = reconcile_balance(core(), bank, {2024, 2, 1}, -1000);
    commit_work(core());
    ASSERT_TRUE(recbal->load(z));
    EXPECT_EQ(recbal->windowTitle(), "Reconcile account balance");
    EXPECT_EQ(recbal->NameLbl->text(), "Bank");
    EXPECT_EQ(recbal->TypeLbl->text(), "  ( external account )");
    EXPECT_EQ(recbal->CcyLbl->text(), "GBP");
    EXPECT_EQ(recbal->TxnIdLbl->text(), "Txn id " + QString::number(z));
    EXPECT_EQ(recbal->Edit1->text(), "2024-02-01");
    EXPECT_EQ(recbal->Edit2->text(), "-10.00");
    // An impossible date, and then the amount "ten", each make Save do nothing and ask nothing.
    // Only "-12.50" with a yes moves the Z to 02-03, -1250, updates the account date and accepts
    // the dialog.
    recbal->Edit1->setText("2024-02-30");
    recbal->SaveBtn->click();
    recbal->Edit1->setText("2024-02-03");
    recbal->Edit2->setText("ten");
    recbal->SaveBtn->click();
    EXPECT_EQ(read(z).txndate, (Date{2024, 2, 1})) << "nothing saved while a box does not read";
    EXPECT_TRUE(host.questions().isEmpty());
    recbal->Edit2->setText("-12.50");
    host.answer_yes();
    recbal->SaveBtn->click();
    EXPECT_EQ(recbal->result(), QDialog::Accepted);
    EXPECT_EQ(read(z).txndate, (Date{2024, 2, 3}));
    EXPECT_EQ(read(z).amt, -1250);
    EXPECT_EQ(reconciled(bank), "2024-02-03");
    // a transaction that is no reconciled balance is not loaded
    host.clear();
    // The lowest transaction id is the first payment, not a Z, so load refuses it.
    EXPECT_FALSE(recbal->load(int(query_int64(core(), "select min(id) from txn", 0))));
}

// The newer Z at 02-05 stays, so removing the older one at 02-01 leaves the account's date at
// 2024-02-05.
TEST_F(RecbalFormTest, UnreconcilingAnOlderBalanceKeepsTheNewerDate) {
    pay(1000, {2024, 2, 1});
    const int older = reconcile_balance(core(), bank, {2024, 2, 1}, -1000);
    pay(500, {2024, 2, 5});
    ASSERT_GT(reconcile_balance(core(), bank, {2024, 2, 5}, -1500), 0);
    commit_work(core());
    list->open_postings(bank);
    list->AllRB->click();
    list->go_to_row(row_of(older));
    host.answer_yes();
    list->PopupMenu1Popup();
    action("UnreconcileBalance1")->trigger();
    EXPECT_EQ(row_of(older), -1);
    EXPECT_EQ(reconciled(bank), "2024-02-05");
}

}  // namespace
}  // namespace posting_testing
