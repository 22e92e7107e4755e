#include "forms/common/acc_chooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/db/sql.h"
#include "core/store/acc_picker.h"
#include "forms/common/placement.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

void fill_acc_picker(Core& core, QComboBox* combo, int type2, bool open_only) {
    combo->clear();
    for (const AccPickerItem& i : acc_picker_items(core, type2, open_only)) combo->addItem(i.text, i.id);
    combo->setCurrentIndex(0);
}

TFAccChooser::TFAccChooser(Core& core, const QString& title, const std::vector<int>& types, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FAccChooser"));
    setWindowTitle(title);
    auto* v = new QVBoxLayout(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(320);
    ComboBox1->setMaxVisibleItems(25);
    ComboBox1->addItem(QStringLiteral("<none>"), 0);
    for (int type2 : types) {
        bool first = true;
        for (const AccPickerItem& i : acc_picker_items(core, type2, true)) {
            if (first) {  // each list starts with its own "<none>"
                first = false;
                continue;
            }
            ComboBox1->addItem(i.text, i.id);
        }
    }
    v->addWidget(ComboBox1);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    v->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TFAccChooser::chosen_id() const { return ComboBox1->currentData().toInt(); }

bool choose_account(Core& core, const QString& title, const std::vector<int>& types, int& id) {
    try {
        TFAccChooser d(core, title, types);
        if (show_modal_near_pointer(&d) != QDialog::Accepted || d.chosen_id() <= 0) return false;
        id = d.chosen_id();
        return true;
    } catch (const DbError& e) {
        qwel::show_msg(e.report());
        return false;
    }
}

}  // namespace mintor::forms
