/*
 * Records reconciliation: it marks single postings, and writes type Z transactions that fix an
 * account's balance at a date. It keeps the account's stored reconciled date in step with those Z
 * transactions. Writes to a transaction and the account run inside run_abandonable: throwing
 * Abandon ends the unit, and only UnitResult::Done counts as success.
 */
#include "core/balances/reconcile.h"

#include "core/db/abandon.h"
#include "core/db/dbstatus.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/maintenance/txn_delete.h"
#include "core/posting/txn_save.h"
#include "core/posting/txn_write.h"
#include "core/store/accounts.h"
#include "core/store/postings.h"
#include "core/store/txnrows.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {

const QString kReconcileAction = QStringLiteral("reconcile");

// Only P, R, C and F postings take a per-posting mark.
bool takes_reconcile_mark(QChar type) {
    return type == QLatin1Char('P') || type == QLatin1Char('R') || type == QLatin1Char('C') || type == QLatin1Char('F');
}

// The account's stored reconciled date as yyyymmdd; 0 when empty or unreadable.
int stored_reconciled(const Tacc& acc) {
    Date d;
    if (!parse_date(acc.reconciled.trimmed(), d)) return 0;
    return date_to_int(d);
}

// Stores yyyymmdd (0: none) as the account's reconciled date; throws Abandon when the write
// is refused.
void store_reconciled(Core& core, Tacc& acc, int yyyymmdd) {
    acc.reconciled = yyyymmdd > 0 ? format_date_int(yyyymmdd) : QString();
    acc.reconciled_date = yyyymmdd > 0 ? int_to_date(yyyymmdd) : Date{};
    if (!save_acc(core, acc)) throw Abandon{};
}

bool read_reconciled_balance(Core& core, int txnid, TTxn& t) {
    if (!read_txn_or_report(core, txnid, t)) return false;
    if (t.type != QLatin1Char('Z')) {
        program_error(QStringLiteral("Txn ") + QString::number(txnid) + QStringLiteral(" is not a reconciled balance"));
        return false;
    }
    return true;
}

}  // namespace

bool reconcile_pstg(Core& core, int txnid, int objid, bool flag) {
    if (chk_frozen(core, kReconcileAction)) return false;
    TPstg p;
    if (!read_pstg_or_report(core, txnid, objid, p)) return false;
    // reconcode 2 is never changed here; flag sets 1 or clears to 0.
    if (!takes_reconcile_mark(p.txntype) || p.reconcode == 2) return false;
    p.reconcode = flag ? 1 : 0;
    return update_pstg(core, p);
}

// Latest txndate among the account's uncancelled Z transactions, with 0 as the query's default.
int newest_reconciled_date(Core& core, int accid) {
    return int(query_int64(core,
                           QStringLiteral("select max(txndate) from txn where (\"type\"='Z') and (accid1=") +
                               QString::number(accid) + QStringLiteral(") and (cancelled=0)"),
                           0));
}

int reconcile_balance(Core& core, int accid, Date date, qint64 balance) {
    if (chk_frozen(core, kReconcileAction)) return 0;
    // A date converting to 0 or less is refused before anything is read.
    if (date_to_int(date) <= 0) return 0;
    Tacc acc;
    if (!read_acc_or_report(core, accid, acc)) return 0;
    int id = 0;
    const UnitResult r = run_abandonable(core, [&] {
        TTxn t;
        init_txn(core, t);
        t.type = QLatin1Char('Z');
        t.ccy = acc.ccy;
        t.accid1 = accid;
        t.txndate = date;
        t.actualtxndate = date;
        t.amt = balance;
        t.val = 0;
        if (!save_txn(core, t)) throw Abandon{};
        id = t.id;
        Tacc now;
        if (!read_acc_or_report(core, accid, now)) throw Abandon{};
        // The account is read again after the save. Its stored date only moves forward here, so an
        // older balance leaves it as it was.
        if (date_to_int(date) > stored_reconciled(now)) store_reconciled(core, now, date_to_int(date));
    });
    return r == UnitResult::Done ? id : 0;
}

bool unreconcile_balance(Core& core, int txnid) {
    TTxn t;
    if (!read_reconciled_balance(core, txnid, t)) return false;
    return safe_del_txnid(core, txnid);
}

bool set_last_reconciled(Core& core, int accid, const QString& date_text) {
    Tacc acc;
    if (!read_acc_or_report(core, accid, acc)) return false;
    Date d;
    // Unparseable text stores 0, which clears the reconciled date.
    const int when = parse_date(date_text.trimmed(), d) ? date_to_int(d) : 0;
    return run_abandonable(core, [&] { store_reconciled(core, acc, when); }) == UnitResult::Done;
}

bool edit_reconciled_balance(Core& core, int txnid, Date date, qint64 balance) {
    TxnEntry entry;
    if (!read_reconciled_balance(core, txnid, entry.old_rec)) return false;
    if (date_to_int(date) <= 0) return false;
    entry.edit_mode = true;
    entry.rec = entry.old_rec;
    entry.rec.txndate = date;
    entry.rec.actualtxndate = date;
    // date2 is cleared and val set to 0; fields not set here keep the old record's values.
    entry.rec.date2 = Date{};
    entry.rec.amt = balance;
    entry.rec.val = 0;
    const int old_date = date_to_int(entry.old_rec.txndate);
    bool saved = false;
    const UnitResult r = run_abandonable(core, [&] {
        if (save_entered_txn(core, entry) != EntrySave::Saved) throw Abandon{};
        saved = true;
        // An unchanged date leaves the stored date alone. Otherwise the stored date is recomputed
        // from the newest Z date when it pointed at the old date or the new date passes it.
        if (date_to_int(date) == old_date) return;
        Tacc acc;
        if (!read_acc_or_report(core, entry.old_rec.accid1, acc)) throw Abandon{};
        const int stored = stored_reconciled(acc);
        if (stored == old_date || date_to_int(date) > stored) {
            const int newest = newest_reconciled_date(core, acc.id);
            if (newest != stored) store_reconciled(core, acc, newest);
        }
    });
    // Success needs both a finished unit and a saved entry.
    return r == UnitResult::Done && saved;
}

}  // namespace mintor
