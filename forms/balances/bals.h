#pragma once
// TFBals: the balances view. The objects of one kind (external accounts, internal accounts,
// counterparties), one group level at a time, with the period figures of the last rebalance
// for the selected currency ('A' amounts, or with "base equivalent" the 'V' values): groups
// are drilled into and left with Back, accounts open their postings list. Filters, sequence,
// totals under the columns, the group-totals check after a drill-down, the jump box, the
// exports, and the actions on a row (details, close, delete, sweep, regroup, new).
// The core builds and reads the rows (core/balances/balances_view.h); the view shows them.

#include <QMainWindow>
#include <memory>
#include <vector>

#include "core/balances/balances_view.h"
#include "core/db/core.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

namespace mintor::forms {

class ClickLabel;
class RowsModel;
class WindowLife;

// The grid's columns, in order.
enum class BalsCol {
    Name, Type, Wng, Reconciled, DbBfd, PrePeriod, PeriodBfd, Payments, Receipts, Transfers, Net, Balance,
    Status, LastPosted, Count
};

class TFBals : public QMainWindow {
    Q_OBJECT
public:
    explicit TFBals(QWidget* parent = nullptr);
    ~TFBals() override;

    void attach_core(Core* core);
    Core* core() const;

    // hide amounts, clear the jump box, start at the top level
    void show_balances(int kind);
    // the members of a group (the kind is the group's base type or an object kind)
    void show_group(int group_id, int kind);
    void refresh_balances();
    void back_to_parent();
    void drill_down();
    // "Show amounts" / "Hide amounts"
    void ValsBtnClick();
    void PdBtnClick();
    void regroup(bool all);

    int kind() const { return kind_; }
    int current_group() const { return group_; }
    bool amounts_shown() const { return balances_shown_ || movements_shown_; }
    const std::vector<BalsRow>& rows() const { return rows_; }
    int current_row() const;
    // Positions on the row of an object; false when it is not listed.
    bool posn_at(int id);
    // The text the grid shows in a cell (empty for a hidden column).
    QString cell(int row, BalsCol col) const;
    bool column_visible(BalsCol col) const;
    QString export_title() const;
    BalsRequest request() const;
    // Sets the popup's entries for the current row (done as the popup opens).
    void PopupMenu1Popup();

    QTableView* DBGrid1;
    RowsModel* Query1;
    QPushButton* PdBtn;
    QPushButton* ValsBtn;
    QPushButton* BackBtn;
    QPushButton* Button1;    // default: drill-down
    QPushButton* CancelBtn;  // hidden: Esc
    ClickLabel* CommPathLbl;
    QLineEdit* Edit1;        // jump box
    QToolButton* ClearJumpBtn;
    QToolButton* JumpBtn;
    QRadioButton* NativeRdio;
    QRadioButton* BaseRdio;
    QLabel* Panel1;          // row count
    QWidget* TotStrip;       // the totals, each under its column
    QLabel* BfdTotLbl;
    QLabel* PaytsTotLbl;
    QLabel* RcptsTotLbl;
    QLabel* TfrsTotLbl;
    QLabel* NetTotLbl;
    QLabel* BalTotLbl;

    QMenu* Filter1;
    QAction* Active1;
    QAction* Recent1;
    QAction* Available1;
    QAction* All1;
    QAction* Favorites1;
    QAction* Grouped1;
    QAction* HideUngrouped1;
    QAction* ShowAll1;
    QAction* SeqGroupName1;
    QAction* SeqName1;
    QAction* SeqAmount1;
    QAction* FitNow1;
    QAction* FitAlways1;
    QAction* RegroupSelection1;
    QAction* RegroupAll1;
    QAction* NewAccount1;
    QAction* NewGroup1;
    QAction* Search1;

    QMenu* PopupMenu1;
    QAction* DrillDown1;
    QAction* AccPostings1;
    QAction* Details1;
    QAction* CptyCtgies1;
    QAction* CopyCell1;
    QAction* Sweep1;
    QAction* Close1;
    QAction* Delete1;
    QAction* Expand1;
    QAction* Collapse1;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The grid's keys: Enter drills down, Esc goes back or closes, typed characters go to
    // the jump box.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool handle_key(QKeyEvent* e);
    void build_widgets();
    void build_menus();
    void build_popup();
    void fill_grid();
    void apply_columns();
    void show_totals();
    void place_totals();
    void check_group_totals();
    void jump();
    void filter_chosen();
    void favorites_chosen();
    void details();
    void close_object();
    void delete_object();
    void sweep();
    void new_object(bool group);
    void search();
    void export_clipboard();
    void hide_amounts_after_change();
    const BalsRow* current() const;
    BalsFilter filter() const;
    BalsSequence sequence() const;

    Core* core_ = nullptr;
    int kind_ = 1;
    int group_ = 0;
    bool balances_shown_ = false, movements_shown_ = false;
    bool want_balances_ = false, want_movements_ = false;
    bool rebal_allowed_ = false;
    bool check_totals_ = false;  // the next refresh follows a drill-down
    std::vector<BalsRow> rows_;
    QActionGroup* filters_;
    QActionGroup* sequences_;
    std::unique_ptr<WindowLife> life_;
};

extern TFBals* FBals;

}  // namespace mintor::forms
