/*
 * Flips a transaction's cancelled flag. After asking about protected postings, it re-posts the
 * transaction in one abandonable unit.
 */
#include "core/maintenance/txn_cancel.h"

#include "core/db/abandon.h"
#include "core/db/dbstatus.h"
#include "core/maintenance/freeze_checks.h"
#include "core/maintenance/txn_delete.h"
#include "core/posting/txn_write.h"
#include "core/store/txnrows.h"
#include "qwellib/dialogs.h"

namespace mintor {

// For example, true (already cancelled) gives "Uncancel transaction" and false gives "Cancel
// transaction".
QString cancel_txn_caption(bool cancelled) {
    return (cancelled ? QStringLiteral("Unc") : QStringLiteral("C")) + QStringLiteral("ancel transaction");
}

bool cancel_txn(Core& core, int txnid, bool cancelled) {
    if (chk_frozen(core, QStringLiteral("cancel txn"))) return false;
    TTxn old_rec;
    if (!read_txn_or_report(core, txnid, old_rec)) return false;
    if (old_rec.cancelled == cancelled) {
        qwel::show_msg(QStringLiteral("Transaction is already cancelled/uncancelled"));
        return false;
    }
    TTxn rec = old_rec;
    rec.cancelled = cancelled;
    return run_abandonable(core, [&] {
               if (!chk_freeze(core, old_rec, rec)) throw Abandon{};
               // The old postings go first, and save_txn then writes the record with the new flag.
               // A failing save throws Abandon, so the unit that began with the deletion is not
               // reported as done.
               delete_txn_pstgs(core, txnid);
               if (!save_txn(core, rec)) throw Abandon{};
           }) == UnitResult::Done;
}

}  // namespace mintor
