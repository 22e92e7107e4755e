// The calendar: month grids across the calendar change and leap years, the year and month
// steps, "Enter year", and the Options page presets and refusals.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "forms/tools/cal.h"
#include "tests/forms/forms_support.h"

using namespace mintor::forms;
using qwel::Date;

namespace {
// The days the grid shows, in order, and the column of the first.
struct Grid {
    // The day numbers read from the grid, row by row and left to right, with blank cells skipped.
    std::vector<int> days;
    // The column of the first non-blank cell; it stays -1 when the grid shows no day at all.
    int first_col = -1;
};

// Reads rows 1 to 6 only, because row 0 holds the weekday headers (" Mon" at 0,0). Each of the 7
// columns is read, and cells that are empty or all spaces are skipped. The text is trimmed before
// toInt, since cells are left-padded. September 1752 gives first_col 1 and days 1, 2, 14 … 30.
Grid grid(const TFCal& cal) {
    Grid g;
    for (int r = 1; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            const QString t = cal.cell_text(r, c);
            if (t.trimmed().isEmpty()) continue;
            if (g.first_col < 0) g.first_col = c;
            g.days.push_back(t.trimmed().toInt());
        }
    return g;
}

// Both ends are included, so range(1, 2) is {1, 2}; when from > to the result is empty.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int d = from; d <= to; ++d) v.push_back(d);
    return v;
}

// Takes a by value so the caller's vector is left alone, then appends b to the copy.
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The match on the action text is exact, trailing blanks included, and every matching action is
// triggered. A name that matches nothing does nothing and raises no error.
void choose_preset(TFCal& cal, const QString& name) {
    for (QAction* a : cal.DefaultsMenu->actions())
        if (a->text() == name) a->trigger();
}
}  // namespace

// Tests here can move the calendar change through the Options page. TearDown resets it before the
// base teardown, so a later test starts from the 1752 default again.
class CalendarForm : public forms_testing::FormsTest {
protected:
    void TearDown() override {
        qwel::reset_calendar_change();
        FormsTest::TearDown();
    }
};

TEST_F(CalendarForm, MonthGrids) {
    struct Case {
        Date date;
        int first_col;  // Monday = 0
        std::vector<int> days;
    };
    // January 2024 starts on a Monday, column 0. February 2024 has 29 days and February 1900 has
    // 28, because 1900 is divisible by 100 but not by 400. Both Februaries start on a Thursday,
    // column 3.
    const Case cases[] = {
        {{1752, 9, 2}, 1, concat(range(1, 2), range(14, 30))},
        {{2024, 1, 5}, 0, range(1, 31)},
        {{2024, 2, 10}, 3, range(1, 29)},
        {{1900, 2, 10}, 3, range(1, 28)},
    };
    TFCal cal;
    // One form is reused for every case, so each set_current must redraw the whole grid; days left
    // over from the previous month would make the next case fail.
    for (const Case& c : cases) {
        cal.set_current(c.date);
        const Grid g = grid(cal);
        EXPECT_EQ(g.days, c.days) << qwel::format_date(c.date).toStdString();
        EXPECT_EQ(g.first_col, c.first_col) << qwel::format_date(c.date).toStdString();
    }
    // September 1752: the 2nd is a Wednesday, the 14th the Thursday after it
    cal.set_current({1752, 9, 2});
    EXPECT_EQ(cal.cell_text(1, 2).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(cal.cell_text(1, 3).trimmed(), QStringLiteral("14"));
    // Cells are right-aligned in four characters: "  14" and "   2". The header " Mon" follows the
    // same width.
    EXPECT_EQ(cal.cell_text(1, 3), QStringLiteral("  14"));
    EXPECT_EQ(cal.cell_text(1, 2), QStringLiteral("   2"));
    EXPECT_EQ(cal.cell_text(0, 0), QStringLiteral(" Mon"));
    // The current cell follows the current date: row 1, column 2 holds the 2nd.
    EXPECT_EQ(cal.StringGrid1->currentRow(), 1);
    EXPECT_EQ(cal.StringGrid1->currentColumn(), 2);
    EXPECT_EQ(cal.DateEdit->text(), QStringLiteral("1752-09-02 (Wed)"));
}

TEST_F(CalendarForm, StepsKeepTheDayAndWrapTheYear) {
    TFCal cal;
    // From the 31st of January one month back keeps day 31, since December has it. The year drops
    // from 2024 to 2023 and both buttons show the new values.
    cal.set_current({2024, 1, 31});
    cal.PrevMonthBtn->click();
    EXPECT_EQ(cal.current(), (Date{2023, 12, 31}));
    EXPECT_EQ(cal.MonthBtn->text(), QStringLiteral("December"));
    EXPECT_EQ(cal.YearBtn->text(), QStringLiteral("2023"));
    // Stepping the year wraps between 9999 and 0 in both directions, so year 0 can be reached by
    // stepping even though Enter year refuses it.
    cal.set_current({9999, 6, 1});
    cal.NextYearBtn->click();
    EXPECT_EQ(cal.current().year, 0);
    EXPECT_EQ(cal.YearBtn->text(), QStringLiteral("0"));
    cal.PrevYearBtn->click();
    EXPECT_EQ(cal.current().year, 9999);
}

TEST_F(CalendarForm, EnterYearRefusesZeroAndYearsOutsideTheRange) {
    TFCal cal;
    cal.set_current({2024, 3, 1});
    // Each click takes the next scripted answer. 10000 is above 9999, and -5 and 65536 are out of
    // range too; every answer leaves the year at 2024.
    for (const char* answer : {"0", "10000", "-5", "65536"}) {
        host.answer(QString::fromLatin1(answer));
        cal.YearBtn->click();
        EXPECT_EQ(cal.current().year, 2024) << answer;
    }
    EXPECT_TRUE(host.said(QStringLiteral("Year 0 does not exist, the Julian calendar jumps from 1BC to 1AD")));
    // One message per refused answer; only year 0 gets the Julian-calendar wording.
    EXPECT_EQ(host.messages().size(), 4);
    // An accepted year keeps the month and the day: 2024-03-01 becomes 1999-03-01.
    host.answer(QStringLiteral("1999"));
    cal.YearBtn->click();
    EXPECT_EQ(cal.current(), (Date{1999, 3, 1}));
}

TEST_F(CalendarForm, OptionsPresetMovesTheChangeAndRefusesBadDates) {
    TFCal cal;
    // Page index 1 is the Options page, whose edits start at the 1752 default change.
    cal.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(cal.JulianEdit->text(), QStringLiteral("1752-09-02"));
    EXPECT_EQ(cal.GregorianEdit->text(), QStringLiteral("1752-09-14"));

    // refused: an empty date, a first Gregorian day not after the last Julian day
    const std::pair<const char*, const char*> bad[] = {{"", "1582-10-15"}, {"1582-10-15", "1582-10-04"},
                                                        {"1582-10-15", "1582-10-15"}};
    // Each pair must leave last_julian_day at 1752-09-02. The cases are an empty Julian date, a
    // Gregorian day before the Julian one, and a Gregorian day equal to it.
    for (auto [lj, fg] : bad) {
        cal.JulianEdit->setText(QString::fromLatin1(lj));
        cal.GregorianEdit->setText(QString::fromLatin1(fg));
        cal.OptOKBtn->click();
        EXPECT_EQ(qwel::last_julian_day(), (Date{1752, 9, 2})) << lj << " " << fg;
    }
    EXPECT_EQ(host.messages().size(), 3);
    // an unparseable date changes nothing, silently
    cal.JulianEdit->setText(QStringLiteral("abcd-10-04"));
    cal.OptOKBtn->click();
    EXPECT_EQ(host.messages().size(), 3);

    // OK applies the preset, returns to page 0, and moves the current date to the first Gregorian
    // day. The grid then skips 5 to 14 October.
    choose_preset(cal, QStringLiteral("Spain / Portugal / Italy / Poland "));
    cal.OptOKBtn->click();
    EXPECT_EQ(cal.PageControl1->currentIndex(), 0);
    EXPECT_EQ(cal.current(), (Date{1582, 10, 15}));
    EXPECT_EQ(grid(cal).days, concat(range(1, 4), range(15, 31)));
    EXPECT_EQ(cal.DateEdit->text(), QStringLiteral("1582-10-15 (Fri)"));

    // a change that jumps into the next month ends the shown month at the last Julian day
    cal.PageControl1->setCurrentIndex(1);
    // For this preset the current date becomes 1700-03-01 and March shows all 31 days. February
    // stops at the 18th because the change jumps straight into March.
    choose_preset(cal, QStringLiteral("Denmark / Norway"));
    cal.OptOKBtn->click();
    EXPECT_EQ(cal.current(), (Date{1700, 3, 1}));
    EXPECT_EQ(grid(cal).days, range(1, 31));
    cal.PrevMonthBtn->click();
    EXPECT_EQ(grid(cal).days, range(1, 18));
}

TEST_F(CalendarForm, DialogReturnsTheClickedDayOrNothingOnCancel) {
    TFCal cal;
    Date d{2024, 1, 5};
    // The callback runs when the next modal dialog opens. Double-clicking a cell picks that day
    // and ends the dialog.
    forms_testing::on_next_modal([&cal](QWidget*) {
        // 2024-01-17 is the Wednesday of the third week
        cal.StringGrid1->setCurrentCell(3, 2);
        emit cal.StringGrid1->cellDoubleClicked(3, 2);
    });
    // ask_date returns true and writes the picked day into d. The window title keeps its leading
    // blank.
    ASSERT_TRUE(cal.ask_date(QStringLiteral(" Pick a day"), d));
    EXPECT_EQ(d, (Date{2024, 1, 17}));
    EXPECT_EQ(cal.windowTitle(), QStringLiteral(" Calendar"));

    // Cancel makes run_calendar return false and leaves d as it was, 2024-01-17.
    forms_testing::on_next_modal([](QWidget* w) { forms_testing::click(w, "CancelBtn"); });
    EXPECT_FALSE(cal.run_calendar(d));
    EXPECT_EQ(d, (Date{2024, 1, 17}));

    // a typed date that does not parse comes back as the null date
    forms_testing::on_next_modal([&cal](QWidget*) {
        cal.DateEdit->setText(QStringLiteral("no date"));
        cal.OKBtn->click();
    });
    // OK with unparseable text still returns true, but d becomes the null date.
    EXPECT_TRUE(cal.run_calendar(d));
    EXPECT_TRUE(qwel::is_null_date(d));

    // The dialog starts from the edit's date. OK writes it back in the long form with the weekday.
    QLineEdit edit(QStringLiteral("2023-07-09"));
    forms_testing::on_next_modal([&cal](QWidget*) { cal.OKBtn->click(); });
    EXPECT_TRUE(cal.pick_date_into_edit(&edit));
    EXPECT_EQ(edit.text(), QStringLiteral("2023-07-09 (Sun)"));
}
