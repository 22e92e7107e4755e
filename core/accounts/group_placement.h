#pragma once
// Placing an account, a counterparty or a group in the group chosen on its details dialog:
// the checks and questions each kind of dialog asks when it saves, and the new parent and
// path. A group that must be back-dated to take the object is only noted here; it is written
// together with the object (write_details, details_write.h), so a save that stops later
// leaves the group as it was.

#include "core/db/core.h"
#include "core/store/records.h"
#include "qwellib/dates.h"

namespace mintor {

// What the dialogs ask and check differ by kind.
enum class PlacementKind {
    Account,       // external accounts, categories and pots
    Counterparty,  // no "not in a group" question, no freeze question
    Group,         // the parent of a group: never itself or one of its own subgroups
};

// A group to be opened earlier so that the object fits in it (grpid 0 = none).
struct GroupBackdate {
    int grpid = 0;
    qwel::Date opendate;
};

struct Placement {
    GroupBackdate backdate;
    bool regrouped = false;  // the parent differs from the stored one: ResetPaths after the write
};

// work carries the object's new type, currency and dates and its stored grpid; chosen is the
// group picked (0 = none). In order:
// - Group kind, with a new parent: chk_not_self_grp refuses the object itself and every
//   group inside it ("An Account Group must not contain itself");
// - a group chosen: chk_grp_open_for_acc; code 1 asks its message + " - back-date?" (groups:
//   " - back-date ?"), yes notes the back-date and no refuses; code 2 or more shows the
//   message and refuses;
// - Account kind without a group: "Account is not in a group - OK ?"; no refuses;
// - Account kind, parent changed: chk_regroup_freeze; its no refuses;
// - parent changed: work.grpid and work.path (group_path_of, at most 255 bytes) are set.
// False when refused (work as it was).
bool place_in_group(Core& core, Tacc& work, int chosen, PlacementKind kind, Placement& placement);

}  // namespace mintor
