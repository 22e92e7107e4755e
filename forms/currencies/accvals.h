#pragma once
// TFAccVals: "Account balance valuations" at the period end. The External Accounts tab values
// every external account with a balance at the rate of the period end; the Internal Accounts
// tab lists the categories and pots; below them the totals and the difference, the FX gain
// or loss since one was last posted, which "Post" posts (fxgainloss.h). Opened from the
// main form's accounts pop-up ("Values"); not opened while a rebalance is pending, a
// transaction straddles the period end or a rate of the period end is missing.

#include "core/balances/valuation.h"
#include "forms/common/list_window.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace mintor::forms {

class GridPopup;

class TFAccVals : public ListWindow {
    Q_OBJECT
public:
    explicit TFAccVals(QWidget* parent = nullptr);
    ~TFAccVals() override;

    // Values the accounts and shows the window (not modal) on the External Accounts tab;
    // false when the valuation stopped (then the window is not shown, or closes).
    bool show_values();
    // Values them again and refills the window, on the same rows when they are still there.
    bool recompute();
    void refresh() override { recompute(); }
    const AccountValues& values() const { return values_; }

    void PostBtnClick();
    void HistoryBtnClick();
    void Postings1Click();
    void Details1Click();
    void updateActions() override;

    QAction* Export1;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // "External Accounts"
    QWidget* TabSheet2;  // "Internal Accounts"
    QWidget* TabSheet3;  // "Notes"
    QTableView* ExtGrid;  // the list's own grid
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
    QAction* Postings1;
    QAction* Details1;

protected:
    bool load_rows(Core& core, RowsData& rows) override;
    void rows_shown() override;
    // A change to the ledger: new figures when they can be made, else the stale ones are not
    // posted and the caption says why.
    void ledger_refresh() override;
    QString export_title() const override;

private:
    QTableView* shown_grid() const;
    AccountValues values_;
};

extern TFAccVals* FAccVals;

TFAccVals* account_values_window(Core& core);
// The main form's "Values": show_values of that window.
bool show_account_values(Core& core);

}  // namespace mintor::forms
