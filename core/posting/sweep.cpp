/*
 * Builds the record of a sweep that brings an account to a zero balance and hands it to the input
 * form. sweep_account asks Sale or Transfer, reads the account and calls prepare_sweep. That call
 * writes the account into the matching SweepSlots field and fills the record from the slots. The
 * slots belong to the caller and are changed in place, even when the form is later cancelled. Once
 * the form has saved, the user may go on to reconcile through the SweepCalls callbacks.
 */
#include "core/posting/sweep.h"

#include <limits>

#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/posting/txn_value.h"
#include "core/store/txnrows.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {

// Puts acc into mine; when other already holds acc it takes what mine held (0 when nothing).
void place(int acc, int& mine, int& other) {
    // Example: mine 5, other 7, acc 7 gives mine 7 and other 5 (the swap). With mine already 7,
    // other becomes 0, so from and to never end up holding the same account.
    const int replaced = mine;
    mine = acc;
    if (other == acc) other = replaced == acc ? 0 : replaced;
}

qint64 absolute(qint64 v) {
    // The lowest qint64 has no positive counterpart, so it is clamped to the highest rather than
    // overflowing on negation.
    if (v == std::numeric_limits<qint64>::min()) return std::numeric_limits<qint64>::max();
    return v < 0 ? -v : v;
}

}  // namespace

bool prepare_sweep(Core& core, const Tacc& acc, qint64 balance, Date date, SweepVia via, SweepSlots& sel,
                   TTxn& rec) {
    const bool negative = balance < 0;
    const bool internal = is_internal_type(acc.type2);
    init_txn(core, rec);
    if (via == SweepVia::Sale) {
        if (acc.type2 == kTypeExternal) {
            // A channel picked for a different external account is dropped; sweeping the same
            // account keeps its channel.
            if (sel.ext_acc != acc.id) sel.ext_chnum = 0;
            sel.ext_acc = acc.id;
        } else if (acc.type2 == kTypeCounterparty) {
            sel.cpty = acc.id;
        } else if (internal) {
            sel.int_acc = acc.id;
        } else {
            return false;
        }
        // For example, a balance of -250 gives type R with amt 250, while 250 gives type P.
        rec.type = negative ? QLatin1Char('R') : QLatin1Char('P');
        rec.accid1 = sel.ext_acc;
        rec.chnum = sel.ext_chnum;
        rec.accid2 = sel.cpty;
        rec.accid4 = sel.int_acc;
    } else {
        int* from = nullptr;
        int* to = nullptr;
        if (acc.type2 == kTypeExternal) {
            from = &sel.tfr_from;
            to = &sel.tfr_to;
        } else if (internal) {
            from = &sel.int_tfr_from;
            to = &sel.int_tfr_to;
        } else {
            return false;
        }
        // A negative balance puts the account in the "to" slot; a zero balance counts as positive
        // here.
        if (negative) place(acc.id, *to, *from);
        else place(acc.id, *from, *to);
        rec.type = QLatin1Char('C');
        rec.accid1 = *from;
        rec.accid2 = *to;
    }
    rec.amt = absolute(balance);
    rec.ccy = acc.ccy;
    rec.txndate = date;
    rec.actualtxndate = date;
    rec.ref = QStringLiteral("sweep");
    // the form values it again when it saves; a missing rate is told there too
    calc_txn_val(core, rec);
    return true;
}

int sweep_account(Core& core, int accid, qint64 balance, Date date, SweepSlots& sel, const SweepCalls& calls) {
    // There is nothing to sweep, and no dialog is shown.
    if (balance == 0) return -1;
    const bool negative = balance < 0;
    const QString sale = negative ? QStringLiteral("Sale/Rcpt") : QStringLiteral("Purchase/Payt");
    const int choice = ask_choice(QStringLiteral("Sweep ") + (negative ? QStringLiteral("to") : QStringLiteral("off")) +
                                      QStringLiteral(" this account : via ") + sale + QStringLiteral(" or via Transfer?"),
                                  sale, QStringLiteral("Transfer"));
    Tacc acc;
    if (!read_acc(core, accid, acc)) return -1;
    // 1 is the sale button and 2 is Transfer; anything else (Cancel) gives -1. The account is read
    // before this, so a missing account is seen only after the dialog.
    if (choice != 1 && choice != 2) return -1;
    TTxn rec;
    if (!prepare_sweep(core, acc, balance, date, choice == 1 ? SweepVia::Sale : SweepVia::Transfer, sel, rec))
        return -1;
    // A missing form callback is treated like a cancelled form.
    if (!calls.enter_new_txn || !calls.enter_new_txn(core, rec, sel)) return -1;
    if (!ask_yes(QStringLiteral("Also reconcile resulting zero balance?"))) return 0;
    // With no reconcile callback, a yes still gives 0.
    return calls.reconcile ? calls.reconcile(core, accid, rec.txndate) : 0;
}

}  // namespace mintor
