#pragma once
// Opening the details dialog that fits an account's type, and the new-object dialogs: every
// list and window reaches the account dialogs through these (and the main form's hooks,
// which install_account_hooks fills). When a dialog of the kind is already open (a provider's
// details opened from its account's details, say), a second one is made for the call.

#include <QString>

namespace mintor {
class Core;
}

namespace mintor::forms {

// Reads the account and opens its dialog in display mode: type 1 TFExtAcc, 3 and 6 TFCtgy, 4
// TFCpty, 8 to 10 TFPgrp; another type shows "Invalid account type <n> - run DB
// Healthcheck!". False for an id <= 0, a missing account or another type; true when the
// dialog ended with OK (saved or deleted).
bool acc_details(Core& core, int id);

// The new-object dialog of a type with the name: 1 external account, 3 or 6 internal, 4
// counterparty, 8 or 10 group (another type: the invalid-type message, 0). The new id (for a
// counterparty named like an existing one, that one's), 0 when cancelled, -1 when the dialog
// refused to open (the database frozen, or no base currency for an internal account or a
// counterparty). A new object sets ResetPaths.
int new_acc(Core& core, int type, const QString& name);
// The same without a name, also for counterparty groups (9); another type reports the
// program error "Acc.add" and gives 0.
int acc_add(Core& core, int type);

// The main form's "New group" for a list type (1 or 8 external, 3, 6 or 10 internal, 4 or 9
// counterparty): the new id as new_acc.
int new_group_for(Core& core, int list_type);

// Fills the main form's hooks for the account dialogs (acc_details, new_acc, new_account,
// new_group, cpty_ctgies, choose_cpty_ctgy). Each dialog calls it when it is made.
void install_account_hooks();

}  // namespace mintor::forms
