/*
 * Refills the combo from acc_picker_items, each item's id as its data, and selects the first item.
 */
#include "forms/common/acc_chooser.h"

#include <QComboBox>

#include "core/store/acc_picker.h"

namespace mintor::forms {

void fill_acc_picker(Core& core, QComboBox* combo, int type2, bool open_only) {
    combo->clear();
    for (const AccPickerItem& i : acc_picker_items(core, type2, open_only)) combo->addItem(i.text, i.id);
    combo->setCurrentIndex(0);
}

}  // namespace mintor::forms
