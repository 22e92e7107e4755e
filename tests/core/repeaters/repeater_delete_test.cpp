// Deactivating and deleting repeater masters: with no instances, retaining them, and deleting
// them after the freeze and reconciled-balance check of each one.
#include <gtest/gtest.h>

#include "core/repeaters/repeater_delete.h"
#include "support/repeater_fixture.h"

using namespace mintor;
using testing_support::ledger_invariants_hold;

namespace posting_testing {

namespace {

// Fixture that builds a master with three instances, gives the first question `delete_rptr` asks
// for it, and counts master rows.
class RepeaterDeleteTest : public RepeaterTest {
protected:
    // An inactive monthly payment from 2024-01-15 with instances 1 to 3 and their reminders.
    TRptr three() {
        TRptr m = master('M', 1, {2024, 1, 15});
        m.rmdays = 5;
        // A count of 3 stops generation after instance 3 well before the end-of-2024 horizon,
        // which is why the master reads back inactive.
        m.rptct = 3;
        EXPECT_TRUE(write_rptr(core(), m));
        generate(m.id, {2024, 12, 31});
        m = reread(m.id);
        EXPECT_FALSE(m.rptactive);
        EXPECT_EQ(numbers(m.id).size(), 3);
        // Clears the generation's events so each test sees only the questions and messages of its
        // own delete.
        host.clear();
        return m;
    }
    QString choice(const TRptr& m) {
        // The instance count in the text is fixed at 3, so it matches only masters built by
        // `three()`.
        return "Delete Repeater #" + QString::number(m.id) + " : also delete 3 Instance(s)? [Retain Instances/Delete Instances]";
    }
    qint64 rptrs() { return sql_int("select count(*) from rptr"); }
};

TEST_F(RepeaterDeleteTest, OnlyAnInactiveMasterIsDeleted) {
    // Id 42 has no master row here, so the call fails before asking anything.
    EXPECT_FALSE(delete_rptr(core(), 42));
    EXPECT_EQ(host.messages(), QStringList{"Repeater master not found 42"});
    host.clear();
    const TRptr m = master('M', 1, {2024, 1, 15});
    EXPECT_FALSE(delete_rptr(core(), m.id));
    EXPECT_EQ(host.messages(), QStringList{"Cannot delete - Repeater Master is still active"});
    // Deactivation is done first because the previous call shows an active master is refused.
    ASSERT_TRUE(deactivate_rptr(core(), m.id));
    EXPECT_FALSE(reread(m.id).rptactive);
    // The "no" pass runs first so the master still exists for the "yes" pass; only "yes" removes
    // the row.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        host.clear();
        host.answer(yes);
        EXPECT_EQ(delete_rptr(core(), m.id), yes);
        EXPECT_EQ(host.questions(), QStringList{"Delete Repeater #" + QString::number(m.id) +
                                                "  Master with no instances - are you sure?"});
        EXPECT_EQ(rptrs(), yes ? 0 : 1);
    }
}

TEST_F(RepeaterDeleteTest, RetainedInstancesStayAsStandAloneTransactions) {
    const TRptr m = three();
    const QList<int> before = ids(m.id);
    // Cancel, then Retain declined at the confirmation
    host.answer(0);
    EXPECT_FALSE(delete_rptr(core(), m.id));
    // Answer 1 picks "Retain Instances" and the following no declines the confirmation, so the
    // master row survives both calls.
    host.answer(1);
    host.answer_no();
    EXPECT_FALSE(delete_rptr(core(), m.id));
    EXPECT_EQ(rptrs(), 1);
    // Cleared so the joined questions hold only the two asked by the successful run.
    host.clear();
    host.answer(1);
    host.answer_yes();
    EXPECT_TRUE(delete_rptr(core(), m.id));
    EXPECT_EQ(host.questions().join("|").toStdString(),
              (choice(m) + "|Delete Repeater #" + QString::number(m.id) +
               " Master, retaining Instances as stand-alone txns - are you sure?")
                  .toStdString());
    EXPECT_EQ(rptrs(), 0);
    EXPECT_EQ(ids(m.id), before) << "they keep their master id";
    EXPECT_EQ(numbers(m.id), (QList<int>{1, 2, 3}));
    // The three reminders stay with the retained instances.
    EXPECT_EQ(sql_int("select count(*) from remdr"), 3);
    TTxn t;
    ASSERT_TRUE(read_txn(core(), before.first(), t));
    EXPECT_EQ(t.freq, QChar('X')) << "read without a master";
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

TEST_F(RepeaterDeleteTest, DeletedInstancesGoWithTheirPostingsAndReminders) {
    const TRptr m = three();
    struct Case {
        const char* what;
        std::vector<bool> answers;  // after the choice "Delete Instances"
        bool deleted;
    };
    // The cases run in order on one master; the first two refuse and keep it, so the third still
    // finds all three instances to delete.
    const Case cases[] = {
        {"not sure", {false}, false},
        {"not really sure", {true, false}, false},
        {"sure", {true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear();
        host.answer(2);
        for (const bool a : c.answers) host.answer(a);
        EXPECT_EQ(delete_rptr(core(), m.id), c.deleted);
        QStringList asked{choice(m), "Delete Repeater #" + QString::number(m.id) + " Master and all Instances - are you sure?",
                          "Delete 3 instances, are you really sure?"};
        // One question per queued answer plus the choice: "not sure" has one answer, so the first
        // two texts are expected.
        EXPECT_EQ(host.questions().join("|").toStdString(), asked.mid(0, int(c.answers.size()) + 1).join("|").toStdString());
        EXPECT_EQ(rptrs(), c.deleted ? 0 : 1);
        EXPECT_EQ(numbers(m.id).size(), c.deleted ? 0 : 3);
    }
    // Only the last case deleted, so these totals show its instances took their postings and
    // reminders with them.
    EXPECT_EQ(txns(), 0);
    EXPECT_EQ(pstgs(), 0);
    EXPECT_EQ(sql_int("select count(*) from remdr"), 0);
    EXPECT_TRUE(core().run.rebal_needed);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

TEST_F(RepeaterDeleteTest, ReconciledInstancesAreDeletedOnlyWithConsent) {
    const TRptr m = three();
    // Instances fall on 2024-01-15, 02-15 and 03-15, so a reconciled date of 2024-02-20 covers
    // instances 1 and 2 but not 3.
    sql("update account set reconciled = '2024-02-20' where id = " + QString::number(bank));
    const QString warning = "Reconciled balance for account \"Bank\"will be altered!\rContinue to add/amend/delete "
                            "transaction - are you sure ?";
    // refused at the first reconciled instance: nothing at all is deleted
    host.answer(2);
    // Answer 2 chooses "Delete Instances", two yeses pass both confirmations, and the no refuses
    // the warning, which is the fourth question.
    host.answer_yes(2);
    host.answer_no();
    EXPECT_FALSE(delete_rptr(core(), m.id));
    ASSERT_EQ(host.questions().size(), 4);
    EXPECT_EQ(host.questions()[3].toStdString(), warning.toStdString());
    EXPECT_EQ(rptrs(), 1);
    EXPECT_EQ(numbers(m.id).size(), 3);
    // Gento still 3 and all three instances present show the refusal undid every earlier step of
    // that run.
    EXPECT_EQ(reread(m.id).gento, 3);

    // consent for both reconciled instances (1 and 2; the third is after the reconciled date)
    host.clear();
    host.answer(2);
    // Two yeses for the confirmations and four for the two reconciled instances, each of which
    // asks both a reconciled-balance and a "really really sure" question.
    host.answer_yes(2 + 4);
    EXPECT_TRUE(delete_rptr(core(), m.id));
    EXPECT_EQ(host.questions().filter("Reconciled balance").size(), 2);
    EXPECT_EQ(host.questions().filter("really really sure").size(), 2);
    EXPECT_EQ(rptrs(), 0);
    EXPECT_EQ(txns(), 0);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

// With the ledger frozen, choosing "Delete Instances" ends with a message and leaves the master
// and all three instances.
TEST_F(RepeaterDeleteTest, AFrozenLedgerKeepsTheInstances) {
    const TRptr m = three();
    core().settings.db_frozen = true;
    host.answer(2);
    EXPECT_FALSE(delete_rptr(core(), m.id));
    EXPECT_EQ(host.messages(), QStringList{"Cannot delete txn, database is frozen"});
    EXPECT_EQ(rptrs(), 1);
    EXPECT_EQ(numbers(m.id).size(), 3);
}

}  // namespace

}  // namespace posting_testing
