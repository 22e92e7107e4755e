#pragma once
// The transaction search: finding transactions by amount, id, text, dates, state, repeater,
// batch or counterparty/category, and the journal (every transaction of a block of months
// around a date). This is the data side of the search dialog and the results window: what a
// search asks, the statement it runs, its rows, the results window's caption and summary, and
// the row it stands on. The texts of the result columns are in search_rows.h, the journal's
// block arithmetic in journal.h.
//
// The statement reads the txn columns only; the names of the accounts and channels come from
// one read of all their names per search. That gives the names joining account and channel to
// every row would give, at a fraction of the cost: an account row is wide (its note), and the
// server unpacks the whole row for each of the three joins of each transaction.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/db/core.h"
#include "core/reports/search_rows.h"

namespace mintor {

enum class SearchKind : int {
    Amount = 1,      // the amount or the base value equals the amount
    TxnId = 2,       // one transaction, shown in the transaction view: no list
    Text = 3,        // reference or description containing the text, in any case
    Journal = 4,     // every transaction of the block around a date
    Cancelled = 5,
    Instances = 6,   // the instances of a repeater master
    CptyCtgy = 7,    // a counterparty with a category or pot
    Batch = 8,
    IdRange = 9,
    Straddles = 10,  // the posting date lies on the other side of a date than the txndate
    InputDate = 11,  // entered into the ledger on a date
};

constexpr int kMaxTxnId = 2147483647;

// What a search asks. The results window keeps the last one, so Refresh runs it again.
struct TxnSearch {
    SearchKind kind = SearchKind::Amount;
    QString text;
    int first_id = 0;          // IdRange
    int last_id = kMaxTxnId;   // IdRange
    // Journal: the transaction to stand on (0: the first dated on or after the journal date).
    // Instances: the instance number to stand on (0: the last row).
    int position = 0;
};

// A kind that needs a text (all but Cancelled and IdRange).
bool search_needs_text(SearchKind kind);

// The statement of a search whose values are known (amount, ids and dates in yyyymmdd), line
// by line: the txn columns, "FROM txn T", the kind's condition and the order ("ORDER BY t.id"
// for IdRange and InputDate, "ORDER BY t.txndate, t.id" for the others). Named parameters:
// :d1 and :d2 (Journal), :txnid (Instances, Batch), :cptyid and :ctgyid (CptyCtgy).
QStringList search_query_lines(SearchKind kind, const QString& condition);
// The kind's condition. value is the parsed amount (Amount), the lower-cased text (Text), the
// date as yyyymmdd (Straddles, InputDate); unused by the others. first/last: IdRange.
QString search_condition(SearchKind kind, const QString& value, int first_id = 0, int last_id = kMaxTxnId);

// The results window's caption: "Transaction search results  :  " + what was searched.
QString search_caption(const TxnSearch& search);

// "<n> item(s),  " + "value <sum of the amounts>", or "mixed currencies" when the rows'
// currencies differ, or "mixed txn types" when their type letters differ.
QString search_summary(const std::vector<SearchRow>& rows);

struct SearchResults {
    TxnSearch search;
    bool journal = false;       // journal mode: each date shown once
    QString caption;
    QString summary;
    std::vector<SearchRow> rows;
    int current = -1;           // the row to stand on; -1 when there are no rows
    int txnid = 0;              // TxnId: the transaction to show
    bool missing_text = false;  // stopped because the text was missing
};

enum class SearchOutcome {
    Stopped,  // a missing text or a text that does not parse (the message has been shown)
    ShowTxn,  // TxnId: results.txnid is to be shown in the transaction view
    Listed,   // the rows, caption, summary and current row are in results
};

// Runs the search: a missing text shows "Amount / id / journal date / straddle date / text
// missing"; an amount, id or date that does not parse reports itself; either stops. Journal:
// the journal date and block are set (journal.h) and the rows' journal flags (dpdate: 1 on the
// first transaction of each date) are brought up to date, in the ledger too; the current row
// is the given transaction or the first dated on or after the journal date. Instances: the
// given instance. Otherwise the last row. Nothing is committed here.
SearchOutcome run_txn_search(Core& core, const TxnSearch& search, SearchResults& results);

// The row of the transaction, -1 when it is not listed.
int find_search_row(const std::vector<SearchRow>& rows, int txnid);

// The follow-ups after a list has been shown.
// Instances: walks the instances (in date order) for numbers that are missing, and for each
// missing one dated on or after the ledger's start date asks "Regenerate missing instance #"
// + i + " ?" (yes: generated, "Use Refresh to confirm instance has been regenerated OK"; no:
// "Check for next missing instance ?", stop on no; cancel: stop). Numbers that run ahead of
// the counter: "Cannot check for missing instances". True when an instance was generated
// (the caller commits).
bool check_missing_insts(Core& core, int master_id, const std::vector<SearchRow>& rows);
// Batch with exactly one row: asks "Transaction <id> is in a batch of 1, OK to un-batch ?";
// yes takes it out of its batch. True when it was un-batched (the caller commits and closes
// the list).
bool offer_unbatch_single(Core& core, const SearchResults& results);

}  // namespace mintor
