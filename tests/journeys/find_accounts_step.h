#pragma once
// A journey step: a person's first accounts found again from the main form. The ledger holds
// a current account "Current account" and a card "Visa card" (external accounts), the
// categories "Groceries" and "Eating out" in the internal account group "Food", the pot
// "Holiday fund", and the counterparties "Tesco" and "Acme Ltd", however they were made
// (through the core, or through the account windows just before). The step finds each
// through the account lists (the name box and ">", Enter for the postings list), through
// "Find account" by typing into a list, and through the name/notes search of the accounts
// pop-up.

#include "tests/journeys/journey_fixture.h"

namespace mintor::forms {
class TFAccs;
}

namespace journeys {

class FindAccountsStep : public Journey {
protected:
    // The step itself; its checks fail the test that runs it.
    void find_first_accounts();

    // The account list of a kind (1 external, 6 internal, 4 counterparties), opened from the
    // accounts pop-up's "List Accounts" with every account shown.
    mintor::forms::TFAccs* open_list(int kind);
    // The account's id by its name (0 when there is none).
    int id_of(const QString& name);
    // Seeks a name in an open list with the name box and ">", then Enter: the postings list
    // must show that account.
    void seek_and_open(mintor::forms::TFAccs* list, const QString& name);
    // The name/notes search of the accounts pop-up for a kind: the names found.
    QStringList search(int kind, const QString& text);
};

}  // namespace journeys
