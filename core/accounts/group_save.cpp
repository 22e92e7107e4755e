/*
 * Creates and saves account groups of the three kinds. group_kind_for and group_caption serve the
 * main form's "New group"; new_group_record seeds the working copy with the kind's currency and
 * the period start. save_group checks a copy, places it under its parent with the Group rules,
 * writes it through write_details and only then replaces the caller's record, always setting
 * ResetPaths afterwards.
 */
#include "core/accounts/group_save.h"

#include "core/accounts/detail_fields.h"
#include "core/accounts/edit_guard.h"
#include "core/accounts/ext_acc_save.h"
#include "core/db/dbstatus.h"
#include "core/db/runstate.h"
#include "core/db/sqlvalues.h"
#include "core/maintenance/name_check.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

int group_kind_for(int list_type) {
    // Member types map to the group kind that holds them, and a group type maps to itself.
    switch (list_type) {
    case kTypeExternal:
    case kTypeExternalGroup: return kTypeExternalGroup;
    case kTypeCategory:
    case kTypePot:
    case kTypeInternalGroup: return kTypeInternalGroup;
    case kTypeCounterparty:
    case kTypeCptyGroup: return kTypeCptyGroup;
    default: return 0;
    }
}

QString group_caption(int kind) {
    switch (kind) {
    case kTypeExternalGroup: return QStringLiteral("Account group - External");
    case kTypeCptyGroup: return QStringLiteral("Account group - Counterparty");
    case kTypeInternalGroup: return QStringLiteral("Account group - Internal");
    default: return QString();
    }
}

QString group_ccy(const Core& core, int kind) {
    // Counterparty groups carry no currency, stored as three blanks to fill the code's width.
    if (kind == kTypeCptyGroup) return QStringLiteral("   ");
    if (kind == kTypeInternalGroup) return core.run.base_ccy;
    return selected_ccy(core);
}

Tacc new_group_record(const Core& core, int kind, const QString& name) {
    Tacc g;
    g.type2 = kind;
    init_acc(core, g);
    g.ccy = group_ccy(core, kind);
    g.name = name;
    g.name_as_read = name;
    g.opendate = core.run.from;
    g.isgrp = true;
    g.btype = base_type(kind);
    return g;
}

SaveOutcome save_group(Core& core, QChar mode, int kind, Tacc& work, const GroupInput& in) {
    const bool is_new = mode == QLatin1Char('N');
    if (chk_frozen(core, QStringLiteral("save group"))) return SaveOutcome::Refused;
    if (!is_new && acc_edit_conflict(core, work) != EditConflict::None) return SaveOutcome::Conflict;

    const QString name = in.name.trimmed();
    // An empty name is refused without a message.
    if (name.isEmpty()) return SaveOutcome::Refused;
    if (!text_fits_column(name, kAccNameBytes, QStringLiteral("Group name"))) return SaveOutcome::Refused;
    Tacc w = work;
    w.name = name;
    // Groups are never favourites, and the currency is forced from the kind, whatever the stored
    // copy held.
    w.fav = false;
    w.type2 = kind;
    w.ccy = group_ccy(core, kind);
    if (!parse_open_date_text(in.opened, w.opendate)) return SaveOutcome::Refused;
    if (!parse_closed_text(in.closed, w.closedate)) return SaveOutcome::Refused;
    Placement placement;
    // Placement runs only when a parent is chosen or one was stored; choosing none for a stored
    // parent moves the group to the top, and a group with neither skips placement entirely.
    if (in.parent > 0 || w.grpid > 0) {
        if (!place_in_group(core, w, in.parent, PlacementKind::Group, placement)) return SaveOutcome::Refused;
    }
    // The note is measured after placement, so its questions may already have been answered before
    // a too-long note refuses.
    if (in.note.changed && !text_fits_column(in.note.text, kAccNoteBytes, QStringLiteral("Notes")))
        return SaveOutcome::Refused;
    if (is_new && name_exists(core, kind, w.name)) return SaveOutcome::Refused;

    if (!write_details(core, w, placement, in.note)) return SaveOutcome::Refused;
    work = w;
    // ResetPaths is set on every save, not only when the parent changed, so the group's name
    // reaches the paths below it.
    set_reset_paths(core);
    if (is_new) show_msg(QStringLiteral("Rebalance now to make new Group(s) visible"));
    return SaveOutcome::Saved;
}

}  // namespace mintor
