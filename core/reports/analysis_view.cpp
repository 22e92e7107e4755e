/*
 * Keeps what the analysis window shows (end date, mode, current group level and the set of open
 * groups) and rebuilds the grid from that state when refresh is called. The start, drill_down and
 * back operations move between levels by reading account records with read_acc. The expand and
 * collapse operations only edit the expanded set, which refresh passes to read_analysis_grid.
 * collapse_group_of_row looks at the grid from the last refresh, so it goes by the rows as last
 * shown.
 */
#include "core/reports/analysis_view.h"

#include <QSqlQuery>

#include "core/balances/hierarchy.h"
#include "core/db/sql.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"

namespace mintor {

using namespace qwel;

void AnalysisView::start(Date end_date) {
    end = end_date;
    group_id = 0;
    group = Tacc{};
    group_label.clear();
    grid_ = AnalysisGrid{};
}

// The columns are rebuilt from mode and end on each call, so a changed mode or step_month shows
// only after the next refresh.
const AnalysisGrid& AnalysisView::refresh() {
    grid_ = read_analysis_grid(core_, analysis_columns(mode, end), group_id, show_grouping, expanded);
    return grid_;
}

QString AnalysisView::group_caption() const {
    if (group_id == 0) return QString();
    return QStringLiteral("Group : ") + QLatin1Char('"') + group_label + QLatin1Char(' ') + group.name + QLatin1Char('"');
}

bool AnalysisView::drill_down(int accid) {
    Tacc a;
    if (accid <= 0 || !read_acc(core_, accid, a) || a.type2 != kTypeInternalGroup) return false;
    group_id = a.id;
    group = a;
    group_label = group_path_caption(core_, a.id);
    return true;
}

// The parent comes from group.grpid; a parent of 0, or one that cannot be read, lands on the top
// level with an empty record. The id returned lets the caller find the row it left.
int AnalysisView::back() {
    if (group_id == 0) return 0;
    const int left = group_id;
    const int parent = group.grpid;
    group_id = parent;
    group = Tacc{};
    group_label.clear();
    if (parent > 0 && read_acc(core_, parent, group)) {
        group_label = group_path_caption(core_, parent);
    } else {
        group_id = 0;
        group = Tacc{};
    }
    return left;
}

void AnalysisView::step_month(int n) { end = step_months(end, n); }

// Takes in the groups of every level, not only the one shown.
void AnalysisView::expand_all() {
    expanded.clear();
    QSqlQuery q = open_query(core_, QStringLiteral("select o.id from account o where o.type2 = ") +
                                        QString::number(kTypeInternalGroup));
    while (q.next()) expanded.insert(q.value(0).toInt());
}

void AnalysisView::collapse_all() { expanded.clear(); }

void AnalysisView::expand_group(int accid) {
    if (accid > 0) expanded.insert(accid);
}

bool AnalysisView::collapse_group_of_row(int r) {
    const auto& rows = grid_.rows;
    if (r < 0 || r >= int(rows.size())) return false;
    if (rows[r].expanded) {
        expanded.remove(rows[r].accid);
        return true;
    }
    // Rows below an open group follow it with a greater depth, so the nearest earlier row of
    // smaller depth is the group holding r: with depths 0, 1, 2 at rows 3, 4, 5, r = 5 closes row
    // 4.
    for (int i = r - 1; i >= 0; --i) {
        if (rows[i].depth < rows[r].depth) {
            expanded.remove(rows[i].accid);
            return true;
        }
    }
    return false;
}

}  // namespace mintor
