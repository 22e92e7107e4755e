#pragma once
// What the analysis window's charts draw, worked out from the grid and from mthly: for one
// row (or the TOTALS row) its months as bars and its rolling-year totals as a line, and for
// the level shown its rows stacked month by month. Amounts are in minor units, as in the grid.

#include <QList>
#include <QString>
#include <vector>

#include "core/db/core.h"
#include "core/reports/analysis_grid.h"

namespace mintor {

struct AnalysisRowChart {
    QString title;        // the row's name, or "TOTALS"
    QList<int> keys;      // the grid's month keys, oldest first
    bool years = false;   // Year-on-Year: the keys are five years' end months
    QString bars_name;    // "Month" or, in Year-on-Year, "Year to month"
    QList<qint64> bars;   // per key
    QString line_name;    // "Rolling year"; empty when there is no line (Year-on-Year)
    QList<qint64> line;   // per key
};

// The chart of grid row r (an index into grid.rows; -1 or past the end: the TOTALS row, the
// level's own rows summed). In Month-on-Month the bars are the row's cells and the line its
// rolling years; in Year-on-Month the bars are the months and the line the row's cells; in
// Year-on-Year the bars are the row's cells and there is no line.
AnalysisRowChart analysis_row_chart(Core& core, const AnalysisGrid& grid, int r);

struct AnalysisStackPart {
    QString name;
    int accid = 0;         // 0 for the part that gathers the rest
    QList<qint64> values;  // per key
};

struct AnalysisStack {
    QList<int> keys;
    bool years = false;
    std::vector<AnalysisStackPart> parts;
};

// The level's own rows (depth 0) as parts of a stack, in grid order: at most max_parts, the
// rows with the largest totals of magnitudes kept and the others gathered into one part
// "Others" at the end.
AnalysisStack analysis_level_stack(const AnalysisGrid& grid, int max_parts = 8);

// Round values for a value axis from lo to hi (minor units): 0 and steps of 1, 2 or 5 times a
// power of ten (at least one major unit), from a step at or below lo to one at or above hi,
// about count of them.
QList<qint64> chart_ticks(qint64 lo, qint64 hi, int count = 6);

// Ticks for two value axes drawn side by side (the months on the left, the rolling years on
// the right): each axis its own round step, both with as many steps below and above zero, so
// that their zeros and grid lines meet.
struct AlignedTicks {
    QList<qint64> left, right;
};
AlignedTicks chart_aligned_ticks(qint64 left_lo, qint64 left_hi, qint64 right_lo, qint64 right_hi, int count = 6);

// The labels of the month axis and its title: the months' short names and "Apr 2023 - Mar
// 2024" in the twelve-month modes; the years and "Years to March" in Year-on-Year.
struct ChartMonthAxis {
    QStringList labels;
    QString title;
};
ChartMonthAxis chart_month_axis(const QList<int>& keys, bool years);
// A month key written out: "Mar 2024".
QString chart_month_label(int key);
// An amount in minor units as the chart's value axis labels it: the grid's formatting
// without the minor units ("1,234" for 123456, "-50" for -5000).
QString chart_axis_label(qint64 amount);

}  // namespace mintor
