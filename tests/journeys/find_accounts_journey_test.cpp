// A person's first accounts, set up through the core, found again from the main form through
// the account lists and the account searches (the step of find_accounts_step.h).
#include "core/balances/hierarchy.h"
#include "core/db/runstate.h"
#include "core/db/transactions.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "tests/journeys/find_accounts_step.h"

using namespace mintor;

namespace journeys {
namespace {

class FindAccountsJourney : public FindAccountsStep {
protected:
    void in_group(int id, int group) {
        Tacc g, a;
        ASSERT_TRUE(read_acc(books(), group, g));
        ASSERT_TRUE(read_acc(books(), id, a));
        a.grpid = group;
        a.path = group_path_of(g.path, g.name);
        ASSERT_TRUE(save_acc(books(), a));
        set_reset_paths(books());
        commit_work(books());
    }
};

TEST_F(FindAccountsJourney, FirstAccountsFoundThroughTheListsAndTheSearches) {
    enter_currency("GBP", "Pound sterling");
    account(kTypeExternal, "Current account");
    account(kTypeExternal, "Visa card");
    const int food = account(kTypeInternalGroup, "Food");
    in_group(account(kTypeCategory, "Groceries"), food);
    in_group(account(kTypeCategory, "Eating out"), food);
    account(kTypePot, "Holiday fund");
    account(kTypeCounterparty, "Tesco");
    account(kTypeCounterparty, "Acme Ltd");
    find_first_accounts();
}

}  // namespace
}  // namespace journeys
