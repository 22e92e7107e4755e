// The posting rules: for every type the accounts posted, their contras, dates, signs,
// currencies, amounts, values, seq, channel and display flags; cancelled transactions,
// masters, the diary posting and the rebalance-needed rule.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/posting/posting.h"
#include "core/posting/txn_write.h"
#include "support/posting_fixture.h"

using namespace mintor;

namespace posting_testing {


// One expected posting: account slot (1, 2, 4 or 0 for none), contra slot, currency, amount,
// value, date, channel, recamt, dprngbal.
struct Row {
    // 1, 2 and 4 name the transaction's accid slots. Any other value reads as account 0 through
    // slot_account.
    int slot;
    int contra_slot;
    const char* ccy;
    qint64 amt;
    qint64 val;
    Date date;
    int chnum;
    // Left at its defaults for every type except Z, where the reconciled balance lands.
    qint64 recamt = 0;
    // True everywhere except the diary posting.
    bool dprngbal = true;
};

// make builds the transaction from the fixture's accounts. rows lists the postings in the order
// ruled_postings yields them.
struct Case {
    const char* what;
    std::function<TTxn(PostingTest&)> make;
    std::vector<Row> rows;
};

class PostingRulesTest : public PostingTest {
protected:
    int slot_account(const TTxn& t, int slot) {
        switch (slot) {
        case 1: return t.accid1;
        case 2: return t.accid2;
        case 4: return t.accid4;
        default: return 0;
        }
    }
    // Saves the case's transaction, then checks what was written two ways: row by row against the
    // expectations, and against ruled_postings, which computes the same rows without the database.
    void check(const Case& c) {
        SCOPED_TRACE(c.what);
        TTxn t = c.make(*this);
        ASSERT_TRUE(save_txn(core(), t));
        ASSERT_GT(t.id, 0);
        QList<int> objids;
        for (const Row& r : c.rows) objids << slot_account(t, r.slot);
        // Sorted because the check compares the set of accounts, whatever order the rows were
        // listed in.
        std::sort(objids.begin(), objids.end());
        EXPECT_EQ(posted_accounts(t.id), objids);
        for (const Row& r : c.rows) {
            const int objid = slot_account(t, r.slot);
            SCOPED_TRACE(objid);
            // A posting is looked up by transaction and account, so each account may appear only
            // once in a transaction.
            const TPstg p = pstg(t.id, objid);
            EXPECT_EQ(p.contra, slot_account(t, r.contra_slot));
            EXPECT_EQ(p.ccy, QString::fromLatin1(r.ccy));
            EXPECT_EQ(p.amt, r.amt);
            EXPECT_EQ(p.val, r.val);
            EXPECT_EQ(p.pstgdate, r.date);
            EXPECT_EQ(p.chnum, r.chnum);
            EXPECT_EQ(p.recamt, r.recamt);
            EXPECT_EQ(p.dprngbal, r.dprngbal);
            EXPECT_TRUE(p.dppstgdate);
            EXPECT_EQ(p.reconcode, 0);
            EXPECT_EQ(p.txntype, t.type);
            EXPECT_EQ(p.batchnum, t.batchnum);
            // Seq is the transaction id, except for a reconciled balance. Its 99999999 puts it
            // after every other posting on the same date.
            EXPECT_EQ(p.seq, t.type == QChar('Z') ? 99999999 : t.id);
        }
        // the rules as the freeze check and reassigning read them: the rows written, in order
        const std::vector<RuledPosting> ruled = ruled_postings(t, core().run.base_ccy);
        ASSERT_EQ(ruled.size(), c.rows.size());
        for (size_t i = 0; i < ruled.size(); ++i) {
            const Row& r = c.rows[i];
            const TPstg& p = ruled[i].row;
            // Slot 0 stands for the diary posting.
            const PostingSlot slot = r.slot == 1   ? PostingSlot::Accid1
                                     : r.slot == 2 ? PostingSlot::Accid2
                                     : r.slot == 4 ? PostingSlot::Accid4
                                                   : PostingSlot::Diary;
            EXPECT_EQ(ruled[i].slot, slot) << i;
            const TPstg stored = pstg(t.id, p.objid);
            EXPECT_EQ(p.objid, slot_account(t, r.slot));
            EXPECT_EQ(p.contra, stored.contra);
            EXPECT_EQ(p.ccy, stored.ccy);
            EXPECT_EQ(p.amt, stored.amt);
            EXPECT_EQ(p.val, stored.val);
            EXPECT_EQ(p.recamt, stored.recamt);
            EXPECT_EQ(p.pstgdate, stored.pstgdate);
            EXPECT_EQ(p.chnum, stored.chnum);
            EXPECT_EQ(p.dprngbal, stored.dprngbal);
        }
        EXPECT_TRUE(testing_support::ledger_invariants_hold(core()));
    }
};

TEST_F(PostingRulesTest, EachTypePostsItsAccountsWithTheirSignsDatesAndCurrencies) {
    // d is the date each case's transaction is built on, and later is the separate posting date
    // some cases set.
    const Date d{2024, 3, 1}, later{2024, 3, 4};
    const std::vector<Case> cases = {
        {"base-currency payment of 100.00, one date; the channel only on the external posting",
         [](PostingTest& f) {
             TTxn t = f.txn('P', f.bank, f.shop, f.food, 10000);
             t.chnum = 7;
             return t;
         },
         {{1, 2, "GBP", -10000, -10000, d, 7}, {2, 1, "GBP", 10000, 10000, d, 0}, {4, 2, "GBP", -10000, -10000, d, 0}}},
        {"payment with a separate posting date: external and counterparty on it, internal on the actual date",
         [](PostingTest& f) {
             TTxn t = f.txn('P', f.bank, f.shop, f.food, 10000);
             t.date2 = {2024, 3, 4};
             return t;
         },
         {{1, 2, "GBP", -10000, -10000, later, 0},
          {2, 1, "GBP", 10000, 10000, later, 0},
          {4, 2, "GBP", -10000, -10000, d, 0}}},
        {"foreign receipt of 50.00 at 1.25: the internal posting in base currency at the value",
         [](PostingTest& f) {
             TTxn t = f.txn('R', f.usd_bank, f.employer, f.salary, 5000, {2024, 3, 1}, "USD");
             t.val = 4000;
             return t;
         },
         {{1, 2, "USD", 5000, 4000, d, 0}, {2, 1, "USD", -5000, -4000, d, 0}, {4, 2, "GBP", 4000, 4000, d, 0}}},
        {"payment without internal account: two postings",
         [](PostingTest& f) { return f.txn('P', f.bank, f.shop, 0, 2500); },
         {{1, 2, "GBP", -2500, -2500, d, 0}, {2, 1, "GBP", 2500, 2500, d, 0}}},
        {"cancelled payment keeps three postings with nothing on them",
         [](PostingTest& f) {
             TTxn t = f.txn('P', f.bank, f.shop, f.food, 10000);
             t.cancelled = true;
             return t;
         },
         {{1, 2, "GBP", 0, 0, d, 0}, {2, 1, "GBP", 0, 0, d, 0}, {4, 2, "GBP", 0, 0, d, 0}}},
        {"transfer: -amt from, +amt to, no value; the channel only on the first",
         [](PostingTest& f) {
             TTxn t = f.txn('C', f.bank, f.cash, 0, 3000);
             t.chnum = 7;
             t.date2 = {2024, 3, 4};
             return t;
         },
         {{1, 2, "GBP", -3000, 0, later, 7}, {2, 1, "GBP", 3000, 0, later, 0}}},
        {"internal transfer",
         [](PostingTest& f) { return f.txn('C', f.savings, f.food, 0, 1500); },
         {{1, 2, "GBP", -1500, 0, d, 0}, {2, 1, "GBP", 1500, 0, d, 0}}},
        {"FX gain/loss of -12.34 as is to both accounts, on txndate",
         [](PostingTest& f) {
             TTxn t = f.txn('F', f.fees, f.usd_bank, 0, -1234);
             t.date2 = {2024, 3, 4};
             return t;
         },
         {{1, 2, "GBP", -1234, 0, d, 0}, {2, 1, "GBP", -1234, 0, d, 0}}},
        {"FX gain without second account",
         [](PostingTest& f) { return f.txn('F', f.fees, 0, 0, 500); },
         {{1, 0, "GBP", 500, 0, d, 0}}},
        {"reconciled balance: nothing posted, the balance in recamt, last of its day",
         [](PostingTest& f) { return f.txn('Z', f.bank, 0, 0, -45678); },
         {{1, 0, "GBP", 0, 0, d, 0, -45678}}},
        {"cancelled reconciled balance keeps its recamt",
         [](PostingTest& f) {
             TTxn t = f.txn('Z', f.bank, 0, 0, 45678);
             t.cancelled = true;
             return t;
         },
         {{1, 0, "GBP", 0, 0, d, 0, 45678}}},
        {"diary entry: one posting to no account, no running balance shown",
         [](PostingTest& f) { return f.txn('D', 0, 0, 0, 0); },
         {{0, 0, "GBP", 0, 0, d, 0, 0, false}}},
    };
    for (const Case& c : cases) check(c);
}

// A negative stored amount gives the same postings as its positive. The slot decides the sign: the
// bank and food postings are always negative here, and the shop posting is positive.
TEST_F(PostingRulesTest, SignsNeverDependOnTheSignOfTheStoredAmount) {
    TTxn p = txn('P', bank, shop, food, -10000);
    p.val = -10000;
    ASSERT_TRUE(save_txn(core(), p));
    EXPECT_EQ(pstg(p.id, bank).amt, -10000);
    EXPECT_EQ(pstg(p.id, shop).amt, 10000);
    EXPECT_EQ(pstg(p.id, food).amt, -10000);
    TTxn c = txn('C', bank, cash, 0, -700);
    ASSERT_TRUE(save_txn(core(), c));
    EXPECT_EQ(pstg(c.id, bank).amt, -700);
    EXPECT_EQ(pstg(c.id, cash).amt, 700);
}

// Both calls report success yet write nothing. A master is never posted, and an unknown type has
// no rule.
TEST_F(PostingRulesTest, MastersAndUnknownTypesPostNothing) {
    TTxn master = txn('P', bank, shop, food, 10000);
    master.kind = TxnKind::Master;
    EXPECT_TRUE(post_txn(core(), master));
    TTxn odd = txn('X', bank, shop, food, 10000);
    odd.id = 41;
    EXPECT_TRUE(post_txn(core(), odd));
    EXPECT_EQ(pstgs(), 0);
}

// From amt -300 and val 120: Credit gives +300/+120, Debit gives -300/-120, and AsIs keeps
// -300/+120. A call with account 0 writes nothing but still succeeds.
TEST_F(PostingRulesTest, PostOneSkipsAccountZeroAndAppliesTheCode) {
    TTxn t = txn('F', fees, 0, 0, -300);
    t.id = 5;
    t.val = 120;
    const TPstg tpl = posting_template(t);
    EXPECT_TRUE(post_one(core(), tpl, 0, fees, SignCode::Credit));
    EXPECT_EQ(pstgs(), 0);
    EXPECT_TRUE(post_one(core(), tpl, fees, bank, SignCode::Credit));
    EXPECT_TRUE(post_one(core(), tpl, bank, fees, SignCode::Debit));
    EXPECT_TRUE(post_one(core(), tpl, cash, fees, SignCode::AsIs));
    EXPECT_EQ(pstg(5, fees).amt, 300);
    EXPECT_EQ(pstg(5, fees).val, 120);
    EXPECT_EQ(pstg(5, bank).amt, -300);
    EXPECT_EQ(pstg(5, bank).val, -120);
    EXPECT_EQ(pstg(5, cash).amt, -300);
    EXPECT_EQ(pstg(5, cash).val, 120);
    // The second account argument becomes the posting's contra.
    EXPECT_EQ(pstg(5, bank).contra, fees);
}

// Debit gives minus the magnitude and Credit gives plus it. The qint64 minimum stays itself under
// Debit, and under Credit it comes out as the maximum.
TEST_F(PostingRulesTest, SignCodesTable) {
    const qint64 lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
    struct S {
        qint64 figure;
        SignCode code;
        qint64 result;
    };
    for (const S& s : std::vector<S>{{5, SignCode::Debit, -5},
                                     {-5, SignCode::Debit, -5},
                                     {5, SignCode::Credit, 5},
                                     {-5, SignCode::Credit, 5},
                                     {-5, SignCode::AsIs, -5},
                                     {0, SignCode::Debit, 0},
                                     {lo, SignCode::Debit, lo},
                                     {lo, SignCode::Credit, hi},
                                     {hi, SignCode::Debit, -hi}})
        EXPECT_EQ(apply_sign(s.figure, s.code), s.result) << s.figure << " " << int(s.code);
}

// The fixture period ends on 31 March 2024. A nonzero payment on that date or any earlier one sets
// the flag, while one on 1 April or one of zero amount leaves it clear.
TEST_F(PostingRulesTest, RebalanceNeededOnlyForNonZeroPostingsOnOrBeforeTheEnd) {
    struct R {
        const char* what;
        Date date;
        qint64 amt;
        bool needed;
    };
    for (const R& r : std::vector<R>{{"after the period end", {2024, 4, 1}, 1000, false},
                                     {"on the period end", {2024, 3, 31}, 1000, true},
                                     {"inside the period", {2024, 2, 10}, 1000, true},
                                     {"before the period", {2023, 12, 31}, 1000, true},
                                     {"zero amount inside the period", {2024, 2, 10}, 0, false}}) {
        // Reset before each case so that the flag shows only this save.
        set_rebalance_needed(core(), false);
        TTxn t = txn('P', bank, shop, food, r.amt, r.date);
        ASSERT_TRUE(save_txn(core(), t)) << r.what;
        EXPECT_EQ(core().run.rebal_needed, r.needed) << r.what;
    }
    // a diary entry or a reconciled balance carries no amount
    set_rebalance_needed(core(), false);
    // A reconciled balance of 5000 posts amt 0, so, like a zero payment, it leaves the flag clear.
    TTxn z = txn('Z', bank, 0, 0, 5000, {2024, 2, 10});
    ASSERT_TRUE(save_txn(core(), z));
    EXPECT_FALSE(core().run.rebal_needed);
}

TEST_F(PostingRulesTest, ADuplicateAccountLeavesNoPostingOfTheTransaction) {
    // a transfer to the account it comes from cannot have two postings with one key
    TTxn t = txn('C', bank, bank, 0, 100);
    t.id = 9;
    // Both postings would have the key (9, bank). The second insert fails with a database error
    // reported through the host, and the first one is rolled back with it.
    EXPECT_FALSE(post_txn(core(), t));
    ASSERT_EQ(host.messages().size(), 1);
    EXPECT_TRUE(host.messages()[0].startsWith("EDatabaseError"));
    EXPECT_EQ(pstgs(), 0) << "the first posting is undone with the failing second";
}

}  // namespace posting_testing
