// Diary entries: a type D transaction with one posting to no account.
#include <gtest/gtest.h>

#include "core/posting/diary.h"
#include "support/posting_fixture.h"

using namespace mintor;

namespace posting_testing {

// Uses the posting fixture unchanged.
class DiaryTest : public PostingTest {};

TEST_F(DiaryTest, AnEntryIsOneTransactionWithOnePostingToNoAccount) {
    TTxn t;
    // 45 characters, so the stored narrative shows the cut to 40.
    const QString text = QString(45, QChar('d'));
    ASSERT_TRUE(write_diary_entry(core(), {2024, 3, 5}, text, &t));
    // Reads the entry back from the database instead of trusting the record filled in by the
    // write.
    const TTxn stored = [&] {
        TTxn r;
        EXPECT_TRUE(read_txn(core(), t.id, r));
        return r;
    }();
    EXPECT_EQ(stored.type, 'D');
    EXPECT_EQ(stored.narrative, text.left(40));
    EXPECT_EQ(stored.txndate, (Date{2024, 3, 5}));
    EXPECT_EQ(stored.actualtxndate, (Date{2024, 3, 5}));
    EXPECT_EQ(stored.ccy, "GBP");
    EXPECT_EQ(stored.accid1 + stored.accid2 + stored.accid4, 0);
    // A single posting to objid 0, the same slot the posting rules call Diary.
    EXPECT_EQ(posted_accounts(t.id), QList<int>{0});
    const TPstg p = pstg(t.id, 0);
    EXPECT_EQ(p.txntype, 'D');
    EXPECT_EQ(p.amt, 0);
    // dprngbal false means no running balance is shown. dppstgdate stays true, as it does on every
    // posting in the rules test.
    EXPECT_FALSE(p.dprngbal);
    EXPECT_TRUE(p.dppstgdate);
    EXPECT_FALSE(core().run.rebal_needed) << "a diary entry changes no balance";

    // a second entry on the same day is a transaction of its own
    TTxn t2;
    ASSERT_TRUE(write_diary_entry(core(), {2024, 3, 5}, "again", &t2));
    // Ids are handed out one after another, so a same-day entry gets the next id instead of
    // reusing or merging.
    EXPECT_EQ(t2.id, t.id + 1);
    EXPECT_TRUE(testing_support::ledger_invariants_hold(core()));
}

TEST_F(DiaryTest, RefusedWithoutADateOrWhileFrozen) {
    const qint64 before = txns();
    // An empty Date is refused before anything is written.
    EXPECT_FALSE(write_diary_entry(core(), Date{}, "no date"));
    EXPECT_EQ(host.messages(), QStringList{"A diary entry needs a date"});
    host.clear();
    core().settings.db_frozen = true;
    EXPECT_FALSE(write_diary_entry(core(), {2024, 3, 5}, "frozen"));
    EXPECT_EQ(host.messages(), QStringList{"Cannot add diary entry, database is frozen"});
    // Neither refusal leaves a transaction or a posting behind.
    EXPECT_EQ(txns(), before);
    EXPECT_EQ(pstgs(), 0);
}

}  // namespace posting_testing
