// Pre-filling a new entry from an account (see entry_selections.h).
#include "core/posting/entry_selections.h"

#include "core/store/acctypes.h"

namespace mintor {

bool prefill_for_acc(const EntrySelections& sel, int kind, const Tacc& acc, TTxn& rec) {
    // Starts from the form's current record; the identity, amounts and repeater fields are then
    // reset so the prefill is a new plain entry.
    rec = sel.current;
    // a payment's description does not describe a transfer, nor a transfer's a payment
    const bool was_transfer = rec.type == QLatin1Char('C');
    // Kinds 3 and 4 are transfers. Example: a current transfer (C) prefilled as a payment (kind 1)
    // loses its description, while one prefilled as kind 3 keeps it.
    if (was_transfer != (kind == 3 || kind == 4)) rec.narrative.clear();
    // With no date yet, today is used for both dates and the posting date stays null.
    if (qwel::is_null_date(rec.txndate)) {
        rec.txndate = qwel::today();
        rec.actualtxndate = rec.txndate;
        rec.date2 = qwel::Date{};
    }
    rec.amt = 0;
    rec.val = 0;
    rec.ccy = acc.ccy;
    rec.id = 0;
    rec.kind = TxnKind::Plain;
    rec.masterid = 0;
    rec.instance = 0;
    const bool external = acc.type2 == kTypeExternal;
    const bool internal = acc.type2 == kTypeCategory || acc.type2 == kTypePot;
    // Kind 1 is a payment and kind 2 a receipt. The remembered picks fill all three accounts, then
    // the chosen account replaces the one of its type.
    if (kind == 1 || kind == 2) {
        rec.type = kind == 1 ? QLatin1Char('P') : QLatin1Char('R');
        rec.accid1 = sel.picks.ext_acc;
        rec.chnum = sel.picks.ext_chnum;
        rec.accid2 = sel.picks.cpty;
        rec.accid4 = sel.picks.int_acc;
        if (external) {
            rec.accid1 = acc.id;
            rec.chnum = 0;
        } else if (internal) {
            rec.accid4 = acc.id;
        } else if (acc.type2 == kTypeCounterparty) {
            rec.accid2 = acc.id;
        } else {
            // Any other account type cannot be placed, so false is returned, though rec already
            // holds the partial prefill.
            return false;
        }
        return true;
    }
    if (kind != 3 && kind != 4) return false;
    rec.type = QLatin1Char('C');
    rec.accid4 = 0;
    if (external) {
        // Kind 3 makes acc the destination (accid2), and kind 4 makes it the source (accid1).
        if (kind == 3) {
            rec.accid2 = acc.id;
            rec.accid1 = sel.picks.tfr_from;
            rec.chnum = sel.tfr_from_chnum;
            // A remembered source equal to acc would transfer to itself, so the remembered
            // destination is tried instead, else the source is left empty. Example: acc 7 with
            // tfr_from 7 and tfr_to 9 gives accid1 9.
            if (rec.accid1 == acc.id) {
                rec.accid1 = sel.picks.tfr_to != acc.id ? sel.picks.tfr_to : 0;
                rec.chnum = 0;
            }
        } else {
            rec.accid1 = acc.id;
            rec.chnum = 0;
            rec.accid2 = sel.picks.tfr_to;
            // Fallback order: the remembered destination, then the remembered external account,
            // then none.
            if (rec.accid2 == rec.accid1) rec.accid2 = sel.picks.ext_acc;
            if (rec.accid2 == rec.accid1) rec.accid2 = 0;
        }
        return true;
    }
    // Transfers between internal accounts carry no channel.
    if (internal) {
        rec.chnum = 0;
        if (kind == 3) {
            rec.accid2 = acc.id;
            rec.accid1 = sel.picks.int_acc;
            if (rec.accid1 == rec.accid2) rec.accid1 = sel.picks.int_tfr_to != acc.id ? sel.picks.int_tfr_to : 0;
        } else {
            rec.accid1 = acc.id;
            rec.accid2 = sel.picks.int_tfr_to;
            if (rec.accid1 == rec.accid2) rec.accid2 = 0;
        }
        return true;
    }
    return false;
}

}  // namespace mintor
