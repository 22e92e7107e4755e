/*
 * Creates and saves external accounts. new_ext_acc_record seeds the dialog's working copy;
 * save_ext_acc runs its checks in order on a copy, stops with Refused at the first failure, hands
 * the copy to write_details and only then replaces the caller's record. After the write it may
 * make the account the default cash account and link its provider back to it. selected_ccy is also
 * used by group_save for external account groups.
 */
#include "core/accounts/ext_acc_save.h"

#include "core/accounts/detail_fields.h"
#include "core/accounts/edit_guard.h"
#include "core/db/dbstatus.h"
#include "core/db/sqlvalues.h"
#include "core/maintenance/name_check.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

QString selected_ccy(const Core& core) {
    // An empty bals_ccy means nothing is selected, so the base currency is used.
    return core.run.bals_ccy.isEmpty() ? core.run.base_ccy : core.run.bals_ccy;
}

Tacc new_ext_acc_record(const Core& core, const QString& name) {
    Tacc a;
    a.type2 = kTypeExternal;
    init_acc(core, a);
    a.ccy = selected_ccy(core);
    a.name = name;
    a.name_as_read = name;
    a.fav = true;
    return a;
}

QString generated_acc_name(const QString& provider_name, bool has_provider, const QString& desig) {
    if (!has_provider) return QStringLiteral("Notes & Coin");
    const QString d = desig.trimmed();
    // With a provider "Bank": designation " Visa " gives "Bank Visa", a blank designation gives
    // "Bank owes".
    return d.isEmpty() ? provider_name + QStringLiteral(" owes") : provider_name + QStringLiteral(" ") + d;
}

SaveOutcome save_ext_acc(Core& core, QChar mode, Tacc& work, const ExtAccInput& in) {
    const bool is_new = mode == QLatin1Char('N');
    if (chk_frozen(core, QStringLiteral("save account"))) return SaveOutcome::Refused;
    if (!is_new && acc_edit_conflict(core, work) != EditConflict::None) return SaveOutcome::Conflict;

    const QString name = in.name.trimmed();
    if (name.isEmpty()) {
        show_msg(QStringLiteral("Account name must be specified"));
        return SaveOutcome::Refused;
    }
    if (!text_fits_column(name, kAccNameBytes, QStringLiteral("Account name"))) return SaveOutcome::Refused;
    // Checks edit a copy, so a refusal leaves work untouched; work is replaced only after the
    // write succeeds.
    Tacc w = work;
    w.name = name;
    // Only a new account takes the selected currency; a stored one keeps its own, and that
    // currency still has to be three characters long.
    if (is_new) w.ccy = selected_ccy(core);
    if (w.ccy.size() != 3) {
        show_msg(QStringLiteral("Invalid currency ") + w.ccy);
        return SaveOutcome::Refused;
    }

    if (!text_fits_column(in.desig, kAccDesigBytes, QStringLiteral("Designation"))) return SaveOutcome::Refused;
    w.desig = in.desig;
    w.fav = in.fav;
    w.type2 = kTypeExternal;
    if (!parse_open_date_text(in.opendate, w.opendate)) return SaveOutcome::Refused;
    w.allownegbal = in.allownegbal;
    w.allowzero = in.allowzero;
    w.allowposbal = in.allowposbal;
    w.accwith = in.accwith;
    if (!parse_closed_text(in.closed, w.closedate)) return SaveOutcome::Refused;
    if (in.note.changed && !text_fits_column(in.note.text, kAccNoteBytes, QStringLiteral("Notes")))
        return SaveOutcome::Refused;
    Placement placement;
    // place_in_group may set w.grpid and w.path; a group back-date is only noted in placement and
    // is written by write_details with the account.
    if (!place_in_group(core, w, in.grpid, PlacementKind::Account, placement)) return SaveOutcome::Refused;

    // Only a new account with no provider is checked against existing names of the type.
    if (is_new && w.accwith == 0 && name_exists(core, kTypeExternal, w.name)) return SaveOutcome::Refused;

    if (!write_details(core, w, placement, in.note)) return SaveOutcome::Refused;
    work = w;
    // -1 means no default cash account is set, so the first new external account saved while it is
    // -1 becomes the default.
    if (is_new && core.settings.default_cash_id == -1) core.settings.default_cash_id = w.id;

    if (w.accwith > 0) {
        Tacc provider;
        // The provider is pointed back only when it has no link of its own, so an existing link is
        // never replaced.
        if (read_acc(core, w.accwith, provider) && provider.accwith == 0) {
            provider.accwith = w.id;
            save_acc(core, provider);  // a failure is reported; the account itself is saved
        }
    }
    return SaveOutcome::Saved;
}

}  // namespace mintor
