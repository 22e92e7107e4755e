#pragma once
// One display of the monthly analysis: the columns of a mode for an end date, and the rows
// of one level of the internal-account hierarchy read from mthly (build_analysis), with
// their cells formatted as the window shows them, the row totals, the TOTALS row and the
// sorting of the rows.
//
// Modes: Month-on-Month shows each account's 'M' rows for the twelve months ending with the
// end month (columns 2 .. 13), the row totals in column 14; Year-on-Month shows the 'Y' rows
// (rolling years) for the same twelve months; Year-on-Year the 'Y' rows of the end month and
// the same month in each of the four years before it (columns 2 .. 6). Column 0 holds the
// name, column 1 "GROUP" for a group. Rows are given in data-row order; the window adds the
// heading row above them and the TOTALS row below.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/db/core.h"
#include "qwellib/dates.h"

namespace mintor {

enum class AnalysisMode { MonthOnMonth, YearOnMonth, YearOnYear };

struct AnalysisColumns {
    AnalysisMode mode = AnalysisMode::MonthOnMonth;
    QList<int> keys;    // the month keys of columns 2 .., oldest first (the last is the end month)
    int first_key = 0;  // the earliest key read in the twelve-month modes (d1)
    int last_key = 0;   // the end month (d2)

    // 15 columns, or 7 in Year-on-Year.
    int count() const { return mode == AnalysisMode::YearOnYear ? 7 : 15; }
    // The grid column of a month key, -1 when it has none.
    int column_of(int key) const;
    // The column "by value" sorts on: the row totals (14), in Year-on-Month the end month's
    // rolling year (13), in Year-on-Year the end month's (6).
    int value_column() const;
    // The mthly rows the mode reads.
    QChar mory() const { return mode == AnalysisMode::MonthOnMonth ? QChar(u'M') : QChar(u'Y'); }
    // "Group/Account name", "Group?", the keys as yyyymm, and "TOTALS" (Month-on-Month).
    QStringList headings() const;
};

AnalysisColumns analysis_columns(AnalysisMode mode, qwel::Date end);

// The line under the grid (Label3) for a mode.
QString analysis_note(AnalysisMode mode);

struct AnalysisRow {
    int accid = 0;
    int type2 = 0;
    QString name;     // the account's name
    QString dpname;   // path + " " + name
    int depth = 0;    // 0: a row of the level shown; 1, 2 ..: below an expanded group above it
    bool expanded = false;  // a group shown open, its rows below it
    QStringList cells;      // the texts of every column
    QList<qint64> values;   // per month column (keys order), 0 where there is no row
    qint64 total = 0;       // the sum of the row's month cells
    bool is_group() const;
};

struct AnalysisGrid {
    AnalysisColumns columns;
    int group_id = 0;               // the level shown (0 = top)
    std::vector<AnalysisRow> rows;  // the data rows in display order
    QList<qint64> column_totals;    // per month column, of the level's own rows (depth 0)
    qint64 grand_total = 0;
    QStringList totals;             // the TOTALS row's texts
    // The TOTALS row's column 0 and the heading row's texts.
    QStringList headings() const { return columns.headings(); }
    // Rows of the level itself (depth 0).
    int level_rows() const;
};

// Reads the rows of the level below group_id (0: the top level) and, under every group in
// expanded, that group's rows (indented in column 0), and works out the totals. Column 0 is
// the path and name (show_grouping) or the name alone; a row below an expanded group shows
// its name indented. When the sum of the row totals differs from the sum of the column
// totals the program error "htot2 = ... vtot2 = ..." is shown.
AnalysisGrid read_analysis_grid(Core& core, const AnalysisColumns& columns, int group_id, bool show_grouping,
                                const QSet<int>& expanded = {});

// Sorts the rows by a bubble sort: by name (column 0, ignoring case) or by value (the value
// column read as an amount, ascending; blank cells never move on value). A group's rows stay
// below it and are sorted among themselves. Fewer than two rows change nothing.
void sort_analysis_rows(AnalysisGrid& grid, bool by_value);

// The first posting of an account in a month (by posting date, then sequence), 0 for none.
int first_posting_in_month(Core& core, int accid, int key);

}  // namespace mintor
