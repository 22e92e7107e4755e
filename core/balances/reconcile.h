#pragma once
// Reconciliation against an outside statement, at two levels: a single posting is marked
// reconciled (pstg.reconcode 1), and a balance that agreed is recorded as a reconciled-balance
// transaction (type Z) dated at the day whose closing balance agreed. The account remembers
// the date of its newest reconciled balance (account.reconciled, yyyy-mm-dd or empty).
//
// account.reconciled only moves forward when a balance is reconciled; it moves back only when
// the reconciled balance it names is deleted (safe_del_txnid) or its date is edited, and when
// "Last reconciled" re-derives it from the postings list (set_last_reconciled).
//
// Nothing here commits: the calling operation ends with commit_work. Each writing call is one
// undoable unit (a refusal or a database error leaves nothing of it).

#include <QString>
#include <QtGlobal>

#include "core/db/core.h"
#include "qwellib/dates.h"

namespace mintor {

// Sets (flag) or clears the reconciled mark of one posting and writes it. Only postings of
// payments, receipts, transfers and FX gain/loss entries (P R C F) take the mark; a posting
// marked 2 stays as it is. No figure changes, so RebalNeeded is not set. Refused while the
// database is frozen ("Cannot reconcile, database is frozen"). True when written.
bool reconcile_pstg(Core& core, int txnid, int objid, bool flag);

// Records that the account's balance at the end of the day was `balance` (in the account's
// currency): a new reconciled-balance transaction (type Z, accid1 = the account, txndate =
// date, amt = balance) whose one posting sorts after every other posting of that day (seq
// 99999999, recamt = balance, amt and val 0). When the date is later than the account's
// reconciled date (an empty or unreadable one counts as earlier), it becomes the new one.
// Gives the new transaction's id; 0 when nothing was made (frozen database "Cannot reconcile,
// database is frozen", no such account, no date, a database error).
//
// This is also the call for a statement import: reconcile an account at a statement date
// against the statement's closing balance. A balance that differs from the postings' running
// balance at that day is stored as given; the postings list then shows it with "?".
int reconcile_balance(Core& core, int accid, qwel::Date date, qint64 balance);

// Removes a reconciled-balance transaction through the user's transaction deletion
// (safe_del_txnid: "Unreconcile balance?", the account's date moved back to its newest
// remaining reconciled balance). A transaction that is not a reconciled balance is the
// program error "Txn <id> is not a reconciled balance". True when deleted.
bool unreconcile_balance(Core& core, int txnid);

// Stores date_text (yyyy-mm-dd, or empty to clear) as the account's reconciled date and writes
// the account ("Last reconciled" of the postings list). True when written.
bool set_last_reconciled(Core& core, int accid, const QString& date_text);

// The date (yyyymmdd) of the account's newest reconciled balance that is not cancelled; 0
// when it has none.
int newest_reconciled_date(Core& core, int accid);

// The reconciled-balance form's Save: the existing reconciled balance txnid gets the new date
// and balance and is saved again through the input form's save (save_entered_txn: the freeze
// and reconciled-date checks, "Update existing transaction - OK ?", re-posted). When the date
// moved, the account's reconciled date becomes its newest reconciled balance's date if it was
// the edited balance's date or the new date is later. Refused for a transaction that is not a
// reconciled balance ("Txn <id> is not a reconciled balance"). True when saved.
bool edit_reconciled_balance(Core& core, int txnid, qwel::Date date, qint64 balance);

}  // namespace mintor
