/*
 * Creates and saves internal accounts, categories and pots. save_internal_acc checks a copy in
 * order, writes it through write_details and only then replaces the caller's record; afterwards a
 * new category may become the default, and a stored account that switched type flags a rebalance.
 * refuse_without_base_ccy guards making such accounts before the ledger has a base currency.
 */
#include "core/accounts/internal_acc_save.h"

#include "core/accounts/detail_fields.h"
#include "core/accounts/edit_guard.h"
#include "core/db/dbstatus.h"
#include "core/db/runstate.h"
#include "core/db/sqlvalues.h"
#include "core/maintenance/name_check.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

Tacc new_internal_acc_record(const Core& core, const QString& name) {
    Tacc a;
    a.type2 = kTypeCategory;
    init_acc(core, a);
    a.name = name;
    a.name_as_read = name;
    a.fav = true;
    return a;
}

bool refuse_without_base_ccy(const Core& core) {
    // Only a three-character code counts as a base currency.
    if (core.run.base_ccy.size() == 3) return false;
    show_msg(QStringLiteral("Use main menu option \"Currencies\" to enter base-currency (with rate = 1.0000)"));
    return true;
}

SaveOutcome save_internal_acc(Core& core, QChar mode, Tacc& work, const InternalAccInput& in) {
    const bool is_new = mode == QLatin1Char('N');
    if (chk_frozen(core, QStringLiteral("save account"))) return SaveOutcome::Refused;
    if (!is_new && acc_edit_conflict(core, work) != EditConflict::None) return SaveOutcome::Conflict;

    const QString name = in.name.trimmed();
    if (name.isEmpty()) return SaveOutcome::Refused;
    if (!text_fits_column(name, kAccNameBytes, QStringLiteral("Account name"))) return SaveOutcome::Refused;
    Tacc w = work;
    // The stored type is kept before the copy is edited, so a switch between category and pot can
    // be spotted after the write.
    const int stored_type = work.type2;
    w.name = name;
    w.fav = in.fav;
    // Internal accounts always take the base currency, new or stored.
    w.ccy = core.run.base_ccy;
    if (!parse_open_date_text(in.opendate, w.opendate)) return SaveOutcome::Refused;
    if (!parse_closed_text(in.closed, w.closedate)) return SaveOutcome::Refused;
    if (in.note.changed && !text_fits_column(in.note.text, kAccNoteBytes, QStringLiteral("Notes")))
        return SaveOutcome::Refused;
    // The type is set before placement, so chk_grp_open_for_acc checks the group against the new
    // type.
    w.type2 = in.pot ? kTypePot : kTypeCategory;
    Placement placement;
    if (!place_in_group(core, w, in.grpid, PlacementKind::Account, placement)) return SaveOutcome::Refused;
    w.allownegbal = in.allownegbal;
    w.allowzero = in.allowzero;
    w.allowposbal = in.allowposbal;

    // The duplicate-name check uses the chosen type, so a category and a pot may share a name.
    if (is_new && name_exists(core, w.type2, w.name)) return SaveOutcome::Refused;

    if (!write_details(core, w, placement, in.note)) return SaveOutcome::Refused;
    work = w;
    // Only a category, never a pot, becomes the default, and only while DefaultCtgyId is -1.
    if (is_new && w.type2 == kTypeCategory && core.settings.default_ctgy_id == -1) core.settings.default_ctgy_id = w.id;
    // Switching a stored account between category and pot needs a rebalance.
    if (!is_new && stored_type != w.type2) set_rebalance_needed(core, true);
    return SaveOutcome::Saved;
}

}  // namespace mintor
