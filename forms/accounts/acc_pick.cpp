/*
 * Picks an account through the first route available: the main form's positioned picker hook, its
 * plain picker hook (which gets no at_id), or the chooser dialog, the only route that uses title.
 */
#include "forms/accounts/acc_pick.h"

#include "core/store/acctypes.h"
#include "forms/common/acc_chooser.h"
#include "forms/main/mainhooks.h"

namespace mintor::forms {

bool pick_acc(Core& core, int type2, int at_id, const QString& title, int& id) {
    MainHooks& h = main_hooks();
    int picked = 0;
    bool ok = false;
    if (h.pick_account_at)
        ok = h.pick_account_at(type2, at_id, picked);
    else if (h.pick_account)
        ok = h.pick_account(type2, picked);
    else
        ok = choose_account(core, title,
                            is_internal_type(type2) ? std::vector<int>{kTypeCategory, kTypePot} : std::vector<int>{type2},
                            picked);
    // A cancelled pick, or one giving an id of 0 or less, returns false and leaves id untouched.
    if (!ok || picked <= 0) return false;
    id = picked;
    return true;
}

}  // namespace mintor::forms
