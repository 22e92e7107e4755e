#pragma once
// TFAccVals: "Account balance valuations" at the period end. The External Accounts tab values
// every external account with a balance at the rate of the period end; the Internal Accounts
// tab lists the categories and pots; below them the totals and the difference, the FX gain
// or loss since one was last posted, which "Post" posts (fxgainloss.h). Opened from the
// main form's accounts pop-up ("Values"); not opened while a rebalance is pending, a
// transaction straddles the period end or a rate of the period end is missing.

#include <QDialog>

#include "core/balances/valuation.h"
#include "core/db/core.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace mintor::forms {

class RowsModel;

class TFAccVals : public QDialog {
    Q_OBJECT
public:
    explicit TFAccVals(QWidget* parent = nullptr);
    ~TFAccVals() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Values the accounts and shows the window (not modal) on the External Accounts tab;
    // false when the valuation stopped (then the window is not shown, or closes).
    bool show_values();
    // Values them again and refills the window, on the same row when it is still there.
    bool recompute();
    const AccountValues& values() const { return values_; }

    void PostBtnClick();
    void HistoryBtnClick();
    void Postings1Click();
    void Details1Click();
    void Export1Click();
    // The popup for the row at pos of the grid (viewport coordinates) or, from the keyboard,
    // its current row.
    void open_popup(QTableView* grid, const QPoint& pos, bool from_keyboard);

    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* Refresh1;
    QAction* Export1;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // "External Accounts"
    QWidget* TabSheet2;  // "Internal Accounts"
    QWidget* TabSheet3;  // "Notes"
    QTableView* ExtGrid;
    RowsModel* ExtQuery;
    QTableView* IntGrid;
    RowsModel* IntQuery;
    QPlainTextEdit* NotesMemo;
    QLabel* BaseValLbl;     // "- base currency"
    QLabel* ForeignValLbl;  // "- foreign currency"
    QLabel* ExtTotLbl;      // "- total"
    QLabel* IntTotLbl;      // "Total Int Acc value "
    QLabel* DiffLbl;        // "Difference (FX Gain/Loss) "
    QPushButton* PostBtn;
    QPushButton* HistoryBtn;
    QMenu* PopupMenu1;
    QAction* Postings1;
    QAction* Details1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fill();
    QTableView* shown_grid() const;
    Core* core_ = nullptr;
    AccountValues values_;
};

extern TFAccVals* FAccVals;

TFAccVals* account_values_window(Core& core);
// The main form's "Values": show_values of that window.
bool show_account_values(Core& core);

}  // namespace mintor::forms
