#pragma once
// Picking an account for a details window (a provider, another category): the account lists'
// picker when the program has it (through the main form's hooks), else the plain chooser.

#include <QString>

namespace mintor {
class Core;
}

namespace mintor::forms {

// Picks an object of type2 (1 external, 3 category or pot, 4 counterparty), the list placed on
// at_id when it is above 0; true with the id picked.
bool pick_acc(Core& core, int type2, int at_id, const QString& title, int& id);

}  // namespace mintor::forms
