#pragma once
// What the analysis window is showing: the end date, the mode, the level of the hierarchy
// (the current group, its record and caption), which groups are shown open below their row,
// and the grid last read. The window and mintor-cli move through it with these operations and
// show its grid; nothing here writes to the ledger.

#include <QSet>
#include <QString>

#include "core/db/core.h"
#include "core/reports/analysis_grid.h"
#include "core/store/records.h"

namespace mintor {

class AnalysisView {
public:
    explicit AnalysisView(Core& core) : core_(core) {}

    // A new analysis to end: the top level, no group open, the grid not yet read.
    void start(qwel::Date end);
    // Reads the grid for the state as it is (rows in name order; sorting is not kept).
    const AnalysisGrid& refresh();
    const AnalysisGrid& grid() const { return grid_; }

    // Label4: "Group : " + the group's path caption and name in double quotes; empty at the top.
    QString group_caption() const;
    // Into a row's group: true when accid is an internal account group (the caller redisplays).
    bool drill_down(int accid);
    // To the parent level (the caller redisplays); the id of the group left, 0 at the top.
    int back();
    bool at_top() const { return group_id == 0; }
    // The end date one month back (n < 0) or forward, the day kept.
    void step_month(int n);

    // Groups shown open below their rows.
    void expand_all();    // every internal account group
    void collapse_all();
    void expand_group(int accid);
    // The group of grid row r: the row itself when it is an open group, else the open group
    // it lies in; false when there is none.
    bool collapse_group_of_row(int r);

    qwel::Date end;
    AnalysisMode mode = AnalysisMode::MonthOnMonth;
    bool show_grouping = true;
    int group_id = 0;     // the current group, 0 = the top level
    Tacc group;           // its record
    QString group_label;  // group_path_caption of it
    QSet<int> expanded;

private:
    Core& core_;
    AnalysisGrid grid_;
};

}  // namespace mintor
