/*
 * Builds the analysis window's grid from mthly. read_analysis_grid reads one group's direct
 * members for the keys of analysis_columns; an expanded group's members follow it, read the same
 * way one depth deeper. It then adds column totals and a TOTALS row checked against the row
 * totals. Each row keeps its display cells (name, group flag, one per key, then a totals column)
 * and raw values per key. sort_analysis_rows turns the flat rows into a tree, sorts each set of
 * siblings and flattens the tree again.
 */
#include "core/reports/analysis_grid.h"

#include <QSqlQuery>
#include <functional>

#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/reports/analysis.h"
#include "core/store/acctypes.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {

// The indentation of a row below an expanded group, per level.
const QString kIndent = QStringLiteral("    ");

QString key_text(int key) { return QString::number(key); }

// The rows of one level, each account once: ordered by the lower-case path and name as the
// lists are, then by account, so that two accounts of the same name in one group stay two rows.
QStringList level_query(const AnalysisColumns& c, int group_id) {
    // Rows come ordered by name, account and month, so each account's rows are consecutive;
    // read_level starts a new row whenever accid changes.
    QStringList l;
    l << QStringLiteral("select m.mth, m.mtot, m.accid, o.name, o.type2, lower(o.path || ' ' || o.name) as lname, "
                        "o.path, (o.path || ' ' || o.name) as dpname")
      << QStringLiteral("from mthly m") << QStringLiteral("left join account o on o.id = m.accid")
      << QStringLiteral("where (o.grpid = ") + QString::number(group_id) + QStringLiteral(" )")
      << QStringLiteral("and (m.mory='") + c.mory() + QStringLiteral("')");
    const QString d2 = QString::number(c.last_key);
    // Year-on-Year reads the same month in five years: last key 202403 reads 202403, 202303 ...
    // 202003.
    if (c.mode == AnalysisMode::YearOnYear) {
        l << QStringLiteral("and ( (m.mth = %1) or (m.mth = %1 - 100) or (m.mth = %1 - 200) or (m.mth = %1 - 300) or "
                            "(m.mth = %1 - 400) )")
                 .arg(d2);
    } else {
        // The range may begin with a month that has no column (see analysis_columns). Its rows are
        // read, and column_of then skips them.
        l << QStringLiteral("and (m.mth >= %1) and (m.mth <= %2)").arg(QString::number(c.first_key), d2);
    }
    l << QStringLiteral("order by lname, m.accid, m.mth");
    return l;
}

void read_level(Core& core, AnalysisGrid& g, int group_id, int depth, bool show_grouping, const QSet<int>& expanded,
                int guard) {
    const AnalysisColumns& c = g.columns;
    std::vector<AnalysisRow> level;
    QSqlQuery q = open_query(core, sql_lines(level_query(c, group_id)));
    while (q.next()) {
        const int accid = field_int(q, QStringLiteral("accid"));
        if (level.empty() || level.back().accid != accid) {
            AnalysisRow r;
            r.accid = accid;
            r.type2 = field_int(q, QStringLiteral("type2"));
            r.name = field_str(q, QStringLiteral("name"));
            r.dpname = field_str(q, QStringLiteral("dpname"));
            r.depth = depth;
            for (int i = 0; i < c.count(); ++i) r.cells << QString();
            // The name is indented four spaces per depth below the level. At depth 0 the path
            // comes before the name when show_grouping is set.
            r.cells[0] = depth > 0 ? kIndent.repeated(depth) + r.name : (show_grouping ? r.dpname : r.name);
            if (r.type2 == kTypeInternalGroup) r.cells[1] = QStringLiteral("GROUP");
            for (int i = 0; i < c.keys.size(); ++i) r.values << 0;
            level.push_back(r);
        }
        AnalysisRow& r = level.back();
        const int col = c.column_of(field_int(q, QStringLiteral("mth")));
        // A key without a column, such as that extra month, leaves the row's cells, values and
        // total unchanged.
        if (col < 0) continue;
        const qint64 mtot = field_int64(q, QStringLiteral("mtot"));
        // A zero total shows as a single space. The values list has no entries for the two name
        // columns, hence col - 2.
        r.cells[col] = mtot != 0 ? format_amount_signed(mtot) : QStringLiteral(" ");
        r.values[col - 2] += mtot;
        r.total += mtot;
    }
    // The level's result is released before any expanded group below it is read.
    q.finish();
    for (AnalysisRow& r : level) {
        if (c.mode == AnalysisMode::MonthOnMonth) r.cells[14] = format_amount_signed(r.total);
        // Only groups in the expanded set open. The guard starts at 99 and drops by one per level,
        // which bounds how deep the recursion can go.
        r.expanded = r.is_group() && expanded.contains(r.accid) && guard > 0;
        const int accid = r.accid;
        const bool open = r.expanded;
        // The row goes in before its children, so an expanded group's members follow it. accid and
        // open are copied first because r is moved.
        g.rows.push_back(std::move(r));
        if (open) read_level(core, g, accid, depth + 1, show_grouping, expanded, guard - 1);
    }
}

struct RowTree {
    AnalysisRow row;
    std::vector<RowTree> children;
};

// Rows from index i on, at the given depth, with the deeper rows below each as its children.
std::vector<RowTree> to_tree(std::vector<AnalysisRow>& rows, size_t& i, int depth) {
    std::vector<RowTree> out;
    while (i < rows.size() && rows[i].depth >= depth) {
        // A deeper row after a row of this depth becomes part of that row's subtree: depths
        // 0,1,1,0,1 give two roots, with two children and one child. A deeper row with no row
        // before it at this depth is taken at this depth.
        if (rows[i].depth > depth && !out.empty()) {
            out.back().children = to_tree(rows, i, rows[i].depth);
            continue;
        }
        out.push_back({std::move(rows[i]), {}});
        ++i;
    }
    return out;
}

void flatten(std::vector<RowTree>& tree, std::vector<AnalysisRow>& out) {
    for (RowTree& t : tree) {
        out.push_back(std::move(t.row));
        flatten(t.children, out);
    }
}

// Only adjacent rows for which swap is true trade places, so equal rows keep their order. Each row
// moves together with its whole subtree.
void bubble_sort(std::vector<RowTree>& rows, const std::function<bool(const AnalysisRow&, const AnalysisRow&)>& swap) {
    if (rows.size() < 2) return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t r = 0; r + 1 < rows.size(); ++r) {
            if (swap(rows[r].row, rows[r + 1].row)) {
                std::swap(rows[r], rows[r + 1]);
                swapped = true;
            }
        }
    }
}

void sort_tree(std::vector<RowTree>& rows, const std::function<bool(const AnalysisRow&, const AnalysisRow&)>& swap) {
    bubble_sort(rows, swap);
    for (RowTree& t : rows) sort_tree(t.children, swap);
}

}  // namespace

bool AnalysisRow::is_group() const { return type2 == kTypeInternalGroup; }

int AnalysisColumns::column_of(int key) const {
    // the month texts compared with the headings from the last column down
    for (int i = int(keys.size()) - 1; i >= 0; --i)
        if (keys[i] == key) return i + 2;
    return -1;
}

// Sorting by value uses the TOTALS column in Month-on-Month and the last key's column otherwise: 2
// + 11, or 2 + 4 in Year-on-Year.
int AnalysisColumns::value_column() const {
    switch (mode) {
    case AnalysisMode::MonthOnMonth:
        return 14;
    case AnalysisMode::YearOnMonth:
        return 13;
    case AnalysisMode::YearOnYear:
        return 6;
    }
    return 14;
}

QStringList AnalysisColumns::headings() const {
    QStringList h{QStringLiteral("Group/Account name"), QStringLiteral("Group?")};
    for (int k : keys) h << key_text(k);
    if (mode != AnalysisMode::YearOnYear)
        h << (mode == AnalysisMode::MonthOnMonth ? QStringLiteral("TOTALS") : QString());
    return h;
}

AnalysisColumns analysis_columns(AnalysisMode mode, Date end) {
    AnalysisColumns c;
    c.mode = mode;
    c.last_key = month_key(end);
    // (end date - 1 year + 1 day): for an end date before its month's last day this is the
    // same month a year earlier, a thirteenth month that has no column
    c.first_key = month_key(next_day(prev_year(end)));
    if (mode == AnalysisMode::YearOnYear) {
        // Year-on-Year keys are the end month in five years, oldest first. The other modes use the
        // twelve months ending at the end month, so 202403 gives 202304 ... 202403.
        for (int i = 4; i >= 0; --i) c.keys << c.last_key - 100 * i;
    } else {
        for (int i = 11; i >= 0; --i) c.keys << step_month_key(c.last_key, -i);
    }
    return c;
}

QString analysis_note(AnalysisMode mode) {
    if (mode == AnalysisMode::MonthOnMonth)
        return QStringLiteral("Column headings show month as yyyymm") + QStringLiteral(" / ") +
               QStringLiteral("Cells contain totals for this month ");
    return QStringLiteral("Column headings show last month in year as yyyymm") + QStringLiteral(" / ") +
           QStringLiteral("Cells contain totals for that year ");
}

int AnalysisGrid::level_rows() const {
    int n = 0;
    for (const AnalysisRow& r : rows) n += r.depth == 0 ? 1 : 0;
    return n;
}

AnalysisGrid read_analysis_grid(Core& core, const AnalysisColumns& columns, int group_id, bool show_grouping,
                                const QSet<int>& expanded) {
    AnalysisGrid g;
    g.columns = columns;
    g.group_id = group_id;
    read_level(core, g, group_id, 0, show_grouping, expanded, 99);
    for (int i = 0; i < columns.keys.size(); ++i) g.column_totals << 0;
    qint64 htot = 0;
    // Only depth-0 rows are counted, because deeper rows are members of a level group whose own
    // row already holds their sums.
    for (const AnalysisRow& r : g.rows) {
        if (r.depth != 0) continue;
        htot += r.total;
        for (int i = 0; i < r.values.size(); ++i) g.column_totals[i] += r.values[i];
    }
    qint64 vtot = 0;
    for (qint64 t : g.column_totals) vtot += t;
    for (int i = 0; i < columns.count(); ++i) g.totals << QString();
    g.totals[0] = QStringLiteral("TOTALS");
    for (int i = 0; i < g.column_totals.size(); ++i) g.totals[i + 2] = format_amount_signed(g.column_totals[i]);
    // Each row's total and values grew by the same amounts, so the two sums agree; a mismatch is
    // reported as a program error.
    if (htot != vtot)
        program_error(QStringLiteral("htot2 = ") + format_amount_signed(htot) + QStringLiteral("  vtot2 = ") +
                      format_amount_signed(vtot));
    g.grand_total = htot;
    if (columns.mode == AnalysisMode::MonthOnMonth) g.totals[14] = format_amount_signed(htot);
    return g;
}

void sort_analysis_rows(AnalysisGrid& grid, bool by_value) {
    const int vc = grid.columns.value_column();
    auto swap = [&](const AnalysisRow& a, const AnalysisRow& b) {
        // By name, rows are ordered case-insensitively on their shown name cell, with the indent
        // and path included.
        if (!by_value) return QString::compare(a.cells.value(0), b.cells.value(0), Qt::CaseInsensitive) > 0;
        qint64 va = 0, vb = 0;
        // By value, a pair swaps when b's value is lower, so the order is ascending: 5000 before
        // 2000 swaps and puts 2000 first. A cell that does not parse never causes a swap.
        return parse_amount(a.cells.value(vc), va) && parse_amount(b.cells.value(vc), vb) && vb < va;
    };
    size_t i = 0;
    // The tree lets siblings be sorted among themselves while children stay below their parent
    // once the tree is flattened.
    std::vector<RowTree> tree = to_tree(grid.rows, i, 0);
    sort_tree(tree, swap);
    grid.rows.clear();
    flatten(tree, grid.rows);
}

int first_posting_in_month(Core& core, int accid, int key) {
    // Key 202312 covers pstgdate from 20231200 up to, but not including, 20240100 (from
    // next_month_key). The earliest posting by date, seq and txnid is returned.
    const QString from = QString::number(qint64(key) * 100), to = QString::number(qint64(next_month_key(key)) * 100);
    return int(query_int64(core, QStringLiteral("select first 1 p.txnid from pstg p where p.objid = ") +
                                     QString::number(accid) + QStringLiteral(" and p.pstgdate >= ") + from +
                                     QStringLiteral(" and p.pstgdate < ") + to +
                                     QStringLiteral(" order by p.pstgdate, p.seq, p.txnid")));
}

}  // namespace mintor
