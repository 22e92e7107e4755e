/*
 * Works out chart data from an AnalysisGrid: a row's bars and line, a stack of the level's rows,
 * and round axis ticks and labels. analysis_row_chart takes one series from the grid's cells and
 * reads the other from mthly through read_totals, limited to the grid's keys. The stack and tick
 * functions use the values alone, and chart_aligned_ticks is built on chart_ticks.
 */
#include "core/reports/analysis_chart.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/db/sql.h"
#include "qwellib/amounts.h"

namespace mintor {

using namespace qwel;

namespace {

// Builds "m.mth in (202304, 202305, ...)" from the grid's keys, so only the months or years shown
// are read.
QString key_condition(const AnalysisColumns& c) {
    QStringList keys;
    for (int k : c.keys) keys << QString::number(k);
    return QStringLiteral("m.mth in (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The 'M' and 'Y' totals of an account (or, with accid 0, of the level's own rows) for the
// grid's keys.
void read_totals(Core& core, const AnalysisGrid& g, int accid, QHash<int, qint64>& months, QHash<int, qint64>& years) {
    // An account's rows are read directly. With accid 0, the rows of every account whose grpid is
    // the grid's group are summed per key and kind; these are the same members the level shows.
    QString sql;
    if (accid > 0) {
        sql = QStringLiteral("select m.mth, m.mory, m.mtot from mthly m where m.accid = ") + QString::number(accid) +
              QStringLiteral(" and ") + key_condition(g.columns);
    } else {
        sql = QStringLiteral("select m.mth, m.mory, sum(m.mtot) from mthly m join account o on o.id = m.accid "
                             "where o.grpid = ") +
              QString::number(g.group_id) + QStringLiteral(" and ") + key_condition(g.columns) +
              QStringLiteral(" group by m.mth, m.mory");
    }
    QSqlQuery q = open_query(core, sql);
    while (q.next()) {
        const int key = q.value(0).toInt();
        const qint64 total = q.value(2).toLongLong();
        // Any kind other than M is taken as a year total, and += lets rows that share a key add
        // up.
        if (q.value(1).toString() == QStringLiteral("M"))
            months[key] += total;
        else
            years[key] += total;
    }
}

}  // namespace

AnalysisRowChart analysis_row_chart(Core& core, const AnalysisGrid& grid, int r) {
    AnalysisRowChart c;
    const AnalysisColumns& cols = grid.columns;
    c.keys = cols.keys;
    c.years = cols.mode == AnalysisMode::YearOnYear;
    const bool totals = r < 0 || r >= int(grid.rows.size());
    const QList<qint64> shown = totals ? grid.column_totals : grid.rows[size_t(r)].values;
    c.title = totals ? QStringLiteral("TOTALS") : grid.rows[size_t(r)].name;
    // Year-on-Year draws only the row's cells and reads nothing from mthly.
    if (cols.mode == AnalysisMode::YearOnYear) {
        c.bars_name = QStringLiteral("Year to month");
        c.bars = shown;
        return c;
    }
    QHash<int, qint64> months, years;
    read_totals(core, grid, totals ? 0 : grid.rows[size_t(r)].accid, months, years);
    c.bars_name = QStringLiteral("Month");
    c.line_name = QStringLiteral("Rolling year");
    // Month-on-Month cells hold 'M' totals, so the line comes from the 'Y' rows. In Year-on-Month
    // the cells are 'Y' totals and the bars come from the 'M' rows. A key with no row gives 0.
    if (cols.mode == AnalysisMode::MonthOnMonth) {
        c.bars = shown;
        for (int k : cols.keys) c.line << years.value(k);
    } else {
        for (int k : cols.keys) c.bars << months.value(k);
        c.line = shown;
    }
    return c;
}

AnalysisStack analysis_level_stack(const AnalysisGrid& grid, int max_parts) {
    AnalysisStack s;
    s.keys = grid.columns.keys;
    s.years = grid.columns.mode == AnalysisMode::YearOnYear;
    std::vector<const AnalysisRow*> level;
    for (const AnalysisRow& r : grid.rows)
        if (r.depth == 0) level.push_back(&r);
    // The weight sums magnitudes, so negative and positive months count alike: values {-300, 200}
    // weigh 500.
    auto weight = [](const AnalysisRow* r) {
        qint64 w = 0;
        for (qint64 v : r->values) w += std::llabs(v);
        return w;
    };
    std::vector<const AnalysisRow*> kept = level;
    std::vector<const AnalysisRow*> rest;
    // With max_parts 8 and ten rows, the seven heaviest are kept and the other three become
    // Others, eight parts in all. Ties go by grid order because the sort is stable. A max_parts of
    // 1 or less keeps every row.
    if (max_parts > 1 && int(level.size()) > max_parts) {
        std::vector<const AnalysisRow*> by_weight = level;
        std::stable_sort(by_weight.begin(), by_weight.end(),
                         [&](const AnalysisRow* a, const AnalysisRow* b) { return weight(a) > weight(b); });
        by_weight.resize(size_t(max_parts - 1));
        kept.clear();
        for (const AnalysisRow* r : level) {
            if (std::find(by_weight.begin(), by_weight.end(), r) != by_weight.end())
                kept.push_back(r);
            else
                rest.push_back(r);
        }
    }
    for (const AnalysisRow* r : kept) s.parts.push_back({r->name, r->accid, r->values});
    if (!rest.empty()) {
        AnalysisStackPart others{QStringLiteral("Others"), 0, {}};
        for (int i = 0; i < s.keys.size(); ++i) others.values << 0;
        for (const AnalysisRow* r : rest)
            for (int i = 0; i < r->values.size() && i < others.values.size(); ++i) others.values[i] += r->values[i];
        s.parts.push_back(others);
    }
    return s;
}

QList<qint64> chart_ticks(qint64 lo, qint64 hi, int count) {
    // Zero always lies inside the range. An all-zero range becomes 0..100, so the span is never 0.
    lo = std::min<qint64>(lo, 0);
    hi = std::max<qint64>(hi, 0);
    if (hi == lo) hi = lo + 100;
    const qint64 span = hi - lo;
    const qint64 rough = std::max<qint64>(span / std::max(1, count - 1), 1);
    qint64 step = 100;
    // Tries 1, 2 and 5 times each power of ten from 100 up, and stops at the first step not below
    // rough. For 0..123456 with count 6, rough is 24691, the step is 50000, and the ticks are 0,
    // 50000, 100000, 150000.
    for (qint64 power = 100; step < rough; power *= 10) {
        for (qint64 f : {1, 2, 5}) {
            step = f * power;
            if (step >= rough) break;
        }
        if (power > std::numeric_limits<qint64>::max() / 100) break;
    }
    QList<qint64> out;
    // Rounds lo down to a multiple of the step: lo -12345 with step 5000 starts at -15000.
    const qint64 first = lo >= 0 ? 0 : -((-lo + step - 1) / step) * step;
    for (qint64 t = first; ; t += step) {
        out << t;
        if (t >= hi) break;
    }
    return out;
}

AlignedTicks chart_aligned_ticks(qint64 left_lo, qint64 left_hi, qint64 right_lo, qint64 right_hi, int count) {
    const QList<qint64> l = chart_ticks(left_lo, left_hi, count), r = chart_ticks(right_lo, right_hi, count);
    // Both lists start and end on multiples of their steps, so these divisions are exact counts of
    // steps below and above zero.
    const qint64 ls = l.size() > 1 ? l[1] - l[0] : 100, rs = r.size() > 1 ? r[1] - r[0] : 100;
    const qint64 below = std::max(-l.first() / ls, -r.first() / rs);
    const qint64 above = std::max(l.last() / ls, r.last() / rs);
    AlignedTicks t;
    // Left ticks -5000..15000 by 5000 and right ticks 0..200000 by 50000 give one step below zero
    // and four above. The left axis then runs -5000..20000 and the right -50000..200000, both the
    // same length.
    for (qint64 i = -below; i <= above; ++i) {
        t.left << i * ls;
        t.right << i * rs;
    }
    return t;
}

ChartMonthAxis chart_month_axis(const QList<int>& keys, bool years) {
    ChartMonthAxis a;
    if (keys.isEmpty()) return a;
    const int month = keys.last() % 100;
    const bool real = month >= 1 && month <= 12;
    for (int k : keys) {
        if (years || !real)
            a.labels << (real ? QString::number(k / 100) : QString::number(k));
        else
            a.labels << month_name(k % 100).left(3);
    }
    if (years)
        a.title = real ? QStringLiteral("Years to ") + month_name(month) : QStringLiteral("Years");
    else
        a.title = chart_month_label(keys.first()) + QStringLiteral(" - ") + chart_month_label(keys.last());
    return a;
}

QString chart_month_label(int key) {
    const int month = key % 100;
    if (month < 1 || month > 12) return QString::number(key);
    return month_name(month).left(3) + QLatin1Char(' ') + QString::number(key / 100);
}

// Drops the last three characters, which in the grid's formatting are the point and the two minor
// digits.
QString chart_axis_label(qint64 amount) {
    const QString text = format_amount(amount);
    return text.left(text.size() - 3);
}

}  // namespace mintor
