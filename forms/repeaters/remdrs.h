#pragma once
// TFRemdrs: the reminder list ("Reminders"), opened from the main menu and by the start-up
// check. Menu: "Close", "Refresh", the filter ("View current": due today or earlier, "View
// all") and "New"; the popup views the reminded transaction, re-dates or deletes a reminder.
// The start-up check (check_reminders_at_start) shows it and tells the user about reminders
// due; closing it again and again while they are left alone is refused once in a while (see
// reminder_list_may_close). Escape and "Close" close it; its position and size are kept.

#include <vector>

#include "core/repeaters/reminders.h"
#include "forms/common/list_window.h"

namespace mintor::forms {

class TFRemdrs : public ListWindow {
    Q_OBJECT
public:
    explicit TFRemdrs(QWidget* parent = nullptr);
    ~TFRemdrs() override;

    void show_remdr_list() { show_list(); }
    void check_reminders_at_start();

    const RemdrRow* current_row_data() const;
    int row_count() const { return int(rows_.size()); }
    // Whether the start-up check found reminders due (cleared by deleting one).
    bool outstanding() const { return outstanding_; }

    void ViewCurrent1Click();
    void ViewAll1Click();
    void New1Click();
    void ViewTxn1Click();
    void Redate1Click();
    void Delete1Click();
    void updateActions() override;

    QMenu* Filter1;
    QAction* ViewCurrent1;
    QAction* ViewAll1;
    QAction* New1;
    QAction* ViewTxn1;
    QAction* Redate1;
    QAction* Delete1;

    // Escape and "Close": the close the user asked for, under the nag rule.
    void reject() override;

protected:
    // The rows for the chosen filter (today for "View current").
    bool load_rows(Core& core, RowsData& rows) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::vector<RemdrRow> rows_;
    bool outstanding_ = false;
};

extern TFRemdrs* FRemdrs;

// The window of the running program (made when it does not exist yet) on the given core.
TFRemdrs* remdr_list(Core& core);

}  // namespace mintor::forms
