// The balances view's rows over a rebalanced ledger: which objects each filter lists for each
// kind in amounts and in base values, the figures and texts of a row, the totals, and the
// group-totals check against all of a group's members.
#include <gtest/gtest.h>

#include <set>

#include "core/balances/balances_view.h"
#include "core/balances/rebalance.h"
#include "core/db/runstate.h"
#include "support/analysis_fixture.h"

using namespace mintor;

namespace analysis_testing {
namespace {

class BalancesViewTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        banks = add_acc(kTypeExternalGroup, "Banks");
        in_group(bank, banks);
        idle = add_acc(kTypeExternal, "Idle");              // open, never posted
        old = add_acc(kTypeExternal, "Old");                // closed before the period
        sql("update account set closedate = 20231130 where id = " + QString::number(old));
        sql("update account set closedate = 20240215 where id = " + QString::number(cash));  // closed in the period
        rebuild_group_paths(core());
        // Cash was used before the period and left at nothing
        for (QChar type : {QChar('P'), QChar('R')}) {
            TxnEntry c;
            c.rec = txn(type, cash, type == QChar('P') ? shop : employer, fees, 700, {2023, 12, 1});
            ASSERT_EQ(save_entered_txn(core(), c), EntrySave::Saved);
        }
        enter('P', groceries, 1000, {2024, 2, 1});
        enter('R', salary, 50000, {2024, 2, 28});
        // a dollar payment gives 'V' rows
        TxnEntry e;
        e.rec = txn('P', usd_bank, shop, food, 2500, {2024, 3, 2}, "USD");
        e.rec.val = 2000;
        ASSERT_EQ(save_entered_txn(core(), e), EntrySave::Saved);
        core().settings.default_pot_id = savings;
        calc_dormant_date(core());
        ASSERT_TRUE(rebalance(core())) << host.messages().join(" | ").toStdString() << host.questions().join(" | ").toStdString();
        host.clear();
    }
    std::set<QString> names(BalsRequest req) {
        std::set<QString> out;
        for (const BalsRow& r : read_bals_rows(core(), req)) out.insert(r.name);
        return out;
    }
    BalsRow row(BalsRequest req, const QString& name) {
        req.filter = BalsFilter::All;
        for (const BalsRow& r : read_bals_rows(core(), req))
            if (r.name == name) return r;
        ADD_FAILURE() << name.toStdString();
        return {};
    }
    int banks = 0, idle = 0, old = 0;
};

struct ListCase {
    int kind;
    const char* ccy;
    bool values;
    BalsFilter filter;
    bool grouped;
    std::set<QString> expected;
};

TEST_F(BalancesViewTest, EachFilterListsTheRightObjectsForEachKind) {
    const std::vector<ListCase> cases = {
        // external accounts at the top level in pounds: Banks (holds Bank), Cash, Idle, Old
        {1, "GBP", false, BalsFilter::All, true, {"Banks", "Cash", "Idle", "Old"}},
        {1, "GBP", false, BalsFilter::Active, true, {"Banks"}},
        // open and unposted counts as recent; closed accounts do not
        {1, "GBP", false, BalsFilter::Recent, true, {"Banks", "Idle"}},
        // closed on or after From is available, closed before it is not
        {1, "GBP", false, BalsFilter::Available, true, {"Banks", "Cash", "Idle"}},
        {1, "GBP", false, BalsFilter::Active, false, {"Bank"}},
        // dollars: only the dollar account, active in amounts and in values
        {1, "USD", false, BalsFilter::Active, true, {"Dollar account"}},
        {1, "USD", true, BalsFilter::Active, true, {"Dollar account"}},
        // internal accounts at the top level
        {6, "GBP", false, BalsFilter::Active, true, {"Household", "Food", "Salary"}},
        {6, "GBP", false, BalsFilter::All, true, {"Household", "Food", "Salary", "Savings", "Fees"}},
        {6, "GBP", true, BalsFilter::Active, true, {}},
        {3, "GBP", false, BalsFilter::Active, false, {"Groceries", "Food", "Salary"}},
        // counterparties: movements only
        {4, "GBP", false, BalsFilter::Active, true, {"Shop", "Employer"}},
        {4, "USD", false, BalsFilter::Active, true, {"Shop"}},
    };
    for (const ListCase& c : cases) {
        BalsRequest req;
        req.kind = c.kind;
        req.ccy = c.ccy;
        req.base_equivalent = c.values;
        req.filter = c.filter;
        req.grouped = c.grouped;
        req.amounts_shown = true;
        EXPECT_EQ(names(req), c.expected) << "kind " << c.kind << " " << c.ccy << (c.values ? " V" : " A") << " filter "
                                          << int(c.filter) << (c.grouped ? " grouped" : " flat");
    }
}

TEST_F(BalancesViewTest, RowFiguresAndTexts) {
    BalsRequest req;
    req.kind = 1;
    req.ccy = "GBP";
    const BalsRow b = row(req, "Banks");
    EXPECT_EQ(b.pdpayts, -1000);
    EXPECT_EQ(b.pdrcpts, 50000);
    EXPECT_EQ(bals_balance(b, 1), b.pdbfd + b.pdpayts + b.pdrcpts + b.pdtfrs);
    EXPECT_EQ(bals_type_text(b.type2), "GROUP");
    // an object without figures reads 0 and warns of nothing
    const BalsRow i = row(req, "Idle");
    EXPECT_EQ(bals_balance(i, 1), 0);
    EXPECT_EQ(bals_warning(i, 1), "");
    EXPECT_EQ(bals_last_posted(i), "");  // no posting dates at all
    BalsRow added = i;  // added since the last rebalance
    added.has_lastpstg = true;
    added.lastpstgdate = 99999999;
    EXPECT_EQ(bals_last_posted(added), "notyetposted");
    EXPECT_EQ(bals_status(i, core().run.to_int), "");
    EXPECT_EQ(bals_status(row(req, "Cash"), core().run.to_int), "closed 2024-02-15");
    EXPECT_EQ(bals_status(row(req, "Cash"), 20240131), "closed later");
    sql("update account set allownegbal = 0 where id = " + QString::number(usd_bank));
    req.ccy = "USD";
    EXPECT_EQ(bals_warning(row(req, "Dollar account"), 1), "!");
    EXPECT_EQ(bals_last_posted(row(req, "Dollar account")), "2024-03-02");
    // a washed category keeps no brought-forward figures on show
    req.kind = 6;
    req.ccy = "GBP";
    req.grouped = false;
    EXPECT_TRUE(bals_bfd_hidden(core(), row(req, "Food")));
    EXPECT_FALSE(bals_bfd_hidden(core(), row(req, "Savings")));
    EXPECT_EQ(bals_type_text(row(req, "Food").type2), "ctgy");
    EXPECT_EQ(bals_type_text(row(req, "Savings").type2), "pot");
}

TEST_F(BalancesViewTest, TotalsAndCaption) {
    BalsRequest req;
    req.kind = 6;
    req.ccy = "GBP";
    req.grouped = false;
    req.filter = BalsFilter::All;
    const auto rows = read_bals_rows(core(), req);
    const BalsTotals t = bals_totals(rows, 6);
    EXPECT_EQ(t.count, int(rows.size()));
    EXPECT_EQ(t.pdpayts, -1000 - 2500 * 4 / 5);  // the dollar payment's value at 1.25
    EXPECT_EQ(t.pdrcpts, 50000);
    EXPECT_EQ(t.balance, t.pdbfd + t.net);
    EXPECT_EQ(bals_caption(1, "GBP"), "External Account balances/movements in currency GBP");
    EXPECT_EQ(bals_caption(6, "GBP"), "Internal Account balances/movements ");
    EXPECT_EQ(bals_caption(4, "USD"), "Counterparty movements in currency USD");
}

TEST_F(BalancesViewTest, GroupTotalsCheckCoversEveryMemberNotOnlyTheListedOnes) {
    BalsRequest req;
    req.kind = 6;
    req.ccy = "GBP";
    req.filter = BalsFilter::Active;  // would hide Bills
    EXPECT_TRUE(group_totals_agree(core(), household, req));
    EXPECT_TRUE(group_totals_agree(core(), meals, req));
    // a member moved without a rebalance: the group's own figures no longer add up
    in_group(groceries, household);
    EXPECT_TRUE(group_totals_agree(core(), household, req) == false ||
                group_totals_agree(core(), meals, req) == false);
    EXPECT_FALSE(group_totals_agree(core(), meals, req));
}

TEST_F(BalancesViewTest, WrongKindIsAProgramError) {
    BalsRequest req;
    req.kind = 8;
    EXPECT_TRUE(read_bals_rows(core(), req).empty());
    EXPECT_TRUE(host.said("Program error : Obj type shd be btype"));
}

}  // namespace
}  // namespace analysis_testing
