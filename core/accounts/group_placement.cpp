/*
 * Decides whether an object may go into the group chosen on its dialog, asking the questions its
 * kind needs. It changes the working copy only at the end, setting the new parent and path once
 * every check has passed; a back-date the group needs is only recorded in placement for the caller
 * to write with the object.
 */
#include "core/accounts/group_placement.h"

#include "core/accounts/detail_fields.h"
#include "core/balances/hierarchy.h"
#include "core/db/sqlvalues.h"
#include "core/store/accounts.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {

// chk_grp_open_for_acc compares dates as integers, so both records are reduced to these nodes
// first.
GroupNode node_of(const Tacc& a) {
    GroupNode n;
    n.id = a.id;
    n.name = a.name;
    n.type2 = a.type2;
    n.ccy = a.ccy;
    n.opendate = date_to_int(a.opendate);
    n.closedate = date_to_int(a.closedate);
    return n;
}

}  // namespace

bool place_in_group(Core& core, Tacc& work, int chosen, PlacementKind kind, Placement& placement) {
    // Reset first, so a refusal reports no back-date and no regroup.
    placement = Placement{};
    const bool changed = chosen != work.grpid;
    // The self check runs only when a group's parent actually changes.
    if (kind == PlacementKind::Group && changed && chosen > 0 && !chk_not_self_grp(core, chosen, work.id)) return false;

    Tacc group;
    if (chosen > 0) {
        if (!read_acc_or_report(core, chosen, group)) return false;
        const GroupCheck check = chk_grp_open_for_acc(node_of(group), node_of(work));
        if (check.code == 1) {
            const QString ask = kind == PlacementKind::Group ? QStringLiteral(" - back-date ?") : QStringLiteral(" - back-date?");
            if (!ask_yes(check.message + ask)) return false;
            // The group is to open on the object's open date, so the object fits inside it.
            placement.backdate = {group.id, work.opendate};
        } else if (check.code >= 2) {
            show_msg(check.message);
            return false;
        }
    } else if (kind == PlacementKind::Account && !ask_ok(QStringLiteral("Account is not in a group"))) {
        return false;
    }

    // With the parent unchanged the group checks have still run against the object's possibly new
    // dates, but there is nothing to set.
    if (!changed) return true;
    if (kind == PlacementKind::Account && chk_regroup_freeze(core, work.id, work.bfdbal)) return false;
    // An object with no group stores a single blank as its path.
    const QString path = chosen > 0 ? group_path_of(group.path, group.name) : QStringLiteral(" ");
    if (!text_fits_column(path, kAccPathBytes, QStringLiteral("Group path"))) return false;
    work.grpid = chosen;
    work.path = path;
    placement.regrouped = true;
    return true;
}

}  // namespace mintor
