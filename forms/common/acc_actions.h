#pragma once
// The account actions the lists share (account lists, account search results, balances
// view): closing an account or a group and deleting one, each the core's operation with its
// questions and refusals, committed when it did something.

#include <QString>

namespace mintor {
class Core;
}

namespace mintor::forms {

// Closes the account or group of that id (close_group for a group, else close_account with
// its balance in ccy; categories and pots always in the base currency). True when closed.
bool close_account_or_group(Core& core, int id, const QString& ccy);
// Deletes the account (delete_acc with its refusals). True when deleted.
bool delete_account_committed(Core& core, int id);

}  // namespace mintor::forms
