/*
 * Creates and saves counterparty records. new_cpty_record prepares a fresh working record, and
 * save_cpty checks the dialog input in a fixed order, returning Refused at the first failure. It
 * builds the changes on a copy and writes through write_details, so work changes only when the
 * save succeeds or a same-named counterparty is taken instead.
 */
#include "core/accounts/cpty_save.h"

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

// init_acc runs first so that the name and payee flag set afterwards are not overwritten by its
// defaults.
Tacc new_cpty_record(const Core& core, const QString& name) {
    Tacc a;
    a.type2 = kTypeCounterparty;
    init_acc(core, a);
    a.name = name;
    a.name_as_read = name;
    a.cptyrcvs = true;
    return a;
}

SaveOutcome save_cpty(Core& core, QChar mode, Tacc& work, const CptyInput& in) {
    const bool is_new = mode == QLatin1Char('N');
    if (chk_frozen(core, QStringLiteral("save counterparty"))) return SaveOutcome::Refused;
    // Only an edit is checked for a conflicting change, because a new record has no stored row to
    // compare with.
    if (!is_new && acc_edit_conflict(core, work) != EditConflict::None) return SaveOutcome::Conflict;

    const QString name = in.name.trimmed();
    if (name.isEmpty()) return SaveOutcome::Refused;
    if (!text_fits_column(name, kAccNameBytes, QStringLiteral("Counterparty name"))) return SaveOutcome::Refused;
    // Changes go to a copy, so a refusal leaves work as it was.
    Tacc w = work;
    w.name = name;
    w.fav = in.fav;
    w.type2 = kTypeCounterparty;
    w.ccy = core.run.base_ccy;
    if (!in.payer && !in.payee) {
        show_msg(QStringLiteral("Counterparty must be a payer or a payee (or both)"));
        return SaveOutcome::Refused;
    }
    w.payerdftpot = 0;
    w.payeedftpot = 0;
    w.cptypays = in.payer;
    w.cptyrcvs = in.payee;
    w.accwith = in.accwith;
    // Each parser shows its own message on bad text before the save is refused.
    if (!parse_open_date_text(in.opendate, w.opendate)) return SaveOutcome::Refused;
    if (!parse_closed_text(in.closed, w.closedate)) return SaveOutcome::Refused;
    if (in.note.changed && !text_fits_column(in.note.text, kAccNoteBytes, QStringLiteral("Notes")))
        return SaveOutcome::Refused;
    Placement placement;
    if (!place_in_group(core, w, in.grpid, PlacementKind::Counterparty, placement)) return SaveOutcome::Refused;

    int existing_id = 0;
    // The name check runs only for a new counterparty and only after every input check has passed.
    // Work then becomes the stored counterparty and nothing is written.
    if (is_new && name_exists(core, kTypeCounterparty, w.name, &existing_id)) {
        Tacc existing;
        if (!read_acc(core, existing_id, existing)) return SaveOutcome::Refused;
        work = existing;
        return SaveOutcome::Existing;
    }

    if (!write_details(core, w, placement, in.note)) return SaveOutcome::Refused;
    work = w;
    // -1 means no default counterparty yet, so the first one saved becomes the default.
    if (is_new && core.settings.default_cpty_id == -1) core.settings.default_cpty_id = w.id;
    return SaveOutcome::Saved;
}

}  // namespace mintor
