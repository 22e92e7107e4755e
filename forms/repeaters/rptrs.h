#pragma once
// TFRptrs: the repeater list ("Repeating transactions"), opened from the main menu. Its grid
// lists the active masters or all of them (menu "Filter": "Active", "All", "Weed"); the popup
// shows a master's details, its instances (with further instances on request), deactivates
// and deletes it through the repeater engine. Escape and "Close" close it; its position and
// size are kept.

#include "forms/common/list_window.h"

class QLabel;

namespace mintor::forms {

class TFRptrs : public ListWindow {
    Q_OBJECT
public:
    explicit TFRptrs(QWidget* parent = nullptr);
    ~TFRptrs() override;

    // Shows the list and refreshes it.
    void show_rptr_list() { show_list(); }
    bool current_active() const;

    void Details1Click();
    void Instances1Click();
    void Deactivate1Click();
    void Delete1Click();
    void Weed1Click();
    void updateActions() override;
    // Prepares the filter menu's items ("Weed" only with "All").
    void Filter1Popup();

    QMenu* Filter1;
    QAction* Active1;
    QAction* All1;
    QAction* Weed1;
    QLabel* Panel1;  // the count
    QAction* Details1;
    QAction* Instances1;
    QAction* Deactivate1;
    QAction* Delete1;

protected:
    // The rows for the chosen filter, the filter menu's caption and the count.
    bool load_rows(Core& core, RowsData& rows) override;
    void rows_shown() override;

private:
    std::vector<bool> active_;  // rptactive of each listed row
};

extern TFRptrs* FRptrs;

// The window of the running program (made when it does not exist yet) on the given core.
TFRptrs* rptr_list(Core& core);

}  // namespace mintor::forms
