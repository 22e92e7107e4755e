// One display of the analysis: the columns of each mode and end date, the cells as the
// window shows them (blank zero months, "+" before positives, zero totals written), the
// TOTALS row, drill-down and Back with the group caption, " < " in Year-on-Year, sorting,
// groups opened below their rows, and the charts' series against the grid's rows.
#include <gtest/gtest.h>

#include "core/reports/analysis.h"
#include "core/reports/analysis_chart.h"
#include "core/reports/analysis_view.h"
#include "support/analysis_fixture.h"

using namespace mintor;
using analysis_testing::AnalysisTest;

namespace {

// Keeps only the headings that parse as whole numbers, which are the month keys; the name,
// "Group?", "TOTALS" and empty headings all fail toInt and drop out, so the result can be compared
// with the columns' keys.
QList<int> keys_of(const QStringList& headings) {
    QList<int> out;
    for (const QString& h : headings) {
        bool ok = false;
        const int k = h.toInt(&ok);
        if (ok) out << k;
    }
    return out;
}

// QStringList::value gives an empty string when a row has no cell c, so a short row shows as ""
// rather than failing.
QStringList column(const AnalysisGrid& g, int c) {
    QStringList out;
    for (const AnalysisRow& r : g.rows) out << r.cells.value(c);
    return out;
}

// Each test starts from the same ledger, built into the analysis once; clearing the host
// afterwards leaves only the messages a test itself causes for its emptiness checks.
class AnalysisGridTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        pay(groceries, 1200, {2023, 3, 5});  // the thirteenth month of an end date mid-March
        pay(groceries, 3000, {2024, 2, 10});
        pay(eating_out, 2000, {2024, 1, 15});
        pay(bills, 4500, {2024, 3, 1});
        receive(bills, 4500, {2024, 2, 2});   // Bills' February and March cancel out in the year
        pay(fees, 100, {2024, 2, 29});
        receive(fees, 100, {2024, 2, 28});    // a month whose total is zero
        receive(salary, 250000, {2024, 1, 31});
        // Puts a payment in the year ending March 2020, so the first Year-on-Year column has a
        // value.
        pay(groceries, 999, {2020, 3, 3});
        ASSERT_EQ(build_analysis(core()), AnalysisBuild::Done);
        host.clear();
    }
    // Index of the row for an account, or -1 when the grid has none; callers assert on it or use
    // it directly.
    int row_of(const AnalysisGrid& g, int accid) {
        for (size_t i = 0; i < g.rows.size(); ++i)
            if (g.rows[i].accid == accid) return int(i);
        return -1;
    }
};

// The twelve month keys end with the end date's month whatever its day; a mid-month end date moves
// only first_key back one month, the month whose postings are read but get no column.
TEST_F(AnalysisGridTest, ColumnsOfEachModeAndEndDate) {
    const AnalysisColumns month_end = analysis_columns(AnalysisMode::MonthOnMonth, {2024, 3, 31});
    EXPECT_EQ(month_end.keys, QList<int>({202304, 202305, 202306, 202307, 202308, 202309, 202310, 202311, 202312, 202401,
                                          202402, 202403}));
    EXPECT_EQ(month_end.headings().first(), "Group/Account name");
    EXPECT_EQ(month_end.headings().at(1), "Group?");
    EXPECT_EQ(month_end.headings().at(2), "202304");
    EXPECT_EQ(month_end.headings().last(), "TOTALS");
    // 15 = name and "Group?", twelve months, and TOTALS.
    EXPECT_EQ(month_end.count(), 15);
    EXPECT_EQ(month_end.first_key, 202304);
    const AnalysisColumns mid = analysis_columns(AnalysisMode::MonthOnMonth, {2024, 3, 15});
    EXPECT_EQ(mid.keys, month_end.keys);
    EXPECT_EQ(mid.first_key, 202303) << "the thirteenth month is read";
    const AnalysisColumns rolling = analysis_columns(AnalysisMode::YearOnMonth, {2024, 3, 15});
    EXPECT_EQ(rolling.keys, month_end.keys);
    EXPECT_EQ(rolling.headings().size(), 15);
    EXPECT_EQ(rolling.headings().last(), "") << "Year-on-Month has no totals column";
    const AnalysisColumns yearly = analysis_columns(AnalysisMode::YearOnYear, {2024, 3, 15});
    EXPECT_EQ(yearly.keys, QList<int>({202003, 202103, 202203, 202303, 202403}));
    // 7 = the two label columns and five yearly keys, so no totals column is counted in
    // Year-on-Year.
    EXPECT_EQ(yearly.count(), 7);
    EXPECT_EQ(keys_of(yearly.headings()), yearly.keys);
    EXPECT_EQ(analysis_note(AnalysisMode::MonthOnMonth),
              "Column headings show month as yyyymm / Cells contain totals for this month ");
    EXPECT_EQ(analysis_note(AnalysisMode::YearOnYear),
              "Column headings show last month in year as yyyymm / Cells contain totals for that year ");
}

// Cells 2 to 13 are 202304 to 202403 and cell 14 the row total, so 11, 12 and 13 are January,
// February and March 2024.
TEST_F(AnalysisGridTest, MonthOnMonthCellsAndTotals) {
    AnalysisView v(core());
    v.start({2024, 3, 15});
    const AnalysisGrid& g = v.refresh();
    // the top level: Fees, Household, Salary, Savings has no postings
    ASSERT_EQ(column(g, 0), QStringList({"  Fees", "  Household", "  Salary"}));
    EXPECT_EQ(column(g, 1), QStringList({"", "GROUP", ""}));
    const AnalysisRow& fees_row = g.rows[0];
    // A month with postings that net to zero shows a single space, while a month with no postings
    // at all is empty.
    EXPECT_EQ(fees_row.cells[12], " ") << "February's total is zero: blank";
    EXPECT_EQ(fees_row.cells[13], "") << "no postings in March";
    EXPECT_EQ(fees_row.cells[14], "0.00") << "a zero row total is written";
    const AnalysisRow& home = g.rows[1];
    EXPECT_EQ(home.accid, household);
    EXPECT_EQ(home.cells[11], "-20.00");
    EXPECT_EQ(home.cells[12], "+15.00") << "Groceries -30.00 and the Bills refund +45.00";
    EXPECT_EQ(home.cells[13], "-45.00");
    EXPECT_EQ(home.cells[14], "-50.00") << "202303 was read but has no column";
    EXPECT_EQ(g.rows[2].cells[11], "+2,500.00");
    EXPECT_EQ(g.totals[0], "TOTALS");
    EXPECT_EQ(g.totals[2], "0.00");
    // Salary's +2,500.00 and Household's -20.00 in January.
    EXPECT_EQ(g.totals[11], "+2,480.00");
    EXPECT_EQ(g.totals[12], "+15.00");
    EXPECT_EQ(g.totals[13], "-45.00");
    EXPECT_EQ(g.totals[14], "+2,450.00");
    // Held in pence: 2,500.00 of salary less Household's 50.00.
    EXPECT_EQ(g.grand_total, 245000);
    EXPECT_TRUE(host.messages().isEmpty()) << "the totals agree";
}

// Year-on-Month puts in each month's cell the rolling year ending with that month, not the month's
// own total.
TEST_F(AnalysisGridTest, YearModesReadTheRollingYears) {
    AnalysisView v(core());
    v.start({2024, 3, 31});
    v.mode = AnalysisMode::YearOnMonth;
    const AnalysisGrid& g = v.refresh();
    const int h = row_of(g, household);
    ASSERT_GE(h, 0);
    EXPECT_EQ(g.rows[h].cells[13], "-50.00") << "the year to March 2024: -20 - 30 + 45 - 45";
    EXPECT_EQ(g.rows[h].cells[12], "-17.00") << "the year to February 2024: -12 - 20 - 30 + 45";
    EXPECT_EQ(g.rows[h].cells[14], "");
    EXPECT_EQ(g.totals[14], "");
    v.mode = AnalysisMode::YearOnYear;
    const AnalysisGrid& y = v.refresh();
    EXPECT_EQ(keys_of(y.headings()), QList<int>({202003, 202103, 202203, 202303, 202403}));
    const int hy = row_of(y, household);
    // Year to March 2020 holds the 2020 payment; the years to 2021 and 2022 have no postings; the
    // year to March 2023 holds only the 12.00 of March 2023; the year to March 2024 is the -50.00
    // worked out above.
    EXPECT_EQ(y.rows[hy].cells, QStringList({"  Household", "GROUP", "-9.99", "", "", "-12.00", "-50.00"}));
    // " <": headings and data move together by one month
    v.step_month(-1);
    const AnalysisGrid& back = v.refresh();
    // One month back, the year to February 2021 now spans March 2020 and takes the 9.99, while the
    // year to February 2020 ends before it.
    EXPECT_EQ(keys_of(back.headings()), QList<int>({202002, 202102, 202202, 202302, 202402}));
    EXPECT_EQ(back.rows[row_of(back, household)].cells.mid(2),
              QStringList({"", "-9.99", "", "", "-17.00"}));
}

// Drilling into a non-group returns false and leaves the level unchanged; each drill pushes a
// level and Back returns the group it leaves, or 0 at the top.
TEST_F(AnalysisGridTest, DrillDownAndBack) {
    AnalysisView v(core());
    v.start({2024, 3, 31});
    v.refresh();
    EXPECT_FALSE(v.drill_down(fees)) << "not a group";
    EXPECT_TRUE(v.at_top());
    ASSERT_TRUE(v.drill_down(household));
    EXPECT_EQ(v.group_caption(), "Group : \" Household\"");
    // With grouping shown, names carry the path of groups above them joined by " : ".
    EXPECT_EQ(column(v.refresh(), 0), QStringList({"  Household : Bills", "  Household : Meals"}));
    ASSERT_TRUE(v.drill_down(meals));
    EXPECT_EQ(v.group_caption(), "Group : \" Household : Meals\"");
    const AnalysisGrid& g = v.refresh();
    EXPECT_EQ(column(g, 0), QStringList({"  Household : Meals : Eating out", "  Household : Meals : Groceries"}));
    // At the Meals level the total is Eating out -20.00 and Groceries -30.00; the March 2023
    // groceries have no column.
    EXPECT_EQ(g.totals[14], "-50.00");
    v.show_grouping = false;
    EXPECT_EQ(column(v.refresh(), 0), QStringList({"Eating out", "Groceries"}));
    EXPECT_EQ(v.back(), meals);
    EXPECT_FALSE(v.at_top());
    EXPECT_EQ(v.group_caption(), "Group : \" Household\"");
    EXPECT_EQ(v.back(), household);
    EXPECT_TRUE(v.at_top());
    EXPECT_EQ(v.group_caption(), "");
    EXPECT_EQ(v.back(), 0) << "Back at the top does nothing";
}

// The flag true sorts ascending by value: Household -50.00, Fees 0.00, Salary +2,500.00; false
// sorts by name.
TEST_F(AnalysisGridTest, SortingByNameAndByValue) {
    AnalysisView v(core());
    v.start({2024, 3, 31});
    v.show_grouping = false;
    AnalysisGrid g = v.refresh();
    // by value: ascending on the row totals
    sort_analysis_rows(g, true);
    EXPECT_EQ(column(g, 0), QStringList({"Household", "Fees", "Salary"}));
    sort_analysis_rows(g, false);
    EXPECT_EQ(column(g, 0), QStringList({"Fees", "Household", "Salary"}));
    // in Year-on-Month on the end month's rolling year; Fees' year is zero, a blank cell,
    // which never moves on value
    v.mode = AnalysisMode::YearOnMonth;
    g = v.refresh();
    sort_analysis_rows(g, true);
    EXPECT_EQ(column(g, 0), QStringList({"Fees", "Household", "Salary"}));
    ASSERT_TRUE(v.drill_down(household));
    ASSERT_TRUE(v.drill_down(meals));
    g = v.refresh();
    ASSERT_EQ(column(g, 0), QStringList({"Eating out", "Groceries"}));
    sort_analysis_rows(g, true);
    // Groceries' year -30.00 sorts before Eating out's -20.00.
    EXPECT_EQ(column(g, 0), QStringList({"Groceries", "Eating out"}));
    // blank cells stay; one data row: nothing moves
    v.mode = AnalysisMode::MonthOnMonth;
    g = v.refresh();
    // Row 0 is Eating out and row 1 Groceries; the totals are overwritten to test a blank against
    // a value.
    g.rows[0].cells[14] = "+5.00";
    g.rows[1].cells[14] = " ";
    sort_analysis_rows(g, true);
    EXPECT_EQ(column(g, 0), QStringList({"Eating out", "Groceries"}));
    g.rows[1].cells[14] = "-1.00";
    sort_analysis_rows(g, true);
    EXPECT_EQ(column(g, 0), QStringList({"Groceries", "Eating out"}));
    g.rows.pop_back();
    g.rows[0].cells[0] = "zzz";
    sort_analysis_rows(g, false);
    EXPECT_EQ(column(g, 0), QStringList({"zzz"}));
}

// With grouping hidden, each opened level indents its rows four more spaces under their group.
TEST_F(AnalysisGridTest, OpenGroupsShowTheirRowsBelowThem) {
    AnalysisView v(core());
    v.start({2024, 3, 31});
    v.show_grouping = false;
    v.expand_group(household);
    AnalysisGrid g = v.refresh();
    EXPECT_EQ(column(g, 0), QStringList({"Fees", "Household", "    Bills", "    Meals", "Salary"}));
    // Counts only the current level's own rows, Fees, Household and Salary, not the opened ones
    // below.
    EXPECT_EQ(g.level_rows(), 3);
    EXPECT_EQ(g.totals[14], "+2,450.00") << "the rows below a group are not counted twice";
    EXPECT_TRUE(host.messages().isEmpty());
    v.expand_all();
    g = v.refresh();
    EXPECT_EQ(column(g, 0), QStringList({"Fees", "Household", "    Bills", "    Meals", "        Eating out",
                                         "        Groceries", "Salary"}));
    sort_analysis_rows(g, true);
    // Household -50.00 leads the top level; under it Meals -50.00 comes before Bills, whose
    // payment and refund make 0.00; under Meals, Groceries -30.00 comes before Eating out -20.00.
    EXPECT_EQ(column(g, 0), QStringList({"Household", "    Meals", "        Groceries", "        Eating out", "    Bills",
                                         "Fees", "Salary"}))
        << "a group's rows move with it and are sorted among themselves";
    // g was a sorted copy, so the view's refresh gives back the unsorted order, where row 4 is
    // Eating out.
    v.refresh();
    ASSERT_TRUE(v.collapse_group_of_row(4)) << "Eating out: its group Meals folds";
    EXPECT_EQ(column(v.refresh(), 0), QStringList({"Fees", "Household", "    Bills", "    Meals", "Salary"}));
    EXPECT_FALSE(v.collapse_group_of_row(0)) << "Fees is in no open group";
    v.collapse_all();
    EXPECT_EQ(column(v.refresh(), 0), QStringList({"Fees", "Household", "Salary"}));
}

// In Month-on-Month a row's bars are its month cells and its line the rolling year for each
// column: -50.00 to March and -17.00 to February, in pence.
TEST_F(AnalysisGridTest, ChartSeriesFollowTheGrid) {
    AnalysisView v(core());
    v.start({2024, 3, 31});
    const AnalysisGrid g = v.refresh();
    const int h = row_of(g, household);
    AnalysisRowChart c = analysis_row_chart(core(), g, h);
    EXPECT_EQ(c.title, "Household");
    EXPECT_EQ(c.keys, g.columns.keys);
    EXPECT_EQ(c.bars, g.rows[h].values);
    EXPECT_EQ(c.line_name, "Rolling year");
    EXPECT_EQ(c.line.last(), -5000);
    EXPECT_EQ(c.line.at(c.line.size() - 2), -1700);
    // Row -1 charts the TOTALS row: the column totals as bars, and the rolling years of the
    // level's rows summed as the line.
    const AnalysisRowChart totals = analysis_row_chart(core(), g, -1);
    EXPECT_EQ(totals.bars, g.column_totals);
    EXPECT_EQ(totals.line.last(), 250000 - 5000) << "the level's rolling years summed";
    v.mode = AnalysisMode::YearOnMonth;
    const AnalysisGrid& y = v.refresh();
    c = analysis_row_chart(core(), y, row_of(y, household));
    EXPECT_EQ(c.line, y.rows[row_of(y, household)].values);
    // In Year-on-Month the months become the bars; Household's March is the Bills payment alone.
    EXPECT_EQ(c.bars.last(), -4500);
    v.mode = AnalysisMode::YearOnYear;
    const AnalysisGrid& yy = v.refresh();
    c = analysis_row_chart(core(), yy, row_of(yy, household));
    EXPECT_EQ(c.bars, yy.rows[row_of(yy, household)].values);
    EXPECT_TRUE(c.line.isEmpty());

    // One stack part per row at the level; with a limit of two the last part is "Others", holding
    // the rows left out, here Fees and Household, whose March is -45.00.
    AnalysisStack s = analysis_level_stack(g);
    ASSERT_EQ(s.parts.size(), 3u);
    EXPECT_EQ(s.parts[1].name, "Household");
    EXPECT_EQ(s.parts[1].values, g.rows[1].values);
    s = analysis_level_stack(g, 2);
    ASSERT_EQ(s.parts.size(), 2u);
    EXPECT_EQ(s.parts[0].name, "Salary");
    EXPECT_EQ(s.parts[1].name, "Others");
    EXPECT_EQ(s.parts[1].values.last(), -4500);
    EXPECT_EQ(chart_month_label(202403), "Mar 2024");
    const ChartMonthAxis months = chart_month_axis(g.columns.keys, false);
    EXPECT_EQ(months.labels.first(), "Apr");
    EXPECT_EQ(months.labels.last(), "Mar");
    EXPECT_EQ(months.title, "Apr 2023 - Mar 2024");
    const ChartMonthAxis years = chart_month_axis({202003, 202103, 202203, 202303, 202403}, true);
    EXPECT_EQ(years.labels, QStringList({"2020", "2021", "2022", "2023", "2024"}));
    EXPECT_EQ(years.title, "Years to March");
    // The value is in pence and the pence are dropped: -1,234.56 shows as -1,234, not -1,235.
    EXPECT_EQ(chart_axis_label(-123456), "-1,234");
}

// Returns the txnid of a posting of the account in the month, here the February 2024 payment, and
// 0 when the month has none.
TEST_F(AnalysisGridTest, FirstPostingOfAMonth) {
    const int first = first_posting_in_month(core(), groceries, 202402);
    EXPECT_GT(first, 0);
    EXPECT_EQ(sql_int("select pstgdate from pstg where txnid = " + QString::number(first) + " and objid = " +
                      QString::number(groceries)),
              20240210);
    EXPECT_EQ(first_posting_in_month(core(), groceries, 202401), 0);
}

}  // namespace

namespace {

// Ticks always include zero: 500 to 4000 starts at 0 and -30 to -10 ends at 0; an empty range 0 to
// 0 still gets a step of 100; -45000 to 15000 takes steps of 20000 from -60000.
TEST(AnalysisChartTicks, RoundStepsCoveringTheRangeAndZero) {
    EXPECT_EQ(chart_ticks(0, 1000000, 6), QList<qint64>({0, 200000, 400000, 600000, 800000, 1000000}));
    EXPECT_EQ(chart_ticks(-45000, 15000, 6), QList<qint64>({-60000, -40000, -20000, 0, 20000}));
    EXPECT_EQ(chart_ticks(500, 4000, 6), QList<qint64>({0, 1000, 2000, 3000, 4000}));
    EXPECT_EQ(chart_ticks(0, 0, 6), QList<qint64>({0, 100}));
    EXPECT_EQ(chart_ticks(-30, -10, 6), QList<qint64>({-100, 0}));
}

}  // namespace

namespace {

// Both axes get the same number of ticks with zero at the same index, each still covering its own
// range, so their zero lines meet.
TEST(AnalysisChartTicks, TwoAxesShareTheirZero) {
    const AlignedTicks t = chart_aligned_ticks(-45000, 15000, -400000, 900000, 6);
    ASSERT_EQ(t.left.size(), t.right.size());
    EXPECT_EQ(t.left.indexOf(0), t.right.indexOf(0));
    EXPECT_LE(t.left.first(), -45000);
    EXPECT_GE(t.left.last(), 15000);
    EXPECT_LE(t.right.first(), -400000);
    EXPECT_GE(t.right.last(), 900000);
}

}  // namespace
