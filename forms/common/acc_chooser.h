#pragma once
// Account drop-downs: the objects of one type by name, with "<none>" first (the items of
// acc_picker_items). Whole lists of accounts to pick from are the account lists'
// (forms/accounts/accs.h).

class QComboBox;

namespace mintor {
class Core;
}

namespace mintor::forms {

// Fills a drop-down with the objects of one type2 (open ones only when open_only), each item
// carrying its id; "<none>" (id 0) first and selected.
void fill_acc_picker(Core& core, QComboBox* combo, int type2, bool open_only);

}  // namespace mintor::forms
