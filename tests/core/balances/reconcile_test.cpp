// Reconciliation in the core: single postings marked and cleared, reconciled balances made,
// edited and removed, and the account's reconciled date that follows them.
#include <gtest/gtest.h>

#include "core/balances/reconcile.h"
#include "core/balances/running_balances.h"
#include "core/posting/posting.h"
#include "core/store/accounts.h"
#include "support/maintenance_fixture.h"

using namespace mintor;

namespace posting_testing {
namespace {

// The read helpers fail the test when the account or posting is missing. pay stores a payment and
// returns its transaction id.
class ReconcileTest : public MaintenanceTest {
protected:
    QString reconciled(int accid) {
        Tacc a;
        EXPECT_TRUE(read_acc(core(), accid, a));
        return a.reconciled;
    }
    TPstg pstg(int txnid, int objid) {
        TPstg p;
        EXPECT_TRUE(read_pstg(core(), txnid, objid, p));
        return p;
    }
    int pay(qint64 amt, Date d) { return stored(payment(amt, d)); }
};

TEST_F(ReconcileTest, BalanceOnABusyDaySortsLastAndCarriesTheDaysClosingBalance) {
    pay(1000, {2024, 3, 1});
    pay(250, {2024, 3, 2});
    pay(300, {2024, 3, 2});
    pay(450, {2024, 3, 2});
    set_rebalance_needed(core(), false);
    // The payments total 1000 + 250 + 300 + 450 = 2000 by 2024-03-02, matching the stated balance
    // of -2000.
    const int z = reconcile_balance(core(), bank, {2024, 3, 2}, -2000);
    ASSERT_GT(z, 0);
    const TTxn t = read(z);
    EXPECT_EQ(t.type, QChar('Z'));
    EXPECT_EQ(t.amt, -2000);
    EXPECT_EQ(t.accid1, bank);
    // The balance's posting carries no amount or value, only recamt, and its seq puts it after the
    // day's other postings.
    const TPstg p = pstg(z, bank);
    EXPECT_EQ(p.seq, kReconSeq);
    EXPECT_EQ(p.amt, 0);
    EXPECT_EQ(p.val, 0);
    EXPECT_EQ(p.recamt, -2000);
    EXPECT_EQ(reconciled(bank), "2024-03-02");
    // a reconciled balance changes no figure
    EXPECT_FALSE(core().run.rebal_needed);
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join("|").toStdString();
}

TEST_F(ReconcileTest, TheReconciledDateOnlyMovesForwardWhenABalanceIsReconciled) {
    pay(1000, {2024, 3, 1});
    ASSERT_GT(reconcile_balance(core(), bank, {2024, 3, 5}, -1000), 0);
    // Reconciling an earlier date leaves the account's newer date in place.
    ASSERT_GT(reconcile_balance(core(), bank, {2024, 3, 1}, -1000), 0);
    EXPECT_EQ(reconciled(bank), "2024-03-05");
    // an unreadable stored date counts as earlier than any date
    sql("update account set reconciled = 'rubbish' where id = " + QString::number(cash));
    // With 'rubbish' stored, 2024-02-01 counts as newer and replaces it.
    ASSERT_GT(reconcile_balance(core(), cash, {2024, 2, 1}, 0), 0);
    EXPECT_EQ(reconciled(cash), "2024-02-01");
}

TEST_F(ReconcileTest, UnreconcilingMovesTheDateBackToThePreviousBalanceThenClearsIt) {
    const int older = reconcile_balance(core(), bank, {2024, 2, 1}, 0);
    const int newer = reconcile_balance(core(), bank, {2024, 3, 1}, 0);
    ASSERT_GT(older, 0);
    ASSERT_GT(newer, 0);
    // Each unreconcile asks for confirmation, and the queued yes answers it.
    host.answer_yes();
    ASSERT_TRUE(unreconcile_balance(core(), newer));
    EXPECT_TRUE(host.questions().contains("Unreconcile balance?"));
    // Removing the newer balance falls back to the older one's date. Removing the last one leaves
    // the date empty and newest_reconciled_date at 0.
    EXPECT_EQ(reconciled(bank), "2024-02-01");
    host.answer_yes();
    ASSERT_TRUE(unreconcile_balance(core(), older));
    EXPECT_EQ(reconciled(bank), "");
    EXPECT_EQ(newest_reconciled_date(core(), bank), 0);
}

TEST_F(ReconcileTest, DeletingAnOlderBalanceKeepsTheNewerDate) {
    const int older = reconcile_balance(core(), bank, {2024, 2, 1}, 0);
    ASSERT_GT(reconcile_balance(core(), bank, {2024, 3, 1}, 0), 0);
    host.answer_yes();
    // Removing a balance older than the newest leaves the account's date alone.
    ASSERT_TRUE(unreconcile_balance(core(), older));
    EXPECT_EQ(reconciled(bank), "2024-03-01");
}

TEST_F(ReconcileTest, UnreconcileRefusesATransactionThatIsNoReconciledBalance) {
    const int p = pay(100, {2024, 3, 1});
    // A plain payment is refused with a program error and stays in place.
    EXPECT_FALSE(unreconcile_balance(core(), p));
    EXPECT_TRUE(host.said("Program error : Txn " + QString::number(p) + " is not a reconciled balance"));
    EXPECT_EQ(read(p).id, p);
}

TEST_F(ReconcileTest, PostingMarkSetAndClearedWithoutRebalance) {
    const int p = pay(100, {2024, 3, 1});
    set_rebalance_needed(core(), false);
    // Marking sets reconcode 1 on the bank's posting only. Neither marking nor clearing calls for
    // a rebalance.
    ASSERT_TRUE(reconcile_pstg(core(), p, bank, true));
    EXPECT_EQ(pstg(p, bank).reconcode, 1);
    EXPECT_EQ(pstg(p, shop).reconcode, 0);
    EXPECT_FALSE(core().run.rebal_needed);
    ASSERT_TRUE(reconcile_pstg(core(), p, bank, false));
    EXPECT_EQ(pstg(p, bank).reconcode, 0);
}

TEST_F(ReconcileTest, PostingMarkRefusals) {
    const int p = pay(100, {2024, 3, 1});
    const int z = reconcile_balance(core(), bank, {2024, 3, 1}, -100);
    EXPECT_FALSE(reconcile_pstg(core(), z, bank, true));  // a reconciled balance takes no mark
    // A posting with reconcode 2 cannot be cleared by this call and keeps its code.
    sql("update pstg set reconcode = 2 where txnid = " + QString::number(p));
    EXPECT_FALSE(reconcile_pstg(core(), p, bank, false));
    EXPECT_EQ(pstg(p, bank).reconcode, 2);
    sql("update pstg set reconcode = 0 where txnid = " + QString::number(p));
    // A frozen database refuses both the mark and a new balance, and reconcile_balance then
    // returns id 0.
    core().settings.db_frozen = true;
    host.clear();
    EXPECT_FALSE(reconcile_pstg(core(), p, bank, true));
    EXPECT_EQ(reconcile_balance(core(), bank, {2024, 3, 2}, 0), 0);
    EXPECT_TRUE(host.said("Cannot reconcile, database is frozen"));
    EXPECT_EQ(pstg(p, bank).reconcode, 0);
}

TEST_F(ReconcileTest, LastReconciledStoresAndClears) {
    ASSERT_TRUE(set_last_reconciled(core(), bank, "2024-01-31"));
    EXPECT_EQ(reconciled(bank), "2024-01-31");
    // An empty date clears the stored one.
    ASSERT_TRUE(set_last_reconciled(core(), bank, ""));
    EXPECT_EQ(reconciled(bank), "");
}

TEST_F(ReconcileTest, EditingABalanceRepostsItAndTheDateFollows) {
    pay(100, {2024, 3, 1});
    const int older = reconcile_balance(core(), bank, {2024, 2, 1}, 0);
    const int z = reconcile_balance(core(), bank, {2024, 3, 1}, -100);
    ASSERT_GT(older, 0);
    // Every confirmation is answered yes until the default changes.
    host.set_default_answer(true);
    // moved later: the account's date follows
    ASSERT_TRUE(edit_reconciled_balance(core(), z, {2024, 3, 10}, -150));
    EXPECT_EQ(read(z).amt, -150);
    EXPECT_EQ(pstg(z, bank).recamt, -150);
    EXPECT_EQ(pstg(z, bank).pstgdate, (Date{2024, 3, 10}));
    EXPECT_EQ(pstg(z, bank).seq, kReconSeq);
    EXPECT_EQ(reconciled(bank), "2024-03-10");
    // moved before the older balance: the date is the newest one left
    ASSERT_TRUE(edit_reconciled_balance(core(), z, {2024, 1, 15}, -150));
    EXPECT_EQ(reconciled(bank), "2024-02-01");
    // declined: nothing changes
    host.set_default_answer(false);
    // A declined edit returns false and keeps both the amount and the date.
    EXPECT_FALSE(edit_reconciled_balance(core(), z, {2024, 3, 20}, 0));
    EXPECT_EQ(read(z).amt, -150);
    EXPECT_EQ(reconciled(bank), "2024-02-01");
}

}  // namespace
}  // namespace posting_testing
