#pragma once
// Account drop-downs and a plain account chooser: the objects of one type by name, with
// "<none>" first (the items of acc_picker_items).

#include <QDialog>

class QComboBox;
class QDialogButtonBox;

namespace mintor {
class Core;
}

namespace mintor::forms {

// Fills a drop-down with the objects of one type2 (open ones only when open_only), each item
// carrying its id; "<none>" (id 0) first and selected.
void fill_acc_picker(Core& core, QComboBox* combo, int type2, bool open_only);

// A small modal chooser over the open objects of the given types: a drop-down to pick from
// (typing jumps to a name), OK and Cancel.
class TFAccChooser : public QDialog {
    Q_OBJECT
public:
    TFAccChooser(Core& core, const QString& title, const std::vector<int>& types, QWidget* parent = nullptr);
    int chosen_id() const;

    QComboBox* ComboBox1;
    QDialogButtonBox* Buttons;
};

// Runs the chooser; true with the id of the account chosen (not "<none>").
bool choose_account(Core& core, const QString& title, const std::vector<int>& types, int& id);

}  // namespace mintor::forms
