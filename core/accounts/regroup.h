#pragma once
// Regrouping: moving a set of accounts, counterparties and groups (the balances view's
// selection, or every row it lists) under another parent group in one go, each with the
// checks the details dialogs make when they change an object's group (place_in_group,
// group_placement.h): a group never under itself or one of its own subgroups, the group's
// kind, currency and dates (chk_grp_open_for_acc; "opened too late" offers to back-date the
// group), and for accounts the freeze-date question (chk_regroup_freeze).

#include <QString>
#include <vector>

#include "core/db/core.h"

namespace mintor {

struct RegroupOutcome {
    bool asked_yes = false;  // "Regroup these Accounts / Groups - are you sure ?" answered yes
    int moved = 0;           // objects written with the new parent
    int refused = 0;         // objects a check or question kept where they were
    // (objects already in the group count in neither)
};

// Refused while the database is frozen ("Cannot regroup, database is frozen"). Asks "Regroup
// these Accounts / Groups - are you sure ?"; on yes each object is read, placed (refusals
// leave that object alone and go on with the next) and written with its new parent and path.
// When any moved, ResetPaths and RebalNeeded are set (descendants' paths and accingrp follow
// at the next rebuild). A database error undoes every move (reported once). Not committed.
RegroupOutcome regroup_objects(Core& core, const std::vector<int>& ids, int new_parent);

}  // namespace mintor
