#pragma once
// TfTxnInpDays: "Days with transaction input", the days on which transactions were entered,
// opened on the latest. "List transactions" (also a double-click, or one click with one-click
// select on) lists the transactions entered on that day.

#include <QDialog>

#include "core/db/core.h"
#include "qwellib/dates.h"

class QAction;
class QMenu;
class QMenuBar;
class QTableView;

namespace mintor::forms {

class RowsModel;

class TfTxnInpDays : public QDialog {
    Q_OBJECT
public:
    explicit TfTxnInpDays(QWidget* parent = nullptr);
    ~TfTxnInpDays() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Opens the list on the latest input day and shows the window.
    void show_days();
    void reload();
    // The input day of the current row; the null date when none.
    qwel::Date current_day() const;
    void ListTransactions1Click();

    QMenuBar* MainMenu1;
    QAction* Close1;
    QTableView* DBGrid1;
    RowsModel* Query1;
    QMenu* PopupMenu1;
    QAction* ListTransactions1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Core* core_ = nullptr;
};

extern TfTxnInpDays* FTxnInpDays;

TfTxnInpDays* input_days_window(Core& core);

}  // namespace mintor::forms
