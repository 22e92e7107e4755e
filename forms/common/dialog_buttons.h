#pragma once
// The button row of the program's small dialogs: a QDialogButtonBox holding the dialog's OK
// and Cancel buttons (object names OKBtn and CancelBtn, the captions the dialog gives; an empty
// OK caption: no OK button), in the desktop's order, OK the default button. The dialog connects
// each button's clicked itself.

#include <QString>

class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace mintor::forms {

struct DialogButtons {
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

DialogButtons ok_cancel_buttons(QWidget* parent, const QString& ok_text = QStringLiteral("OK"),
                                const QString& cancel_text = QStringLiteral("Cancel"), const char* ok_name = "OKBtn");
// A box with OK alone (the message-like windows).
DialogButtons ok_only_button(QWidget* parent);
// A further button in the row (object name and caption), on the side of the box's actions.
QPushButton* add_dialog_button(const DialogButtons& b, const char* name, const QString& text);

}  // namespace mintor::forms
