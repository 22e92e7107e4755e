#pragma once
// Which details dialog fits an account type: acc_details shows a stored object in the dialog
// of its type; new_acc and Acc.add open the new-object dialog of a type.

namespace mintor {

enum class DetailsDialog {
    None,
    External,      // TFExtAcc: type 1
    Internal,      // TFCtgy: categories (3) and pots (6)
    Counterparty,  // TFCpty: type 4
    Group,         // TFPgrp: types 8, 9 and 10
};

// The dialog of a stored object's type; None for any other type.
DetailsDialog details_dialog_for(int type2);
// The dialog new_acc opens for a type (1, 3, 6, 4, 8 and 10); with also_cpty_group (Acc.add)
// type 9 too. None for any other type.
DetailsDialog new_dialog_for(int type2, bool also_cpty_group);

// "Invalid account type " + type + " - run DB Healthcheck!"
void report_invalid_acc_type(int type2);

}  // namespace mintor
