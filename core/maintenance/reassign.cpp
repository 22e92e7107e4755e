/*
 * Replaces one account of a payment or receipt in place. reassign_acc reads the transaction, puts
 * the new account into the slot that the account type selects (slot_of) and validates the changed
 * copy. Then, in one abandonable unit, it asks chk_freeze, swaps only that slot's posting (it
 * deletes the old account's posting and post_slot writes the new one) and stores the column. The
 * other postings stay as they are, but their contra still names the old account, so repoint_contra
 * rewrites it.
 */
#include "core/maintenance/reassign.h"

#include "core/db/abandon.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/posting/cptyctgy.h"
#include "core/db/dbstatus.h"
#include "core/maintenance/freeze_checks.h"
#include "core/posting/posting.h"
#include "core/posting/txn_slots.h"
#include "core/store/postings.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/store/txnrows.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

// The field of the record that an account type fills. Any type that cannot be reassigned gives
// null, which reassign_acc reports as a program error.
int* slot_of(TTxn& t, int acctype) {
    switch (acctype) {
    case kTypeExternal: return &t.accid1;
    case kTypeCategory:
    case kTypePot: return &t.accid4;
    case kTypeCounterparty: return &t.accid2;
    default: return nullptr;
    }
}

// The digit of the txn column to update. It is only called after slot_of accepted the type, so
// anything that is not external or counterparty is a category or pot and maps to accid4.
int slot_number(int acctype) { return acctype == kTypeExternal ? 1 : acctype == kTypeCounterparty ? 2 : 4; }

// The posting of the slot as post_txn writes it, without channel.
void post_slot(Core& core, const TTxn& t, int acctype) {
    // ruled_postings yields every posting of the transaction, and only the one for the chosen slot
    // is inserted, so the untouched postings keep their reconciliation.
    const PostingSlot slot = acctype == kTypeExternal       ? PostingSlot::Accid1
                             : acctype == kTypeCounterparty ? PostingSlot::Accid2
                                                            : PostingSlot::Accid4;
    for (const RuledPosting& p : ruled_postings(t, core.run.base_ccy)) {
        if (p.slot != slot) continue;
        TPstg row = p.row;
        row.chnum = 0;
        insert_pstg(core, row);
    }
}

// Other postings of the transaction name the reassigned account as their contra. For example,
// moving a payment from external account 10 to 12 rewrites the contra of the counterparty's
// posting from 10 to 12. An empty slot (0) has no posting to repoint.
void repoint_contra(Core& core, int txnid, int of_account, int contra) {
    if (of_account == 0) return;
    exec_sql(core, QStringLiteral("update pstg set contra=") + n(contra) + QStringLiteral(" where txnid=") + n(txnid) +
                       QStringLiteral(" and objid=") + n(of_account));
}

}  // namespace

bool reassign_acc(Core& core, int txnid, int accid, int acctype) {
    if (chk_frozen(core, QStringLiteral("reassign account"))) return false;
    TTxn old_rec;
    if (!read_txn_or_report(core, txnid, old_rec)) return false;
    if (old_rec.type != QLatin1Char('P') && old_rec.type != QLatin1Char('R')) {
        show_msg(QStringLiteral("Skipping txn #") + n(txnid));
        return false;
    }
    TTxn rec = old_rec;
    int* slot = slot_of(rec, acctype);
    if (slot == nullptr) {
        program_error(QStringLiteral("reassign_acc type ") + n(acctype));
        return false;
    }
    // Reassigning to the account already in the slot changes nothing and returns false, like a
    // refusal.
    if (*slot == accid) return false;
    Tacc acc;
    if (!read_acc_or_report(core, accid, acc)) return false;
    if (acctype == kTypeExternal && acc.ccy != rec.ccy) {
        show_msg(QStringLiteral("Account ") + dquote(acc.name) + QStringLiteral(" is in ") + acc.ccy +
                 QStringLiteral(", txn #") + n(txnid) + QStringLiteral(" is in ") + rec.ccy +
                 QStringLiteral(" - cannot assign"));
        return false;
    }
    // The old account is kept before it is overwritten, because its posting is deleted inside the
    // unit.
    const int old_acc = *slot;
    *slot = accid;
    // the account must be of the kind the slot takes, whatever type the caller named
    if (!chk_txn_accounts(core, rec)) return false;
    return run_abandonable(core, [&] {
               // The check runs inside the unit, so a refusal throws Abandon before anything below
               // is written.
               if (!chk_freeze(core, old_rec, rec)) throw Abandon{};
               TPstg p;
               // The old account's posting is deleted only when it really has one on this
               // transaction.
               if (old_acc != 0 && read_pstg(core, txnid, old_acc, p)) delete_pstg(core, txnid, old_acc);
               exec_sql(core, QStringLiteral("update txn set accid") + n(slot_number(acctype)) + QStringLiteral("=") +
                                  n(accid) + QStringLiteral(", editts=") + sql_stamp(now_stamp()) +
                                  QStringLiteral(" where id=") + n(txnid));
               post_slot(core, rec, acctype);
               // The external account's posting is the counterparty posting's contra, so only that
               // one is repointed. A new counterparty is the contra of both the external and the
               // category postings.
               if (acctype == kTypeExternal) {
                   repoint_contra(core, txnid, rec.accid2, accid);
               } else if (acctype == kTypeCounterparty) {
                   repoint_contra(core, txnid, rec.accid1, accid);
                   repoint_contra(core, txnid, rec.accid4, accid);
               }
               link_cpty_ctgy(core, rec);
               set_rebalance_needed(core, true);
           }) == UnitResult::Done;
}

}  // namespace mintor
