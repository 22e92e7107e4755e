// A person's first accounts, made through the Accounts pop-up and the details dialogs, found
// again from the main form through the account lists and the account searches (the steps of
// starter_accounts_step.h and find_accounts_step.h).
#include "tests/journeys/find_accounts_step.h"
#include "tests/journeys/starter_accounts_step.h"

using namespace mintor;

namespace journeys {
namespace {

class FindAccountsJourney : public FindAccountsStep {};

TEST_F(FindAccountsJourney, FirstAccountsMadeThroughTheWindowsAndFoundThroughTheListsAndTheSearches) {
    enter_currency("GBP", "Pound sterling");
    const StarterAccounts a = make_starter_accounts(main_form(), books(), host);
    for (int id : {a.current, a.visa, a.food, a.groceries, a.eating_out, a.holiday, a.tesco, a.acme}) ASSERT_GT(id, 0);
    host.clear();
    find_first_accounts();
}

}  // namespace
}  // namespace journeys
