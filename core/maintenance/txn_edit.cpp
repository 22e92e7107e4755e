/*
 * Implements the quick edits declared in txn_edit.h. The amount and posting-date edits build a
 * changed copy of the stored record, compute its value again and pass both records to repost,
 * which deletes the old postings and saves the new record inside one abandonable unit. The text
 * edit updates one column of the txn row directly and touches no postings. Each edit checks the
 * frozen state before asking the user anything.
 */
#include "core/maintenance/txn_edit.h"

#include "core/db/abandon.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/db/dbstatus.h"
#include "core/maintenance/freeze_checks.h"
#include "core/db/not_found.h"
#include "core/store/postings.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/maintenance/txn_delete.h"
#include "core/posting/txn_value.h"
#include "core/posting/txn_write.h"
#include "core/store/txnrows.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

// The old postings go, the changed record is stored and posted again.
bool repost(Core& core, const TTxn& old_rec, TTxn& rec, bool ask_freeze) {
    // An Abandon thrown inside, from a refused freeze question or a failed save, also undoes the
    // postings deletion, so the old postings remain unless the new record is saved.
    return run_abandonable(core, [&] {
               if (ask_freeze && !chk_freeze(core, old_rec, rec)) throw Abandon{};
               delete_txn_pstgs(core, old_rec.id);
               if (!save_txn(core, rec)) throw Abandon{};
           }) == UnitResult::Done;
}

// F (FX gain/loss) and Z (reconciled balance) are the only types whose negative stored amount
// edit_txn_amt keeps negative.
bool signed_type(QChar type) { return type == QLatin1Char('F') || type == QLatin1Char('Z'); }

// A moving posting with an amount, now or at the new date on or before its account's
// reconciled date.
bool upsets_reconciled_balance(Core& core, int txnid, int accid, Date new_date) {
    // An unset account (0) has no posting to check.
    if (accid == 0) return false;
    TPstg p;
    // A missing posting, or one of zero amount, moves no balance and so cannot upset a reconciled
    // one.
    if (!read_pstg(core, txnid, accid, p) || p.amt == 0) return false;
    Tacc acc;
    if (!read_acc(core, accid, acc)) return false;
    const int reconciled = date_to_int(acc.reconciled_date);
    // A reconciled date that converts to 0 or less is unset and blocks nothing. Example:
    // reconciled on 31 Mar, a posting on 15 Apr moved to 20 Mar is blocked by the new date, and
    // one on 10 Mar moved to 20 Apr is blocked by its current date.
    if (reconciled <= 0) return false;
    return date_to_int(p.pstgdate) <= reconciled || date_to_int(new_date) <= reconciled;
}

}  // namespace

bool edit_txn_amt(Core& core, int txnid) {
    if (chk_frozen(core, QStringLiteral("edit txn amount"))) return false;
    QString text;
    if (!ask_text(QStringLiteral("Enter amount unsigned"), text)) return false;
    qint64 amount = 0;
    if (!parse_amount_msg(text.trimmed(), amount)) return false;
    if (amount < 0) {
        show_msg(QStringLiteral("Amount must be >= 0"));
        return false;
    }
    TTxn old_rec;
    if (!read_txn_or_report(core, txnid, old_rec)) return false;
    TTxn rec = old_rec;
    // Example: an F stored at -500 with 300 entered becomes -300, while a P stored at 500 with 300
    // entered becomes 300.
    rec.amt = signed_type(rec.type) && old_rec.amt < 0 ? -amount : amount;
    if (rec.type == QLatin1Char('F')) rec.val = rec.amt;  // a gain or loss is its own value
    else if (!calc_txn_val(core, rec)) return false;
    // true makes repost ask about the protected postings that the new amount changes.
    return repost(core, old_rec, rec, true);
}

bool pstgdate_edit_allowed(const TTxn& txn, int objid) {
    // objid 0 names no account, and a repeater master's postings are never redated here.
    if (objid == 0 || txn.kind == TxnKind::Master) return false;
    if (objid != txn.accid1 && objid != txn.accid2) return false;
    if (txn.type == QLatin1Char('P') || txn.type == QLatin1Char('R')) return true;
    return txn.type == QLatin1Char('C') && txn.acctype1 == kTypeExternal && txn.acctype2 == kTypeExternal;
}

bool edit_pstgdate(Core& core, const TPstg& posting) {
    if (chk_frozen(core, QStringLiteral("edit posting date"))) return false;
    TTxn old_rec;
    if (!read_txn_or_report(core, posting.txnid, old_rec)) return false;
    if (!pstgdate_edit_allowed(old_rec, posting.objid)) {
        show_msg(QStringLiteral("Cannot redate : only the external account and counterparty postings of a payment, "
                                "receipt or external transfer have a posting date"));
        return false;
    }
    TPstg shown;
    // The calendar starts at the posting date stored now, and falls back to the date on the passed
    // posting when its row cannot be read.
    const Date start = read_pstg(core, posting.txnid, posting.objid, shown) ? shown.pstgdate : posting.pstgdate;
    Date d = start;
    if (!ask_date(QStringLiteral("Posting date"), d)) return false;
    // Both sides are checked because the new date2 moves the accid1 and accid2 postings together.
    for (const int accid : {old_rec.accid1, old_rec.accid2}) {
        if (upsets_reconciled_balance(core, old_rec.id, accid, d)) {
            show_msg(QStringLiteral("Cannot redate : will upset reconciled balance"));
            return false;
        }
    }
    TTxn rec = old_rec;
    rec.date2 = d;
    if (!calc_txn_val(core, rec)) return false;
    // false: repost asks no freeze question for a redate.
    return repost(core, old_rec, rec, false);
}

bool edit_txn_text(Core& core, int txnid, const QString& text, QChar which) {
    const bool description = which == QLatin1Char('D');
    if (!description && which != QLatin1Char('R')) {
        program_error(QStringLiteral("edit_txn_text ") + QString(which));
        return false;
    }
    if (chk_frozen(core, QStringLiteral("edit txn"))) return false;
    const int max_length = description ? 40 : 20;
    QString value = text;
    if (!ask_text_max(QStringLiteral("Edit transaction ") +
                          (description ? QStringLiteral("description") : QStringLiteral("reference")),
                      value, max_length))
        return false;
    // The text is cut to the limit before the column check, in case the input box returned a
    // longer string.
    value = value.left(max_length);
    if (!text_fits_column(value, max_length, description ? QStringLiteral("Description") : QStringLiteral("Reference")))
        return false;
    bool found = true;
    const UnitResult r = run_abandonable(core, [&] {
        // A result above 0 means a row was updated; otherwise no txn has this id, and that is
        // reported after the unit has finished.
        found = exec_sql(core, QStringLiteral("update txn set ") +
                                   (description ? QStringLiteral("narrative") : QStringLiteral("ref")) +
                                   QStringLiteral("=") + sql_text(value) + QStringLiteral(" where id = ") + n(txnid)) > 0;
    });
    if (r != UnitResult::Done) return false;
    if (!found) report_not_found(QStringLiteral("Txn"), txnid);
    return found;
}

}  // namespace mintor
