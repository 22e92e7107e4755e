// Editing a repeater through the save of an entered transaction: an instance's changes carried
// to the later instances (and not to the earlier ones) with every question and refusal, and
// an edited master written back so that only instances still to come follow it.
#include <gtest/gtest.h>

#include "core/repeaters/repeater_calls.h"
#include "core/repeaters/repeater_delete.h"
#include "core/store/rptr_record.h"
#include "core/posting/txn_save.h"
#include "support/repeater_fixture.h"

using namespace mintor;
using testing_support::ledger_invariants_hold;

namespace posting_testing {

namespace {

class RepeaterEditTest : public RepeaterTest {
protected:
    // A monthly payment of 25.00 from 2024-01-10 with instances 1 to 7 (the 7th beyond the horizon).
    void SetUp() override {
        RepeaterTest::SetUp();
        // Monthly from 2024-01-10 with a horizon of 2024-06-30 writes January to June plus July as
        // the one instance beyond, so gento is 7.
        m = master('M', 1, {2024, 1, 10});
        generate(m.id, {2024, 6, 30});
        ASSERT_EQ(reread(m.id).gento, 7);
        host.clear();
    }
    // The edit entry of instance n.
    TxnEntry edit_of(int n) {
        TxnEntry e;
        e.edit_mode = true;
        EXPECT_TRUE(read_txn(core(), ids(m.id).at(n - 1), e.old_rec));
        e.rec = e.old_rec;
        return e;
    }
    // Amounts in instance order, so index 0 is instance 1.
    QList<int> amounts() { return ints("select amt from txn" + where(m.id) + " order by instance"); }
    TRptr m;
};

TEST_F(RepeaterEditTest, AnInstanceEditIsCarriedToTheLaterInstancesOnly) {
    const QList<int> before = ids(m.id);
    TxnEntry e = edit_of(3);
    // Amount and value are both set so the edit changes one field pair consistently.
    e.rec.amt = e.rec.val = 3000;
    e.rec.narrative = "Rent 2024";
    // Three yeses answer the update question, the "apply to later instances" question and the
    // impact question, in that order.
    host.answer_yes(3);
    ASSERT_EQ(save_entered_txn(core(), e), EntrySave::Saved);
    EXPECT_EQ(host.questions().join("|").toStdString(),
              "Update existing transaction - OK ?|"
              "Also apply these changes to later instances?\rField(s) : amt, description|"
              "Update will impact 4 existing later instances #4 to #7\ras well as future instances - OK ?");
    // Instances 1 and 2 keep 2500, instance 3 takes the edit, and 4 to 7 receive it carried
    // forward.
    EXPECT_EQ(amounts(), (QList<int>{2500, 2500, 3000, 3000, 3000, 3000, 3000}));
    EXPECT_EQ(dates(m.id), (QList<int>{20240110, 20240210, 20240310, 20240410, 20240510, 20240610, 20240710}));
    EXPECT_EQ(ids(m.id).mid(0, 3), before.mid(0, 3)) << "instances up to the edited one stay";
    // Five rows: the edited instance 3 plus the four later ones it was carried to.
    EXPECT_EQ(sql_int("select count(*) from txn" + where(m.id) + " and narrative = 'Rent 2024'"), 5);
    const TRptr after = reread(m.id);
    EXPECT_EQ(after.amt, 3000);
    EXPECT_EQ(after.narrative, "Rent 2024");
    // The master takes the new amount and narrative but keeps gento 7 and stays active.
    EXPECT_EQ(after.gento, 7);
    EXPECT_TRUE(after.rptactive);
    EXPECT_EQ(pstg(ids(m.id).at(5), bank).amt, -3000) << "the regenerated instances are posted";
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

// All cases run in order on the same data, so a change made by one case stays for the next and for
// the checks after the loop.
TEST_F(RepeaterEditTest, TheQuestionsAndRefusalsOfCarryingAnEditForward) {
    struct Case {
        const char* what;
        int inst;
        std::function<void(TTxn&)> change;
        std::vector<bool> answers;  // after "Update existing transaction - OK ?"
        QStringList said;           // messages
        QStringList asked;          // questions after the first
        bool master_changed;
    };
    const QString apply = "Also apply these changes to later instances?\rField(s) : ";
    // In the date case no question follows the first, because a message says the date fields
    // cannot be carried, so its answer list is empty.
    const Case cases[] = {
        {"declined", 3, [](TTxn& t) { t.amt = t.val = 4000; }, {false}, {}, {apply + "amt"}, false},
        {"impact declined", 3, [](TTxn& t) { t.amt = t.val = 4500; }, {true, false}, {},
         {apply + "amt", "Update will impact 4 existing later instances #4 to #7\ras well as future instances - OK ?"},
         false},
        {"one later instance", 6, [this](TTxn& t) { t.accid4 = savings; }, {true, true}, {},
         {apply + "accid4", "Update will impact 1 existing later instance #7\ras well as future instances - OK ?"},
         true},
        {"dates are not carried", 3,
         [](TTxn& t) {
             // Changing the transaction and posting dates is reported as the fields txndate and
             // pstgdate.
             t.actualtxndate = {2024, 3, 11};
             t.txndate = {2024, 3, 11};
             t.date2 = {2024, 3, 12};
         },
         {}, {"These changes cannot be carried forward to later instances\rField(s) : txndate, pstgdate"}, {}, false},
        {"the last instance: nothing later to impact", 7, [](TTxn& t) { t.ref = "DD"; }, {true}, {}, {apply + "ref"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear();
        const TRptr master_before = reread(m.id);
        const QList<int> others_before = ids(m.id);
        TxnEntry e = edit_of(c.inst);
        c.change(e.rec);
        // This yes answers "Update existing transaction - OK ?", which the check on the questions
        // skips.
        host.answer_yes();
        for (const bool a : c.answers) host.answer(a);
        ASSERT_EQ(save_entered_txn(core(), e), EntrySave::Saved) << "the edit itself is saved in every case";
        EXPECT_EQ(host.messages().join("|").toStdString(), c.said.join("|").toStdString());
        EXPECT_EQ(host.questions().mid(1).join("|").toStdString(), c.asked.join("|").toStdString());
        const TRptr master_after = reread(m.id);
        // Only amt, accid4 and ref are compared because those are the only fields the cases change
        // that a carried edit would also put on the master.
        const bool changed = master_after.amt != master_before.amt || master_after.accid4 != master_before.accid4 ||
                             master_after.ref != master_before.ref;
        EXPECT_EQ(changed, c.master_changed);
        // When the master is unchanged every instance id is the same; otherwise the ids up to the
        // edited instance are kept and only later ones may differ.
        if (!c.master_changed) EXPECT_EQ(ids(m.id), others_before) << "no instance deleted or written";
        else EXPECT_EQ(ids(m.id).mid(0, c.inst), others_before.mid(0, c.inst)) << "only later instances are new";
        // No queued answer is left, so the code asked exactly as many questions as each case
        // expected.
        EXPECT_FALSE(host.answers_left());
        EXPECT_TRUE(ledger_invariants_hold(core()));
    }
    // The master keeps `accid4` from the third case and `ref` from the last, both saved earlier in
    // the loop.
    EXPECT_EQ(reread(m.id).accid4, savings);
    EXPECT_EQ(reread(m.id).ref, "DD");
    // Instance 6 was edited directly and instance 7 got the change carried forward, so both name
    // savings.
    EXPECT_EQ(ints("select accid4 from txn" + where(m.id) + " and instance >= 6 order by instance"),
              (QList<int>{savings, savings}));
}

TEST_F(RepeaterEditTest, AnInactiveMasterOrAChangedLaterInstanceKeepsTheLaterInstances) {
    // a later instance that already differs from the master blocks the delete
    sql("update txn set amt = 9900" + where(m.id) + " and instance = 5");
    TxnEntry e = edit_of(3);
    e.rec.amt = e.rec.val = 4000;
    // Instance 5 already differs from the master, so after the yeses the carry is refused with a
    // message and only instance 3 changes.
    host.answer_yes(3);
    ASSERT_EQ(save_entered_txn(core(), e), EntrySave::Saved);
    EXPECT_TRUE(host.said("You must deactivate the repeater to delete these instances"));
    EXPECT_EQ(amounts(), (QList<int>{2500, 2500, 4000, 2500, 9900, 2500, 2500}));
    EXPECT_EQ(reread(m.id).amt, 2500);
    EXPECT_EQ(reread(m.id).gento, 7);

    host.clear();
    // Once inactive, the repeater asks only the update question and then reports that the edit
    // cannot be carried.
    ASSERT_TRUE(deactivate_rptr(core(), m.id));
    TxnEntry e2 = edit_of(2);
    e2.rec.amt = e2.rec.val = 100;
    host.answer_yes();
    ASSERT_EQ(save_entered_txn(core(), e2), EntrySave::Saved);
    EXPECT_EQ(host.messages(), QStringList{"Cannot apply to later instances since repeater is inactive"});
    EXPECT_EQ(amounts(), (QList<int>{2500, 100, 4000, 2500, 9900, 2500, 2500}));

    // the healthcheck's repairs and records that are not instances carry nothing
    host.clear();
    TTxn old_rec, new_rec;
    ASSERT_TRUE(read_txn(core(), ids(m.id).at(3), old_rec));
    new_rec = old_rec;
    new_rec.amt = 1;
    // With the healthcheck repair flag set the call returns false and raises no event; it is reset
    // at once so later calls behave normally.
    core().run.healthcheck_repairing = true;
    EXPECT_FALSE(apply_to_later_insts(core(), old_rec, new_rec));
    core().run.healthcheck_repairing = false;
    // A plain record is not an instance, so it also returns false without any question or message.
    new_rec.kind = TxnKind::Plain;
    EXPECT_FALSE(apply_to_later_insts(core(), old_rec, new_rec));
    EXPECT_TRUE(host.events().empty());
    // a master that has gone
    ASSERT_TRUE(delete_rptr_row(core(), m.id));
    // The kind goes back to Instance so the missing master, and not the kind, is what stops the
    // call.
    new_rec.kind = TxnKind::Instance;
    EXPECT_FALSE(apply_to_later_insts(core(), old_rec, new_rec));
    EXPECT_EQ(host.messages(), QStringList{"Program error : Rptr not found"});
}

TEST_F(RepeaterEditTest, AnEditedMasterChangesOnlyTheInstancesStillToCome) {
    TxnEntry e;
    e.edit_mode = true;
    // The entry is built from the master itself through `txn_from_rptr`, so saving it rewrites the
    // master instead of an instance.
    e.old_rec = txn_from_rptr(core(), reread(m.id));
    e.rec = e.old_rec;
    e.rec.amt = 5000;
    e.rec.accid4 = savings;
    e.rec.rptinc = 2;  // every other month, counted from the start date
    e.rec.rmdays = 1;
    // One yes answers the only question, the update confirmation.
    host.answer_yes();
    ASSERT_EQ(save_entered_txn(core(), e), EntrySave::Saved);
    const TRptr after = reread(m.id);
    EXPECT_EQ(after.amt, 5000);
    EXPECT_EQ(after.accid4, savings);
    EXPECT_EQ(after.rptinc, 2);
    EXPECT_EQ(after.rmdays, 1);
    EXPECT_EQ(after.gento, 7);
    // The start date is kept, so the new step of two months is counted from 2024-01-10.
    EXPECT_EQ(after.startdate, (Date{2024, 1, 10}));
    EXPECT_EQ(amounts(), (QList<int>{2500, 2500, 2500, 2500, 2500, 2500, 2500})) << "existing instances unchanged";
    // instance 7 would now fall on 2025-01-10, past the end of 2024: nothing to write up to then
    generate(m.id, {2024, 12, 31});
    EXPECT_EQ(numbers(m.id).size(), 7);
    // once the horizon passes it, instance 8 follows the new step and amount
    generate(m.id, {2025, 2, 1});
    // Instance 8 is 14 months after 2024-01-10, which is 2025-03-10; instance 7 already exists, so
    // only 8 is written.
    EXPECT_EQ(ints("select txndate from txn" + where(m.id) + " and instance = 8"), QList<int>{20250310});
    EXPECT_EQ(ints("select amt from txn" + where(m.id) + " and instance = 8"), QList<int>{5000});
    // One reminder day puts instance 8's reminder on 2025-03-09.
    EXPECT_EQ(sql_int("select count(*) from remdr r join txn t on t.id = r.txnid where t.instance = 8 and "
                      "r.rmdate = 20250309"),
              1);
    EXPECT_TRUE(ledger_invariants_hold(core()));

    // a record that names no master writes nothing
    host.clear();
    TTxn lost = e.rec;
    // Master id 99 has no row, so the update writes nothing and names the id.
    lost.masterid = 99;
    EXPECT_FALSE(update_master_from_txn(core(), lost));
    EXPECT_EQ(host.messages(), QStringList{"Repeater master not found 99"});
}

}  // namespace

}  // namespace posting_testing
