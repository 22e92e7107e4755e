#pragma once
// TFMonthly: the monthly analysis window. Each opening rebuilds mthly (build_analysis) while
// the progress panel shows the stage, then shows one level of the internal-account hierarchy
// as a grid of twelve months (Month-on-Month, Year-on-Month) or five years (Year-on-Year),
// with drill-down into groups and Back, groups opened in place as a tree, sorting, " < " and
// " > " by month, the postings of a cell's month, the account's details, and exports. Below
// the grid two charts follow it: the selected row's months with its rolling year, and the
// level's rows stacked. Close during a build asks the build to stop; the window closes when
// it has.

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "core/reports/analysis_grid.h"
#include "core/reports/analysis_view.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;

namespace mintor::forms {

class WindowLife;

class AnalysisRowChartView;
class AnalysisStackChartView;
class FrozenColumnGrid;

class TFMonthly : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMonthly(QWidget* parent = nullptr);
    ~TFMonthly() override;

    void attach_core(Core* core);
    Core* core() const;

    // The analysis to the end date: the caption, then open_analysis.
    void show_analysis(qwel::Date end);
    // Shown maximised at the top level; mthly rebuilt; the grid shown (unless Close was
    // pressed during the build: then the window closes). Nothing while a build runs.
    void open_analysis();
    // The grid of the current state (Label4, Label3, the rows in name order, the charts).
    void show_analysis_grid();
    // While mthly is being rebuilt.
    bool building() const { return build_flag_ == 0; }
    AnalysisView* view() const { return view_.get(); }
    // What the grid shows (sorted as it is shown).
    const AnalysisGrid& shown() const { return shown_; }
    // One account id per grid row (0 for the TOTALS row and an empty level's row).
    const QList<int>& row_ids() const { return row_ids_; }
    int clicked_row() const { return clicked_row_; }
    int clicked_col() const { return clicked_col_; }

    QAction* Close1;
    QAction* Back1;
    QMenu* Display1;
    QMenu* Column01;
    QAction* Resize1;
    QAction* Fix1;
    QAction* ExpandAll1;
    QAction* CollapseAll1;
    QMenu* Sort1;
    QAction* ByName1;
    QAction* ByValue1;
    QAction* ShowGrouping1;
    QMenu* Export1;
    QAction* ToClipboard1;
    QAction* ChartToFile1;
    QMenu* Debug1;
    QAction* Clear1;
    QAction* Refresh1;
    QAction* Rebuild1;

    QFrame* Panel4;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QRadioButton* MthlyRdio;
    QRadioButton* RollingRdio;
    QRadioButton* yrlyrdio;
    QPushButton* PrevBtn;
    QPushButton* NextBtn;
    FrozenColumnGrid* StringGrid1;
    QSplitter* Splitter1;
    QWidget* ChartPanel;
    AnalysisRowChartView* RowChart;
    AnalysisStackChartView* LevelChart;

    QMenu* PopupMenu1;
    QAction* DrillDown1;
    QAction* ExpandGroup1;
    QAction* CollapseGroup1;
    QAction* Postings1;
    QAction* Details1;
    QAction* CopyCell1;

    void Close1Click();
    void Back1Click();
    void DrillDown1Click();
    void ExpandGroup1Click();
    void CollapseGroup1Click();
    void Postings1Click();
    void Details1Click();
    void CopyCell1Click();
    void ToClipboard1Click();
    // The charts as one PNG in the ledger's folder (anlsys00.png ...); true when written.
    bool ChartToFile1Click(QString* path = nullptr);
    void Rebuild1Click();
    // Records the cell at a viewport position (or, from the keyboard, the current cell) as the
    // clicked cell and opens the popup with the entries that fit it; the popup is only prepared
    // (not shown) when show is false.
    void open_popup(const QPoint& pos, bool from_keyboard, bool show = true);
    // The charts for the current row (the TOTALS row when none).
    void update_charts();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void build_widgets();
    void build_menus();
    void build_popup();
    void fill_grid(int select_accid);
    void fit_splitter();
    void take_list_font();
    void redisplay();
    void sort_rows(bool by_value);
    void mode_clicked();
    void step_month(int n);
    void select_row(int row);
    bool idle() const { return build_flag_ != 0 && core() != nullptr; }
    int row_accid(int row) const;
    void forget();

    Core* core_ = nullptr;
    std::unique_ptr<WindowLife> life_;
    std::unique_ptr<AnalysisView> view_;
    AnalysisGrid shown_;
    QList<int> row_ids_;
    int clicked_row_ = -1;
    int clicked_col_ = -1;
    int build_flag_ = 1;
    bool close_confirmed_ = false;
    bool user_sized_ = false;  // the divider between grid and charts was moved by hand
};

extern TFMonthly* FMonthly;

}  // namespace mintor::forms
