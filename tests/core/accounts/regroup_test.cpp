// Regrouping a set of objects under another group: the moves, ResetPaths, and each refusal the
// details dialogs also make (a closed group, a frozen posting, a group into its own subgroup,
// the wrong kind of group), which leave that object where it was and go on with the rest.
#include <gtest/gtest.h>

#include "core/accounts/regroup.h"
#include "core/db/runstate.h"
#include "support/analysis_fixture.h"

using namespace mintor;

namespace analysis_testing {
namespace {

// Fixture that adds an empty internal group "Other" as the target. It clears reset_paths, the
// rebalance flag and the host, so each test sees only what regrouping itself sets.
class RegroupTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        other = add_acc(kTypeInternalGroup, "Other");
        core().settings.reset_paths = false;
        set_rebalance_needed(core(), false);
        host.clear();
    }
    int parent(int id) { return acc(id).grpid; }
    int other = 0;
};

// After one yes all three objects move. Paths are rebuilt at once (Bills becomes "  Other :"), and
// both reset_paths and the rebalance flag are set.
TEST_F(RegroupTest, MovesEveryObjectAndAsksForNewPaths) {
    host.answer_yes();
    const RegroupOutcome out = regroup_objects(core(), {groceries, bills, meals}, other);
    EXPECT_TRUE(out.asked_yes);
    EXPECT_EQ(out.moved, 3);
    EXPECT_EQ(out.refused, 0);
    EXPECT_EQ(parent(groceries), other);
    EXPECT_EQ(parent(bills), other);
    EXPECT_EQ(parent(meals), other);
    EXPECT_EQ(acc(bills).path, "  Other :");
    EXPECT_TRUE(core().settings.reset_paths);
    EXPECT_TRUE(core().run.rebal_needed);
    EXPECT_TRUE(host.questions().contains("Regroup these Accounts / Groups - are you sure ?"));
}

// A no to the confirmation moves nothing, and reset_paths stays false.
TEST_F(RegroupTest, NoMeansNothingMoves) {
    host.answer_no();
    const RegroupOutcome out = regroup_objects(core(), {groceries}, other);
    EXPECT_FALSE(out.asked_yes);
    EXPECT_EQ(parent(groceries), meals);
    EXPECT_FALSE(core().settings.reset_paths);
}

// Household is Meals' parent, so it cannot go under Meals and is refused, while Bills still moves.
// Regrouping Meals into Meals moves nothing, and Meals keeps Household as its parent.
TEST_F(RegroupTest, AGroupIsNeverPlacedInsideItself) {
    host.answer_yes();
    RegroupOutcome out = regroup_objects(core(), {household, bills}, meals);
    EXPECT_EQ(out.moved, 1);  // Bills goes, Household (Meals' parent) stays
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(parent(household), 0);
    EXPECT_EQ(parent(bills), meals);
    EXPECT_TRUE(host.said("An Account Group must not contain itself"));
    host.clear();
    host.answer_yes();
    out = regroup_objects(core(), {meals}, meals);
    EXPECT_EQ(out.moved, 0);
    EXPECT_EQ(parent(meals), household);
}

// Each refusal leaves Bills under Household. The first case is Other closed on 2023-12-31; the
// second is an external group that cannot hold an internal object.
TEST_F(RegroupTest, AClosedGroupAWrongKindAndAFreezeAreRefused) {
    sql("update account set closedate = 20231231 where id = " + QString::number(other));
    host.answer_yes();
    RegroupOutcome out = regroup_objects(core(), {bills}, other);
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(parent(bills), household);
    EXPECT_TRUE(host.said_containing("closed too soon for Account / Sub-Group \"Bills\""));

    const int banks = add_acc(kTypeExternalGroup, "Banks");
    host.clear();
    host.answer_yes();
    out = regroup_objects(core(), {bills}, banks);
    EXPECT_EQ(out.refused, 1);
    EXPECT_TRUE(host.said("Acc/Grp invalid acctype combi"));

    // a posting on or before the freeze date: the freeze question, answered no
    enter('P', bills, 100, {2024, 1, 10});
    core().settings.freeze_before = 20240131;
    // Reopens Other with the open-ended close date, so only the freeze question can refuse.
    sql("update account set closedate = 99999999 where id = " + QString::number(other));
    host.clear();
    host.answer_yes();
    // The answers are taken in order: yes to regrouping, then no to the freeze question for Bills.
    // Eating out has no posting, so it moves.
    host.answer_no();
    out = regroup_objects(core(), {bills, eating_out}, other);
    EXPECT_EQ(out.moved, 1);
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(parent(bills), household);
    EXPECT_EQ(parent(eating_out), other);
    EXPECT_TRUE(host.questions().contains("Regrouping will violate freeze date - are you sure ?"));
}

// A frozen database refuses before any question, so asked_yes stays false.
TEST_F(RegroupTest, RefusedWhileFrozen) {
    core().settings.db_frozen = true;
    const RegroupOutcome out = regroup_objects(core(), {bills}, other);
    EXPECT_FALSE(out.asked_yes);
    EXPECT_TRUE(host.said("Cannot regroup, database is frozen"));
    EXPECT_EQ(parent(bills), household);
}

// Other opens 2024-02-01, after Bills' 2023-01-01, so placing Bills asks to back-date it. A no
// refuses the move and leaves the date. Two yeses move Bills and set Other's opening to
// 2023-01-01.
TEST_F(RegroupTest, AGroupOpenedTooLateIsBackDatedOnlyWhenAgreed) {
    sql("update account set opendate = 20240201 where id = " + QString::number(other));
    sql("update account set opendate = 20230101 where id = " + QString::number(bills));
    host.answer_yes();  // regroup
    host.answer_no();   // back-date
    RegroupOutcome out = regroup_objects(core(), {bills}, other);
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(parent(bills), household);
    EXPECT_EQ(acc(other).opendate, (qwel::Date{2024, 2, 1}));
    host.clear();
    host.answer_yes(2);
    out = regroup_objects(core(), {bills}, other);
    EXPECT_EQ(out.moved, 1);
    EXPECT_TRUE(host.questions().last().endsWith("opened too late for Account / Sub-Group \"Bills\" - back-date?"))
        << host.questions().join("|").toStdString();
    EXPECT_EQ(acc(other).opendate, (qwel::Date{2023, 1, 1}));
}

}  // namespace
}  // namespace analysis_testing
