// The analysis date dialog and the analysis window, driven through their widgets on a real
// ledger: opening at an end date (and a date that does not parse), the grid's headings, cells
// and TOTALS row, the modes and the month steps, drill-down and Back through the popup, sorting,
// groups opened in place, the postings of a cell's month, Details, the exports, Close with its
// question, Close during a build, no second build, and the charts following the grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTimer>

#include "core/reports/analysis_grid.h"
#include "forms/balances/pstgs.h"
#include "forms/common/frozen_grid.h"
#include "forms/common/mydbgridb.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/analysis_charts.h"
#include "forms/reports/anlsys.h"
#include "forms/reports/monthly.h"
#include "forms/tools/clpbd2.h"
#include "support/analysis_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace {

// Fixture with seven postings in hundredths, from March 2023 to March 2024, committed before the
// forms are built. The main hooks are copied before each test and restored after it, so lambdas a
// test installs cannot outlive it.
class MonthlyForm : public analysis_testing::AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        // The 2023-03-05 groceries payment falls before the twelve months ending 2024-03 (first
        // column 202304), so it counts only in the yearly and rolling columns, as -12.00.
        pay(groceries, 1200, {2023, 3, 5});
        pay(groceries, 3000, {2024, 2, 10});
        pay(groceries, 700, {2024, 2, 20});
        pay(eating_out, 2000, {2024, 1, 15});
        pay(bills, 4500, {2024, 3, 1});
        receive(bills, 4500, {2024, 2, 2});
        receive(salary, 250000, {2024, 1, 31});
        commit_work(core());
        open_forms_ini(folder + "FORMS.INI");
        clip = new TFClpBd2;
        dialog = new TFanlsys;
        dialog->attach_core(&core());
        form = new TFMonthly;
        form->attach_core(&core());
        saved_hooks = main_hooks();
        host.clear();
    }
    void TearDown() override {
        main_hooks() = saved_hooks;
        delete form;
        delete dialog;
        delete clip;
        close_forms_ini();
        AnalysisTest::TearDown();
    }
    // Opens the analysis the way a user does: show the dialog, type the end date, press OK.
    void open_at(const QString& date) {
        dialog->show();
        dialog->Edit2->setText(date);
        forms_testing::click(dialog, "OKBtn");
    }
    // A cell with no item reads as an empty string, so blank months compare as "".
    QStringList row_texts(int r) {
        QStringList out;
        for (int c = 0; c < form->StringGrid1->columnCount(); ++c) {
            const QTableWidgetItem* it = form->StringGrid1->item(r, c);
            out << (it ? it->text() : QString());
        }
        return out;
    }
    QStringList headings() {
        QStringList out;
        for (int c = 0; c < form->StringGrid1->columnCount(); ++c)
            out << form->StringGrid1->horizontalHeaderItem(c)->text();
        return out;
    }
    QStringList names() {
        QStringList out;
        for (int r = 0; r < form->StringGrid1->rowCount(); ++r) out << form->StringGrid1->item(r, 0)->text();
        return out;
    }
    int row_named(const QString& name) { return int(names().indexOf(name)); }
    // The popup prepared on a cell, as a right click there does.
    void popup_on(int row, int col) {
        // The centre of the cell's visual rectangle stands in for the click point; the assertion
        // confirms the popup resolved it to the intended row.
        const QRect cell = form->StringGrid1->visualRect(form->StringGrid1->model()->index(row, col));
        form->open_popup(cell.center(), false, false);
        ASSERT_EQ(form->clicked_row(), row);
    }
    // Chart values are doubles in whole currency units; multiplying by 100 and rounding puts them
    // in the grid's hundredths, so -57.00 compares as -5700.
    QList<qint64> bar_values() {
        QList<qint64> out;
        QBarSet* s = form->RowChart->bar_set();
        for (int i = 0; s && i < s->count(); ++i) out << qRound64(s->at(i) * 100);
        return out;
    }
    QList<qint64> line_values() {
        QList<qint64> out;
        if (QLineSeries* l = form->RowChart->line_series())
            for (const QPointF& p : l->points()) out << qRound64(p.y() * 100);
        return out;
    }

    TFClpBd2* clip = nullptr;
    TFanlsys* dialog = nullptr;
    TFMonthly* form = nullptr;
    MainHooks saved_hooks;
};

TEST_F(MonthlyForm, TheDialogOpensTheAnalysisAtItsEndDate) {
    // The dialog sets bals_ccy to the selected currency, so the "USD" planted here is replaced by
    // "GBP".
    core().run.bals_ccy = "USD";
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), "Internal accounts - Movement analysis");
    EXPECT_EQ(dialog->Edit2->text(), "2024-03-31") << "the period's To";
    EXPECT_EQ(dialog->Edit1->text(), qwel::format_date(core().params.start_date));
    EXPECT_EQ(dialog->PickDateBtn->toolTip(), "Calendar");
    open_at("2024-03-15");
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(core().run.bals_ccy, "GBP") << "the base currency is the selected one";
    EXPECT_EQ(form->windowTitle(), "MINTOR2 - Internal Account Analysis");
    // Months run from 202304 to 202403 in columns 2 to 13, with TOTALS in column 14.
    EXPECT_EQ(headings().mid(0, 3), QStringList({"Group/Account name", "Group?", "202304"}));
    EXPECT_EQ(headings().mid(13), QStringList({"202403", "TOTALS"}));
    ASSERT_EQ(names(), QStringList({"  Household", "  Salary", "TOTALS"}));
    // Household by month: January -20.00 for eating out; February -30.00 -7.00 +45.00 = +8.00;
    // March -45.00 bills; total -57.00. The TOTALS row adds Salary's +2,500.00 in January, giving
    // +2,480.00 and +2,443.00 overall.
    EXPECT_EQ(row_texts(0), QStringList({"  Household", "GROUP", "", "", "", "", "", "", "", "", "", "-20.00", "+8.00",
                                         "-45.00", "-57.00"}));
    EXPECT_EQ(row_texts(2).mid(11), QStringList({"+2,480.00", "+8.00", "-45.00", "+2,443.00"}));
    // TOTALS prints 0.00 for an empty month, where a group row leaves the cell blank.
    EXPECT_EQ(row_texts(2).at(2), "0.00");
    // row_ids runs parallel to the rows, with 0 for TOTALS.
    EXPECT_EQ(form->row_ids(), QList<int>({household, salary, 0}));
    EXPECT_EQ(form->Label3->text(), "Column headings show month as yyyymm / Cells contain totals for this month ");
    EXPECT_EQ(form->Label4->text(), "");
    EXPECT_FALSE(form->Back1->isEnabled());
    EXPECT_TRUE(form->Label1->text().isEmpty()) << "the stage line is cleared after the build";
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(" | ").toStdString();
}

// 2024-02-30 does not parse: one message, no window, and no rows in mthly.
TEST_F(MonthlyForm, AnEndDateThatDoesNotParseOpensNothing) {
    open_at("2024-02-30");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(host.messages().size(), 1);
    EXPECT_EQ(sql_int("select count(*) from mthly"), 0) << "nothing was built";
}

TEST_F(MonthlyForm, ModesAndMonthSteps) {
    open_at("2024-03-31");
    // Rolling columns sum the twelve months up to each column: to 2024-02 that is -12.00 -20.00
    // +8.00 = -24.00, and to 2024-03 it is -57.00, as March 2023 has dropped out. There is no
    // totals column.
    form->RollingRdio->click();
    EXPECT_EQ(form->Label3->text(),
              "Column headings show last month in year as yyyymm / Cells contain totals for that year ");
    EXPECT_EQ(row_texts(0).mid(12), QStringList({"-24.00", "-57.00", ""})) << "rolling years, no totals column";
    form->yrlyrdio->click();
    EXPECT_EQ(headings(), QStringList({"Group/Account name", "Group?", "202003", "202103", "202203", "202303", "202403"}));
    EXPECT_EQ(row_texts(0).mid(2), QStringList({"", "", "", "-12.00", "-57.00"}));
    // Each step moves every column by one month: the year to 202402 is -24.00, and the year to
    // 202302 holds nothing.
    form->PrevBtn->click();
    EXPECT_EQ(headings().mid(2), QStringList({"202002", "202102", "202202", "202302", "202402"}));
    EXPECT_EQ(row_texts(0).mid(2), QStringList({"", "", "", "", "-24.00"}));
    form->NextBtn->click();
    form->NextBtn->click();
    EXPECT_EQ(headings().last(), "202404");
    // The month steps carry over into monthly mode, so its last month is 202404.
    form->MthlyRdio->click();
    EXPECT_EQ(headings().at(13), "202404");
    EXPECT_EQ(headings().at(14), "TOTALS");
}

TEST_F(MonthlyForm, DrillDownAndBackThroughThePopup) {
    open_at("2024-03-31");
    // Salary is an account, so DrillDown is off but Postings and Details are on. On the TOTALS row
    // every entry is off.
    popup_on(row_named("  Salary"), 3);
    EXPECT_FALSE(form->DrillDown1->isEnabled());
    EXPECT_TRUE(form->Postings1->isEnabled());
    EXPECT_TRUE(form->Details1->isEnabled());
    popup_on(2, 3);  // TOTALS
    for (QAction* a : {form->DrillDown1, form->ExpandGroup1, form->CollapseGroup1, form->Postings1, form->Details1})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    popup_on(row_named("  Household"), 0);
    ASSERT_TRUE(form->DrillDown1->isEnabled());
    EXPECT_TRUE(form->ExpandGroup1->isEnabled());
    EXPECT_FALSE(form->Postings1->isEnabled());
    form->DrillDown1->trigger();
    EXPECT_EQ(form->Label4->text(), "Group : \" Household\"");
    EXPECT_TRUE(form->Back1->isEnabled());
    EXPECT_EQ(names(), QStringList({"  Household : Bills", "  Household : Meals", "TOTALS"}));
    popup_on(row_named("  Household : Meals"), 0);
    form->DrillDown1->trigger();
    EXPECT_EQ(form->Label4->text(), "Group : \" Household : Meals\"");
    form->Back1->trigger();
    EXPECT_EQ(form->Label4->text(), "Group : \" Household\"");
    // Back returns one level and selects the group just left. At the top level Back is disabled.
    EXPECT_EQ(form->StringGrid1->currentRow(), row_named("  Household : Meals")) << "the group just left is selected";
    EXPECT_TRUE(form->Back1->isEnabled());
    form->Back1->trigger();
    EXPECT_EQ(names(), QStringList({"  Household", "  Salary", "TOTALS"}));
    EXPECT_EQ(form->StringGrid1->currentRow(), 0);
    EXPECT_FALSE(form->Back1->isEnabled()) << "the top level";
    // Debug - Clear: the rows have no accounts any more, so the popup's entries do nothing
    form->Clear1->trigger();
    popup_on(0, 0);
    form->DrillDown1->trigger();
    EXPECT_EQ(form->Label4->text(), "");
}

TEST_F(MonthlyForm, SortingAndShowGrouping) {
    open_at("2024-03-31");
    form->ShowGrouping1->trigger();
    EXPECT_FALSE(form->ShowGrouping1->isChecked());
    EXPECT_EQ(names(), QStringList({"Household", "Salary", "TOTALS"}));
    // Sorting by value at the top level keeps the order shown. After drilling, Meals (-57.00)
    // sorts before Bills (+45.00 -45.00 = 0.00), and row_ids moves with the rows.
    form->ByValue1->trigger();
    EXPECT_TRUE(form->ByValue1->isChecked());
    EXPECT_EQ(names(), QStringList({"Household", "Salary", "TOTALS"}));
    popup_on(0, 0);
    form->DrillDown1->trigger();
    form->ByValue1->trigger();
    EXPECT_EQ(names(), QStringList({"Meals", "Bills", "TOTALS"}));
    EXPECT_EQ(form->row_ids().mid(0, 2), QList<int>({meals, bills})) << "the ids move with their rows";
    form->ByName1->trigger();
    EXPECT_EQ(names(), QStringList({"Bills", "Meals", "TOTALS"}));
}

TEST_F(MonthlyForm, GroupsOpenInPlaceAndFoldBack) {
    open_at("2024-03-31");
    // Each level opened in place adds two spaces of indent. The TOTALS row still reads +2,443.00:
    // the opened children are not added to their groups a second time.
    form->ExpandAll1->trigger();
    EXPECT_EQ(names(), QStringList({"  Household", "    Bills", "    Meals", "        Eating out", "        Groceries",
                                    "  Salary", "TOTALS"}));
    EXPECT_EQ(row_texts(6).at(14), "+2,443.00") << "totals of the level's own rows";
    // Collapsing from the Groceries row folds its parent, Meals. ExpandGroup on Household later
    // opens only one level.
    popup_on(row_named("        Groceries"), 5);
    EXPECT_TRUE(form->CollapseGroup1->isEnabled());
    form->CollapseGroup1->trigger();
    EXPECT_EQ(names(), QStringList({"  Household", "    Bills", "    Meals", "  Salary", "TOTALS"}));
    form->CollapseAll1->trigger();
    EXPECT_EQ(names(), QStringList({"  Household", "  Salary", "TOTALS"}));
    popup_on(0, 0);
    form->ExpandGroup1->trigger();
    EXPECT_EQ(names(), QStringList({"  Household", "    Bills", "    Meals", "  Salary", "TOTALS"}));
}

TEST_F(MonthlyForm, PostingsOfACellsMonthAndDetails) {
    QList<QPair<int, int>> at;
    QList<int> plain, details;
    // The hooks record their arguments. acc_details returns false, the value the form receives
    // from the details window.
    main_hooks().open_postings_at = [&](int acc, int txn) { at << qMakePair(acc, txn); };
    main_hooks().open_postings = [&](int acc) { plain << acc; };
    main_hooks().acc_details = [&](int acc) {
        details << acc;
        return false;
    };
    open_at("2024-03-31");
    popup_on(0, 0);
    form->DrillDown1->trigger();
    popup_on(row_named("  Household : Meals"), 0);
    form->DrillDown1->trigger();
    const int row = row_named("  Household : Meals : Groceries");
    // The February column's index comes from its heading, so it does not depend on column layout.
    const int feb = int(headings().indexOf("202402"));
    popup_on(row, feb);
    ASSERT_TRUE(form->Postings1->isEnabled());
    form->Postings1->trigger();
    const int first = int(sql_int("select txnid from pstg where objid = " + QString::number(groceries) +
                                  " and pstgdate = 20240210"));
    ASSERT_EQ(at.size(), 1);
    EXPECT_EQ(at[0].first, groceries);
    EXPECT_EQ(at[0].second, first) << "the list stands on February's first posting";
    // Column 0 names no month, so the plain open_postings hook is used instead of
    // open_postings_at.
    popup_on(row, 0);
    form->Postings1->trigger();
    EXPECT_EQ(plain, QList<int>({groceries})) << "no month: the account's list as it opens";
    form->Details1->trigger();
    EXPECT_EQ(details, QList<int>({groceries}));
}

TEST_F(MonthlyForm, Exports) {
    open_at("2024-03-31");
    form->ToClipboard1->trigger();
    const QStringList lines = clip->export_lines();
    // Two heading lines (the title, and the mode text in parentheses), one line of column
    // headings, then one line per row: Household, Salary and TOTALS.
    ASSERT_EQ(lines.size(), 2 + 1 + 3);
    EXPECT_EQ(lines[0], "MINTOR2 - Internal Account Analysis  ");
    EXPECT_EQ(lines[1], "(Column headings show month as yyyymm / Cells contain totals for this month )");
    EXPECT_TRUE(lines[2].startsWith("Group/Account name\tGroup?\t202304\t"));
    EXPECT_TRUE(lines[3].startsWith("  Household\tGROUP\t"));
    EXPECT_TRUE(lines[5].endsWith("\t+2,443.00"));
    // Row 0, column 13 is Household for 202403.
    popup_on(0, 13);
    form->CopyCell1->trigger();
    EXPECT_EQ(clip->export_lines(), QStringList{"-45.00"});
    EXPECT_EQ(QApplication::clipboard()->text(), "-45.00");
    QString path;
    // ChartToFile1Click reports the written path: anlsys00.png, larger than 1000 bytes, announced
    // by an "Exported OK" message.
    ASSERT_TRUE(form->ChartToFile1Click(&path));
    EXPECT_EQ(QFileInfo(path).fileName(), "anlsys00.png");
    EXPECT_GT(QFileInfo(path).size(), 1000);
    EXPECT_TRUE(host.said("Exported OK to " + path));
}

TEST_F(MonthlyForm, TheChartsFollowTheGrid) {
    open_at("2024-03-31");
    const AnalysisGrid& g = form->shown();
    form->StringGrid1->setCurrentCell(0, 3);
    EXPECT_EQ(form->RowChart->chart()->title(), "Household");
    // The row chart's bars are the selected row's monthly cells. The line holds twelve
    // rolling-year points, the last being the year to March (-57.00), and the categories start at
    // Apr 2023.
    EXPECT_EQ(bar_values(), g.rows[0].values) << "the months are the row's cells";
    ASSERT_EQ(line_values().size(), 12);
    EXPECT_EQ(line_values().last(), -5700) << "the rolling year to March";
    EXPECT_EQ(form->RowChart->categories().first(), "Apr 2023");
    form->StringGrid1->setCurrentCell(2, 3);
    EXPECT_EQ(form->RowChart->chart()->title(), "TOTALS");
    EXPECT_EQ(bar_values(), g.column_totals);
    // the level stacked
    QStackedBarSeries* stack = form->LevelChart->stack_series();
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->barSets().at(1)->label(), "Salary");
    // The level chart stacks one set per row. Salary is set 1, and index 9 counts from April 2023
    // to January 2024, where it holds 2500.0 in whole units.
    EXPECT_DOUBLE_EQ(stack->barSets().at(1)->at(9), 2500.0);
    // drill-down: both charts follow
    popup_on(0, 0);
    form->DrillDown1->trigger();
    form->StringGrid1->setCurrentCell(row_named("  Household : Meals"), 3);
    EXPECT_EQ(form->RowChart->chart()->title(), "Meals");
    EXPECT_EQ(bar_values(), form->shown().rows[size_t(row_named("  Household : Meals"))].values);
    EXPECT_EQ(form->LevelChart->stack_series()->barSets().at(0)->label(), "Bills");
    EXPECT_TRUE(form->LevelChart->chart()->title().startsWith("Household"));
    // Year-on-Month: the line is the row; Year-on-Year: bars only
    form->RollingRdio->click();
    const int meals_row = row_named("  Household : Meals");
    form->StringGrid1->setCurrentCell(meals_row, 3);
    EXPECT_EQ(line_values(), form->shown().rows[size_t(meals_row)].values);
    form->yrlyrdio->click();
    form->StringGrid1->setCurrentCell(meals_row, 3);
    EXPECT_EQ(bar_values(), form->shown().rows[size_t(meals_row)].values);
    EXPECT_EQ(form->RowChart->line_series(), nullptr);
}

TEST_F(MonthlyForm, CloseAsksAndCloseDuringABuildWaitsForIt) {
    open_at("2024-03-31");
    // A refused close leaves the window open. The accepted close then asks the same question, and
    // the window hides.
    host.answer_no();
    form->Close1->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(host.questions(),
              QStringList{"Table will need to be rebuilt next time (slow) - are you sure you want to close?"});
    host.answer_yes();
    form->Close1->trigger();
    EXPECT_FALSE(form->isVisible());

    // Close pressed while the table is rebuilt: no question, the build stops before the rolling
    // years, and the window closes once it has; a second build asked for meanwhile does not start
    host.clear();
    bool was_building = false;
    // The zero-delay timer fires while open_at's build is running, so building() is true. Rebuild,
    // a second show_analysis and Close are then all issued mid-build.
    QTimer::singleShot(0, form, [&] {
        was_building = form->building();
        form->Rebuild1->trigger();
        form->show_analysis({2024, 3, 31});
        form->Close1->trigger();
    });
    open_at("2024-03-31");
    EXPECT_TRUE(was_building);
    EXPECT_FALSE(form->building());
    EXPECT_FALSE(form->isVisible());
    // Mid-build, neither the rebuild nor the close asked anything. The build stopped after the
    // monthly ('M') rows and before any yearly ('Y') rows.
    EXPECT_TRUE(host.questions().isEmpty()) << host.questions().join(" | ").toStdString();
    EXPECT_EQ(sql_int("select count(*) from mthly where mory = 'Y'"), 0);
    EXPECT_GT(sql_int("select count(*) from mthly where mory = 'M'"), 0);
    // the next opening builds everything
    open_at("2024-03-31");
    EXPECT_TRUE(form->isVisible());
    EXPECT_GT(sql_int("select count(*) from mthly where mory = 'Y'"), 0);
    host.answer_no();
    form->Rebuild1->trigger();
    EXPECT_EQ(host.questions().last(), "Rebuild is slow - are you sure?");
}

TEST_F(MonthlyForm, TheGridTakesTheListsFont) {
    // A font enlarged on a postings list grid carries over to the analysis grid and its fixed
    // first-column view, and row heights grow to fit it.
    auto* list = new TFPstgs;
    QFont f = list->DBGrid1->font();
    f.setPointSize(f.pointSize() + 5);
    list->DBGrid1->setFont(f);
    open_at("2024-03-31");
    EXPECT_EQ(form->StringGrid1->font(), f);
    EXPECT_EQ(form->StringGrid1->fixed_view()->font(), f);
    EXPECT_GE(form->StringGrid1->rowHeight(0), QFontMetrics(f).height());
    delete list;
}

TEST_F(MonthlyForm, ColumnZeroFixedOrResizable) {
    open_at("2024-03-31");
    // The first column starts fixed. Resize1 unfixes it and hides the fixed view, and column 0
    // becomes at least as wide as its heading text plus 10.
    EXPECT_TRUE(form->Fix1->isChecked());
    EXPECT_TRUE(form->StringGrid1->fixed_view()->isVisible());
    form->Resize1->trigger();
    EXPECT_TRUE(form->Resize1->isChecked());
    EXPECT_FALSE(form->StringGrid1->first_column_fixed());
    EXPECT_FALSE(form->StringGrid1->fixed_view()->isVisible());
    const QFontMetrics fm(form->StringGrid1->font());
    EXPECT_GE(form->StringGrid1->columnWidth(0), fm.horizontalAdvance("Group/Account name") + 10);
}

}  // namespace
