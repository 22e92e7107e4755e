/*
 * Moves a list of objects under one parent inside a single abandonable unit. Each object is read
 * and placed with the rules of its own kind; a refusal skips that object and the loop goes on,
 * while a failed write throws Abandon and undoes the whole unit. Counts of moved and refused
 * objects come back to the caller.
 */
#include "core/accounts/regroup.h"

#include "core/accounts/group_placement.h"
#include "core/db/abandon.h"
#include "core/db/dbstatus.h"
#include "core/db/runstate.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {

PlacementKind placement_kind(const Tacc& a) {
    // Groups are checked first, so every group type gets the Group rules.
    if (is_group_type(a.type2)) return PlacementKind::Group;
    if (a.type2 == kTypeCounterparty) return PlacementKind::Counterparty;
    return PlacementKind::Account;
}

// One object: 1 moved, 0 already there, -1 refused.
int move_one(Core& core, int id, int new_parent) {
    Tacc work;
    if (!read_acc_or_report(core, id, work)) return -1;
    // An object already under the parent is counted in neither total and asked no questions.
    if (work.grpid == new_parent) return 0;
    Placement placement;
    if (!place_in_group(core, work, new_parent, placement_kind(work), placement)) return -1;
    // A back-dated group is written before the object, inside the same unit, so an abandon undoes
    // both.
    if (placement.backdate.grpid > 0) {
        Tacc group;
        if (!read_acc_or_report(core, placement.backdate.grpid, group)) return -1;
        group.opendate = placement.backdate.opendate;
        // Abandon ends the whole unit, not just this object.
        if (!save_acc(core, group)) throw Abandon{};
    }
    if (!save_acc(core, work)) throw Abandon{};
    return 1;
}

}  // namespace

RegroupOutcome regroup_objects(Core& core, const std::vector<int>& ids, int new_parent) {
    RegroupOutcome out;
    if (chk_frozen(core, QStringLiteral("regroup"))) return out;
    if (!ask_yes(QStringLiteral("Regroup these Accounts / Groups - are you sure ?"))) return out;
    out.asked_yes = true;
    int moved = 0, refused = 0;
    const UnitResult r = run_abandonable(core, [&] {
        for (int id : ids) {
            const int m = move_one(core, id, new_parent);
            if (m > 0) ++moved;
            else if (m < 0) ++refused;
        }
    });
    // When the unit did not complete, every move is undone, so moved stays 0 and every object
    // counts as refused.
    if (r != UnitResult::Done) {
        out.refused = int(ids.size());
        return out;
    }
    out.moved = moved;
    out.refused = refused;
    // ResetPaths only when something moved.
    if (moved > 0) set_reset_paths(core);
    return out;
}

}  // namespace mintor
