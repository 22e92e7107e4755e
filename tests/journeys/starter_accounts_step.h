#pragma once
// A journey step: on a ledger with a base currency, a person makes the accounts of a
// household through the main form's Accounts pop-up ("New account", "New group") and the
// details dialogs it opens: the external accounts "Current account" and "Visa card", the
// categories "Groceries" and "Eating out" in the internal account group "Food", the pot
// "Holiday fund", and the counterparties "Tesco" (a payee) and "Acme Ltd" (payer and payee).
// Other journeys start from these.

#include "core/db/core.h"
#include "support/scripted_host.h"

namespace mintor::forms {
class TFCtrl;
}

namespace journeys {

struct StarterAccounts {
    int current = 0;
    int visa = 0;
    int food = 0;
    int groceries = 0;
    int eating_out = 0;
    int holiday = 0;
    int tesco = 0;
    int acme = 0;
};

// Runs the step on the program's main form; the ids of what it made (0 for anything that
// was not made: the test has failed then). The questions the dialogs ask are answered through
// the host.
StarterAccounts make_starter_accounts(mintor::forms::TFCtrl* main_form, mintor::Core& books,
                                      testing_support::ScriptedHost& host);

}  // namespace journeys
