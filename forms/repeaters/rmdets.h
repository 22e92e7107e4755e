#pragma once
// TFRmDets: the new-reminder dialog ("New Reminder"): a target date (a click, or F4, opens
// the calendar on it), a reminder "on date" or a number of "days before" it, and the
// reminder's text (limited to what the ledger holds). OK validates the typed date and number
// and stores the reminder through the core; the dialog opens with the focus on Cancel.

#include <QDialog>

#include "core/db/core.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mintor::forms {

class TFRmDets : public QDialog {
    Q_OBJECT
public:
    explicit TFRmDets(QWidget* parent = nullptr);
    ~TFRmDets() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Runs the dialog modally on a cleared record: the new reminder's id, 0 when cancelled.
    int new_reminder();
    int reminder_id() const { return id_; }

    void OKBtnClick();
    // The calendar on the target date's text (today when it holds no date).
    void TgDateBxClick();
    // "on date" greys the number of days, "days before" enables it.
    void mode_changed();

    QLineEdit* TgDateBx;
    QRadioButton* OnDateRB;
    QRadioButton* DaysRB;
    QLineEdit* DaysBx;
    QLineEdit* TextBx;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Core* core_ = nullptr;
    int id_ = 0;
};

extern TFRmDets* FRmDets;

// The dialog of the running program (made when it does not exist yet): new_reminder on core.
int new_reminder(Core& core);

}  // namespace mintor::forms
