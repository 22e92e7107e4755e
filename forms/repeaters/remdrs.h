#pragma once
// TFRemdrs: the reminder list ("Reminders"), opened from the main menu and by the start-up
// check. Menu: "Close", "Refresh", the filter ("View current": due today or earlier, "View
// all") and "New"; the popup views the reminded transaction, re-dates or deletes a reminder.
// The start-up check (check_reminders_at_start) shows it and tells the user about reminders
// due; closing it again and again while they are left alone is refused once in a while (see
// reminder_list_may_close). Escape and "Close" close it; its position and size are kept.

#include <QDialog>
#include <vector>

#include "core/db/core.h"
#include "core/repeaters/reminders.h"

class QAction;
class QMenu;
class QMenuBar;
class QTableView;

namespace mintor::forms {

class RowsModel;

class TFRemdrs : public QDialog {
    Q_OBJECT
public:
    explicit TFRemdrs(QWidget* parent = nullptr);
    ~TFRemdrs() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    void show_remdr_list();
    // Rebuilds the rows for the chosen filter (today for "View current") and goes to the
    // reminder with id position (the first row when it is not listed).
    void refresh_remdr_list(int position = 0);
    void check_reminders_at_start();

    int current_id() const;
    const RemdrRow* current_row() const;
    int row_count() const { return int(rows_.size()); }
    // Whether the start-up check found reminders due (cleared by deleting one).
    bool outstanding() const { return outstanding_; }

    void ViewCurrent1Click();
    void ViewAll1Click();
    void New1Click();
    void ViewTxn1Click();
    void Redate1Click();
    void Delete1Click();
    void PopupMenu1Popup();
    void open_popup(const QPoint& pos, bool from_keyboard);

    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* Refresh1;
    QMenu* Filter1;
    QAction* ViewCurrent1;
    QAction* ViewAll1;
    QAction* New1;
    QTableView* DBGrid1;
    RowsModel* Query1;
    QMenu* PopupMenu1;
    QAction* ViewTxn1;
    QAction* Redate1;
    QAction* Delete1;

    // Escape and "Close": the close the user asked for, under the nag rule.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Core* core_ = nullptr;
    std::vector<RemdrRow> rows_;
    bool outstanding_ = false;
};

extern TFRemdrs* FRemdrs;

// The window of the running program (made when it does not exist yet) on the given core.
TFRemdrs* remdr_list(Core& core);

}  // namespace mintor::forms
