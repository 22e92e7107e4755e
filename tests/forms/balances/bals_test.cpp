// The balances view over a rebalanced ledger, driven through its widgets: showing amounts
// (with the rebalance it asks for), the columns each kind shows, Balance = b/fd + movements
// on every row, drill-down three levels and back, the postings list from an account, the
// group-totals check (a real mismatch, and none under a filter), the captions, the export,
// and regrouping a selection and every listed row.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "core/balances/rebalance.h"
#include "core/db/runstate.h"
#include "forms/balances/bals.h"
#include "forms/balances/regrp.h"
#include "forms/common/clicklabel.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/clpbd2.h"
#include "forms/tools/export_menu.h"
#include "qwellib/amounts.h"
#include "support/analysis_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace analysis_testing {
namespace {

// Builds a small ledger before each test: Snacks is a group inside Meals and holds Crisps, and
// four dated movements are committed. Household's payments come to 10.00 + 1.50 + 40.00 = 51.50,
// and Salary receives 500.00. Each test gets a fresh TFBals attached to that core.
class BalsFormTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        open_forms_ini(folder + QStringLiteral("FORMS.INI"));
        // The default pot and the GBP balances currency are set before any figures are computed,
        // so every title and amount below is in GBP.
        core().settings.default_pot_id = savings;
        core().run.bals_ccy = "GBP";
        snacks = add_acc(kTypeInternalGroup, "Snacks");
        crisps = add_acc(kTypeCategory, "Crisps");
        in_group(snacks, meals);
        in_group(crisps, snacks);
        // The group paths must be rebuilt after the two in_group calls, or the new Snacks/Crisps
        // nesting would not show when drilling down.
        rebuild_group_paths(core());
        pay(groceries, 1000, {2024, 2, 1});
        pay(crisps, 150, {2024, 2, 3});
        pay(bills, 4000, {2024, 2, 10});
        receive(salary, 50000, {2024, 2, 28});
        commit_work(core());
        // Clearing the host drops any questions or messages left by the setup, so later checks on
        // host.questions() and host.messages() see only the form's own.
        host.clear();
        form = new TFBals;
        form->attach_core(&core());
    }
    void TearDown() override {
        delete form;
        close_forms_ini();
        AnalysisTest::TearDown();
    }
    QStringList names() {
        QStringList out;
        for (const BalsRow& r : form->rows()) out << r.name;
        return out;
    }
    // Gives -1 for a name that is not listed. The period test relies on form->cell returning empty
    // text for that row.
    int row_of(const QString& name) {
        for (size_t i = 0; i < form->rows().size(); ++i)
            if (form->rows()[i].name == name) return int(i);
        return -1;
    }
    QString cell(const QString& name, BalsCol c) { return form->cell(row_of(name), c); }
    // Turns a displayed amount back into minor units. The '+' that the grid puts on positive
    // figures is stripped first; "+448.50" parses to 44850. A failed parse is reported with the
    // text, and 0 is returned.
    static qint64 amount(const QString& text) {
        qint64 a = 0;
        QString t = text;
        t.remove(QLatin1Char('+'));
        EXPECT_TRUE(qwel::parse_amount(t, a)) << text.toStdString();
        return a;
    }
    // "Show amounts", answering the rebalance question yes when it is asked
    void show_amounts() {
        // A default answer of yes covers the rebalance question whether or not it is asked. It is
        // cleared afterwards so that later questions need their own answers.
        host.set_default_answer(true);
        form->ValsBtn->click();
        host.clear_answers();
    }
    // Stops the test when the name is not listed, so that a later drill-down never runs on a wrong
    // row.
    void go(const QString& name) {
        const int r = row_of(name);
        ASSERT_GE(r, 0) << name.toStdString();
        go_to_grid_row(form->DBGrid1, r);
    }
    int snacks = 0, crisps = 0;
    TFBals* form = nullptr;
};

// The rebalance flag is raised before showing, so the first "Show amounts" must ask to rebalance
// and then clear the flag. Every row must satisfy Balance = pdbfd + Payments + Receipts +
// Transfers.
TEST_F(BalsFormTest, ShowingAmountsRebalancesFirstAndEveryRowAddsUp) {
    set_rebalance_needed(core(), true);
    // Kind 6 is the internal-account view, as the title checked below shows.
    form->show_balances(6);
    EXPECT_EQ(form->ValsBtn->text(), "Show amounts");
    // Until amounts are shown, only names are listed and the figure columns stay hidden.
    EXPECT_FALSE(form->column_visible(BalsCol::Balance));
    EXPECT_FALSE(form->column_visible(BalsCol::Payments));
    EXPECT_EQ(names(), (QStringList{"Fees", "Food", "Household", "Salary", "Savings"}));
    show_amounts();
    EXPECT_TRUE(host.questions().contains("Rebalance now ?"));
    EXPECT_FALSE(core().run.rebal_needed);
    EXPECT_EQ(form->ValsBtn->text(), "Hide amounts");
    EXPECT_EQ(form->windowTitle(), "Internal Account balances/movements ");
    EXPECT_EQ(form->PdBtn->text(), "  Period 2024-01-01 to 2024-03-31");
    EXPECT_EQ(cell("Household", BalsCol::Payments), "-51.50");
    EXPECT_EQ(cell("Household", BalsCol::Type), "GROUP");
    EXPECT_EQ(cell("Salary", BalsCol::Receipts), "+500.00");
    EXPECT_EQ(cell("Salary", BalsCol::Type), "ctgy");
    // Salary is a category, and a category has no brought-forward figures, so its b/fd cell is
    // empty rather than zero.
    EXPECT_EQ(cell("Salary", BalsCol::DbBfd), "") << "washed categories show no brought-forward figures";
    EXPECT_EQ(cell("Savings", BalsCol::Type), "pot");
    for (size_t i = 0; i < form->rows().size(); ++i) {
        const int r = int(i);
        const qint64 bfd = form->rows()[i].pdbfd;
        EXPECT_EQ(amount(form->cell(r, BalsCol::Balance)),
                  bfd + amount(form->cell(r, BalsCol::Payments)) + amount(form->cell(r, BalsCol::Receipts)) +
                      amount(form->cell(r, BalsCol::Transfers)))
            << form->rows()[i].name.toStdString();
    }
    // The totals run over the five listed rows: -51.50 + 500.00 = +448.50 net.
    EXPECT_EQ(form->Panel1->text(), "5 items  ");
    EXPECT_EQ(form->PaytsTotLbl->text(), "-51.50");
    EXPECT_EQ(form->RcptsTotLbl->text(), "+500.00");
    EXPECT_EQ(form->NetTotLbl->text(), "+448.50");
    // hiding them under "- Active" goes back to "- Recent"
    form->Active1->trigger();
    // "Active" keeps only rows with movements in the period, so Fees, Food and Savings drop out.
    // The filter menu's title changes to "FILTERING" to show that a filter applies.
    EXPECT_EQ(names(), (QStringList{"Household", "Salary"}));
    EXPECT_EQ(form->Filter1->title(), "FILTERING");
    // Hiding the amounts while "Active" is chosen switches the filter back to "Recent", because
    // the active filter depends on the figures.
    form->ValsBtn->click();
    EXPECT_TRUE(form->Recent1->isChecked());
    EXPECT_FALSE(form->amounts_shown());
    form->All1->trigger();
    EXPECT_EQ(form->Filter1->title(), "&Filter");
}

// Each kind shows only the columns that make sense for it. Counterparties (4) show movements but
// no balance, transfers or reconciliation. External accounts (1) show transfers and a balance. In
// the base currency the native/base choice stays hidden.
TEST_F(BalsFormTest, ColumnsFollowTheKind) {
    ASSERT_TRUE(rebalance(core()));
    form->show_balances(4);
    show_amounts();
    EXPECT_EQ(form->windowTitle(), "Counterparty movements in currency GBP");
    EXPECT_FALSE(form->column_visible(BalsCol::Balance));
    EXPECT_FALSE(form->column_visible(BalsCol::Transfers));
    EXPECT_FALSE(form->column_visible(BalsCol::Reconciled));
    EXPECT_TRUE(form->column_visible(BalsCol::Payments));
    // The counterparty side of a receipt is negative, so Employer's 500.00 shows as -500.00.
    EXPECT_EQ(cell("Employer", BalsCol::Receipts), "-500.00");  // the counterparty side of a receipt
    form->show_balances(1);
    show_amounts();
    EXPECT_EQ(form->windowTitle(), "External Account balances/movements in currency GBP");
    EXPECT_TRUE(form->column_visible(BalsCol::Transfers));
    EXPECT_TRUE(form->column_visible(BalsCol::Balance));
    // The bank's balance is the net of all four movements: 500.00 - 51.50 = +448.50.
    EXPECT_EQ(cell("Bank", BalsCol::Balance), "+448.50");
    EXPECT_TRUE(form->NativeRdio->isHidden()) << "the base currency needs no choice";
}

// Drills Household → Meals → Snacks using three routes: the button, drill_down and Enter. At the
// deepest level an account row opens its postings through the main hook instead of drilling
// further. Each Back lands on the group it left.
TEST_F(BalsFormTest, DrillDownThreeLevelsAndBack) {
    ASSERT_TRUE(rebalance(core()));
    MainHooks& h = main_hooks();
    int opened = 0;
    // The hook records which account's postings were asked for, in place of opening the postings
    // window.
    h.open_postings = [&](int id) { opened = id; };
    form->show_balances(6);
    show_amounts();
    EXPECT_FALSE(form->BackBtn->isEnabled());
    go("Household");
    form->Button1->click();
    EXPECT_EQ(form->current_group(), household);
    EXPECT_EQ(names(), (QStringList{"Bills", "Meals"}));
    // The path label lists the groups entered, each followed by " : ", and is empty at the top
    // level.
    EXPECT_EQ(form->CommPathLbl->text(), " Household : ");
    go("Meals");
    form->drill_down();
    EXPECT_EQ(names(), (QStringList{"Eating out", "Groceries", "Snacks"}));
    EXPECT_EQ(form->CommPathLbl->text(), " Household : Meals : ");
    // Snacks' figure is Crisps' 1.50, carried up through the group.
    EXPECT_EQ(cell("Snacks", BalsCol::Payments), "-1.50");
    go("Snacks");
    form->drill_down();
    EXPECT_EQ(names(), QStringList{"Crisps"});
    EXPECT_EQ(form->CommPathLbl->text(), " Household : Meals : Snacks : ");
    // an account opens its postings
    go("Crisps");
    form->drill_down();
    EXPECT_EQ(opened, crisps);
    // Back, each time on the group just left
    form->BackBtn->click();
    EXPECT_EQ(form->current_group(), meals);
    EXPECT_EQ(form->rows()[size_t(form->current_row())].name, "Snacks");
    // Cancel acts as Esc here and goes up one level, just as Back does.
    form->CancelBtn->click();  // Esc
    EXPECT_EQ(form->current_group(), household);
    EXPECT_EQ(form->rows()[size_t(form->current_row())].name, "Meals");
    form->back_to_parent();
    EXPECT_EQ(form->current_group(), 0);
    EXPECT_EQ(form->rows()[size_t(form->current_row())].name, "Household");
    EXPECT_FALSE(form->BackBtn->isEnabled());
    EXPECT_EQ(form->CommPathLbl->text(), "");
    // Three levels of drill-down and back must not raise the group-totals message.
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join("|").toStdString();
    // The hook is reset because the hooks outlive the form and the next test.
    h.open_postings = nullptr;
}

// A message is raised only when a group's own figures differ from the sum of its members. A filter
// that hides a member is not a mismatch. Moving Groceries to Household after the figures were
// computed is one.
TEST_F(BalsFormTest, GroupTotalsMessageOnlyForARealMismatch) {
    ASSERT_TRUE(rebalance(core()));
    form->show_balances(6);
    show_amounts();
    // a filter that hides members is no mismatch
    form->Active1->trigger();
    go("Household");
    form->drill_down();
    go("Meals");
    form->drill_down();
    // Under "Active", Eating out is hidden inside Meals, yet no message appears.
    EXPECT_EQ(names(), (QStringList{"Groceries", "Snacks"}));
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join("|").toStdString();
    // a member moved behind the figures' back: the group's own figures no longer add up
    form->show_balances(6);
    show_amounts();
    // Groceries is moved out of Meals after the amounts are computed. Meals' stored figures still
    // include it, but its listed members no longer do.
    in_group(groceries, household);
    go("Household");
    form->drill_down();
    go("Meals");
    form->drill_down();
    EXPECT_TRUE(host.said("Program error : Group totals disagree (use Rebuild Hierarchy to resolve)"));
}

TEST_F(BalsFormTest, ExportTitleAndJumpBox) {
    ASSERT_TRUE(rebalance(core()));
    form->show_balances(6);
    show_amounts();
    // The export title is the program name, the view's title and the period, with spaces between.
    EXPECT_EQ(form->export_title(),
              "MINTOR Internal Account balances/movements     Period 2024-01-01 to 2024-03-31");
    form->findChild<QAction*>("ToClipboard1")->trigger();
    const QStringList lines = clipboard_window()->export_lines();
    // At least the title line plus some data rows are expected. The clipboard window is deleted so
    // that it does not leak into later tests.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], form->export_title());
    EXPECT_TRUE(lines.join("\n").contains("Salary"));
    delete clipboard_window();
    // typed on the grid, the characters go to the jump box
    QTest::keyClicks(form->DBGrid1, "sa");
    EXPECT_EQ(form->Edit1->text(), "sa");
    EXPECT_EQ(form->rows()[size_t(form->current_row())].name, "Salary");
    form->Edit1->setText("sav");
    EXPECT_EQ(form->rows()[size_t(form->current_row())].name, "Savings");
    // Enter on the grid drills down; Esc goes back, then closes
    form->show();
    form->Edit1->clear();
    go("Household");
    QTest::keyClick(form->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(form->current_group(), household);
    QTest::keyClick(form->DBGrid1, Qt::Key_Escape);
    EXPECT_EQ(form->current_group(), 0);
    // A second Esc at the top level has no group to leave, so it closes the form.
    QTest::keyClick(form->DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// Regroups the accounts selected in the grid, then every listed row, through the TFRegrp dialog. A
// move that would put a group inside its own subgroup is refused.
TEST_F(BalsFormTest, RegroupSelectionAndAll) {
    ASSERT_TRUE(rebalance(core()));
    const int other = add_acc(kTypeInternalGroup, "Other");
    form->show_balances(6);
    go("Household");
    form->drill_down();
    // nothing selected
    form->DBGrid1->clearSelection();
    form->RegroupSelection1->trigger();
    EXPECT_TRUE(host.said("No account/group selected (use CTRL+Click)"));
    // Bills selected, into Other
    form->DBGrid1->selectRow(row_of("Bills"));
    host.answer_yes();
    forms_testing::on_next_modal([other](QWidget* d) {
        auto* f = qobject_cast<TFRegrp*>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "Regroup");
        EXPECT_EQ(f->ListBox1->count(), 1);
        EXPECT_EQ(f->GrpCombo->itemText(0), "<none>");
        ASSERT_TRUE(f->choose_group(other));
        f->Button1->click();
    });
    form->RegroupSelection1->trigger();
    EXPECT_EQ(acc(bills).grpid, other);
    // A regroup marks the paths for a reset and the balances as needing a rebalance. Household is
    // reread at once, so Bills is no longer listed there.
    EXPECT_TRUE(core().settings.reset_paths);
    EXPECT_TRUE(core().run.rebal_needed);
    EXPECT_EQ(names(), QStringList{"Meals"});
    // every listed row: Meals into its own subgroup is refused
    host.clear();
    host.answer_yes();
    // Meals is the only listed row, and Snacks sits inside Meals, so choosing it must be refused.
    // Meals keeps Household as its group.
    forms_testing::on_next_modal([this](QWidget* d) {
        auto* f = qobject_cast<TFRegrp*>(d);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->choose_group(snacks));
        f->Button1->click();
    });
    form->RegroupAll1->trigger();
    EXPECT_EQ(acc(meals).grpid, household);
    EXPECT_TRUE(host.said("An Account Group must not contain itself"));
}

// A USD payment of 25.00 is stored with a base value of 20.00. In USD the external-account view
// offers the native figures or their GBP equivalent. The choice appears only after amounts are
// shown.
TEST_F(BalsFormTest, AForeignCurrencyOffersItsBaseEquivalent) {
    TxnEntry e;
    e.rec = txn('P', usd_bank, shop, food, 2500, {2024, 3, 2}, "USD");
    // val holds the base-currency value: 2000 shows as -20.00 under "GBP equivalent", while amt
    // 2500 shows as -25.00 natively.
    e.rec.val = 2000;
    ASSERT_EQ(save_entered_txn(core(), e), EntrySave::Saved);
    ASSERT_TRUE(rebalance(core()));
    core().run.bals_ccy = "USD";
    form->show_balances(1);
    EXPECT_TRUE(form->NativeRdio->isHidden()) << "not before the movements are shown";
    show_amounts();
    EXPECT_FALSE(form->NativeRdio->isHidden());
    EXPECT_EQ(form->NativeRdio->text(), "native USD");
    EXPECT_EQ(form->BaseRdio->text(), "GBP equivalent");
    EXPECT_EQ(form->windowTitle(), "External Account balances/movements in currency USD");
    EXPECT_EQ(names(), QStringList{"Dollar account"});
    EXPECT_EQ(cell("Dollar account", BalsCol::Payments), "-25.00");
    form->BaseRdio->click();
    EXPECT_EQ(cell("Dollar account", BalsCol::Payments), "-20.00");
    form->NativeRdio->click();
    EXPECT_EQ(cell("Dollar account", BalsCol::Payments), "-25.00");
}

// "Favorites" lists only accounts flagged fav. It lists them ungrouped, by full group path, and
// without amounts. "Show all" lists every account but no group. "Recent" brings back the amounts
// button.
TEST_F(BalsFormTest, FavoritesAndShowAllListEveryObjectByName) {
    ASSERT_TRUE(rebalance(core()));
    sql("update account set fav = 1 where id in (" + QString::number(crisps) + ", " + QString::number(salary) + ")");
    form->show_balances(6);
    show_amounts();
    form->Favorites1->trigger();
    EXPECT_FALSE(form->ValsBtn->isEnabled());
    EXPECT_FALSE(form->amounts_shown());
    EXPECT_FALSE(form->Grouped1->isChecked());
    EXPECT_EQ(names(), (QStringList{"Crisps", "Salary"}));
    EXPECT_EQ(form->cell(0, BalsCol::Name), "Household : Meals : Snacks : Crisps");
    form->ShowAll1->trigger();
    EXPECT_TRUE(form->All1->isChecked());
    // Only accounts are listed, sorted by name. Household, Meals and Snacks are groups, so none of
    // them appears.
    EXPECT_EQ(names(), (QStringList{"Bills", "Crisps", "Eating out", "Fees", "Food", "Groceries", "Salary", "Savings"}));
    EXPECT_EQ(form->Query1->headerData(int(BalsCol::Name), Qt::Horizontal, Qt::DisplayRole).toString(),
              "Group : Account");
    form->Recent1->trigger();
    EXPECT_TRUE(form->ValsBtn->isEnabled());
}

// The period hook stands in for the period form. Closing it unchanged keeps the figures as they
// were. Setting a new period and raising the rebalance flag makes the button rebalance and reread.
TEST_F(BalsFormTest, ThePeriodButtonRebalancesForANewPeriod) {
    ASSERT_TRUE(rebalance(core()));
    form->show_balances(6);
    show_amounts();
    MainHooks& h = main_hooks();
    int shown = 0;
    h.period_form = [&] { ++shown; };  // closed without a change
    form->PdBtn->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(cell("Salary", BalsCol::Receipts), "+500.00");
    h.period_form = [&] {  // OK with February only
        // February 1st to 27th leaves out the salary received on February 28th.
        set_period(core(), {2024, 2, 1}, {2024, 2, 27});
        set_rebalance_needed(core(), true);
    };
    form->PdBtn->click();
    EXPECT_FALSE(core().run.rebal_needed);
    EXPECT_EQ(form->PdBtn->text(), "  Period 2024-02-01 to 2024-02-27");
    // With no movement in the new period, Salary is not listed at all, so its cell is empty and
    // row_of gives -1.
    EXPECT_EQ(cell("Salary", BalsCol::Receipts), "") << "not listed: nothing in the period";
    EXPECT_EQ(row_of("Salary"), -1);
    h.period_form = nullptr;
}

// Drives the popup's account details, new-account and delete entries. Details hides the amounts
// because the figures may have changed. A new account made outside the current group is reported.
// A delete ends by asking whether to refresh.
TEST_F(BalsFormTest, DetailsNewAndDeleteFromTheView) {
    ASSERT_TRUE(rebalance(core()));
    MainHooks& h = main_hooks();
    form->show_balances(6);
    show_amounts();
    // details: the figures may have changed, so the amounts are hidden
    int detailed = 0;
    // Returning true reports that details were changed, which is what hides the amounts.
    h.acc_details = [&](int id) {
        detailed = id;
        return true;
    };
    go("Salary");
    form->PopupMenu1Popup();
    EXPECT_EQ(form->Details1->text(), "Account details");
    form->Details1->trigger();
    EXPECT_EQ(detailed, salary);
    EXPECT_FALSE(form->amounts_shown());
    EXPECT_EQ(form->rows()[size_t(form->current_row())].name, "Salary");
    go("Household");
    form->PopupMenu1Popup();
    EXPECT_EQ(form->Details1->text(), "Group details");
    EXPECT_TRUE(form->DrillDown1->isEnabled());
    // A group row can drill down but has no postings of its own, so the postings entry is
    // disabled.
    EXPECT_FALSE(form->AccPostings1->isEnabled());
    // a new account, named from the jump box; one made outside this group is reported
    int made = 0;
    // The hook gets the view's kind, 6, and the jump-box text as the name. It returns the new
    // account's id, so the form can move the cursor onto it.
    h.new_acc = [&](int type, const QString& name) {
        EXPECT_EQ(type, 6);
        made = add_acc(kTypePot, name);
        return made;
    };
    form->Edit1->setText("Rainy day");
    form->NewAccount1->trigger();
    EXPECT_EQ(form->rows()[size_t(form->current_row())].name, "Rainy day");
    form->Edit1->clear();
    go("Household");
    form->drill_down();
    host.clear();
    // The jump box is empty now, and the hook creates a top-level pot while Household is open, so
    // the form reports that the account is not in this group.
    form->NewAccount1->trigger();
    EXPECT_TRUE(host.said("New account added ok but not in this group or filter"));
    // delete the unused pot: the account's questions, then "Refresh display?"
    form->back_to_parent();
    go("Rainy day");
    host.clear();
    // Yes is the default answer to every question the delete asks, including the final "Refresh
    // display?".
    host.set_default_answer(true);
    form->Delete1->trigger();
    EXPECT_TRUE(host.questions().contains("Refresh display?")) << host.questions().join("|").toStdString();
    EXPECT_EQ(row_of("Rainy day"), -1);
    h.acc_details = nullptr;
    h.new_acc = nullptr;
}

}  // namespace
}  // namespace analysis_testing
