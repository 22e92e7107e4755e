// Figures always current, through the windows: an account list and the balances view open
// with their amounts while a payment is saved. With "Rebalance automatically" on both show the
// new figures once the operation is over and nothing says " Rebalance needed"; with it off
// the program behaves as it always has (the lists keep the last rebalance's figures, the
// balances view hides its amounts, " Rebalance needed" shows until "Rebalance now").
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/balances/auto_rebalance.h"
#include "core/balances/rebalance.h"
#include "core/db/runstate.h"
#include "forms/accounts/accs.h"
#include "forms/balances/bals.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "qwellib/amounts.h"
#include "support/analysis_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace analysis_testing {
namespace {

class CurrentFigures : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        open_forms_ini(folder + QStringLiteral("FORMS.INI"));
        core().settings.default_pot_id = savings;
        core().run.bals_ccy = "GBP";
        install_auto_rebalance(core());  // as the program does for its core
        pay(groceries, 1000, {2024, 2, 1});
        commit_work(core());
        ASSERT_TRUE(rebalance(core()));
        forms_testing::let_windows_follow();

        list = new TFAccs(1, 1);
        list->attach_core(&core());
        list->list_accs(kTypeExternal);
        list->AllRB->click();
        view = new TFBals;
        view->attach_core(&core());
        view->show_balances(kTypeExternal);
        view->ValsBtnClick();
        view->show();
        ASSERT_TRUE(view->amounts_shown());
        host.clear();
    }
    void TearDown() override {
        delete view;
        delete list;
        close_forms_ini();
        AnalysisTest::TearDown();
    }
    // The bank's balance as each window shows it.
    QString listed_balance() {
        EXPECT_TRUE(list->posn_at(bank));
        return list->Query1->text(list->current_row(), TFAccs::Balance);
    }
    QString view_balance() {
        EXPECT_TRUE(view->posn_at(bank));
        return view->cell(view->current_row(), BalsCol::Balance);
    }
    // A payment saved as the input form saves it, then the operation ends.
    void save_payment(qint64 amt) {
        pay(groceries, amt, {2024, 3, 10});
        commit_work(core());
        forms_testing::let_windows_follow();
    }
    TFAccs* list = nullptr;
    TFBals* view = nullptr;
};

TEST_F(CurrentFigures, WithTheSettingOnASaveShowsTheNewFiguresAtOnce) {
    core().settings.auto_rebalance = true;
    EXPECT_EQ(listed_balance(), "-10.00");
    EXPECT_EQ(view_balance(), "-10.00");
    save_payment(2500);
    EXPECT_FALSE(core().run.rebal_needed);
    EXPECT_NE(core().view.panel3_caption, " Rebalance needed");
    EXPECT_EQ(listed_balance(), "-35.00");
    EXPECT_TRUE(view->amounts_shown());
    EXPECT_EQ(view_balance(), "-35.00");
    EXPECT_TRUE(host.questions().isEmpty()) << host.questions().join(" | ").toStdString();
}

TEST_F(CurrentFigures, WithTheSettingOffTheFiguresWaitForRebalanceNow) {
    ASSERT_FALSE(core().settings.auto_rebalance);
    save_payment(2500);
    EXPECT_TRUE(core().run.rebal_needed);
    EXPECT_EQ(core().view.panel3_caption, " Rebalance needed");
    EXPECT_EQ(listed_balance(), "-10.00") << "the last rebalance's figures";
    EXPECT_FALSE(view->amounts_shown()) << "amounts stay hidden rather than stale";

    // "Rebalance now" is a change like any other: the windows follow it
    ASSERT_TRUE(rebalance(core()));
    forms_testing::let_windows_follow();
    EXPECT_EQ(listed_balance(), "-35.00");
}

TEST_F(CurrentFigures, AHiddenListReadsTheNewFiguresWhenItShowsAgain) {
    core().settings.auto_rebalance = true;
    list->hide();
    save_payment(700);
    list->list_accs(kTypeExternal);
    list->AllRB->click();
    EXPECT_EQ(listed_balance(), "-17.00");
}

}  // namespace
}  // namespace analysis_testing
