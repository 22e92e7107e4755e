#pragma once
// TFRptrs: the repeater list ("Repeating transactions"), opened from the main menu. Its grid
// lists the active masters or all of them (menu "Filter": "Active", "All", "Weed"); the popup
// shows a master's details, its instances (with further instances on request), deactivates
// and deletes it through the repeater engine. Escape and "Close" close it; its position and
// size are kept.

#include <QDialog>

#include "core/db/core.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;

namespace mintor::forms {

class RowsModel;

class TFRptrs : public QDialog {
    Q_OBJECT
public:
    explicit TFRptrs(QWidget* parent = nullptr);
    ~TFRptrs() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Shows the list and refreshes it.
    void show_rptr_list();
    // Rebuilds the rows for the chosen filter, the filter menu's caption and the count, then
    // goes to the master with id position (the first row when it is not listed).
    void refresh_rptr_list(int position = 0);
    // The id of the current row's master, 0 when none.
    int current_id() const;
    bool current_active() const;

    void Refresh1Click();
    void Details1Click();
    void Instances1Click();
    void Deactivate1Click();
    void Delete1Click();
    void Weed1Click();
    // Prepares the popup's items for the current row.
    void PopupMenu1Popup();
    // Prepares the filter menu's items ("Weed" only with "All").
    void Filter1Popup();
    void open_popup(const QPoint& pos, bool from_keyboard);

    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* Refresh1;
    QMenu* Filter1;
    QAction* Active1;
    QAction* All1;
    QAction* Weed1;
    QTableView* DBGrid1;
    RowsModel* Query1;
    QLabel* Panel1;  // the count
    QMenu* PopupMenu1;
    QAction* Details1;
    QAction* Instances1;
    QAction* Deactivate1;
    QAction* Delete1;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Core* core_ = nullptr;
    std::vector<bool> active_;  // rptactive of each listed row
};

extern TFRptrs* FRptrs;

// The window of the running program (made when it does not exist yet) on the given core.
TFRptrs* rptr_list(Core& core);

}  // namespace mintor::forms
