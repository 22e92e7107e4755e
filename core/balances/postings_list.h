#pragma once
// The postings list of one account as the window and mintor-cli work it: which account and
// currency it shows, its choices (Statement mode, "When", type filter, channel, columns), the
// account's opening with its currency question, the remembered place for "Back", and each
// refresh (the brought-forward line, the running balances, the row count, the totals). The
// rows themselves are read through a PostingsCursor, a few at a time.

#include <QSqlQuery>
#include <QString>
#include <vector>

#include "core/balances/postings_query.h"
#include "core/balances/postings_rows.h"
#include "core/balances/postings_totals.h"
#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

// Where "Back" returns to.
struct PostingsPlace {
    int acc_id = -1;  // -1: nowhere yet
    int txn_id = 0;
    QString ccy;
};

class PostingsList {
public:
    explicit PostingsList(Core& core) : core_(core) {}

    Core& core() const { return core_; }

    // Opens the list on an account (0: no account, the diary's postings; a negative id is
    // ignored): remembers the place shown so far for "Back" (current_txn is the posting the
    // list stands on), reads the account and settles the selected currency: an external
    // account in another currency asks "Switch selected currency from <ccy> to <ccy> to view
    // postings for this account - OK ?" (no leaves everything as it was: false); categories and
    // pots switch to the base currency. The account's brought-forward posting is added when
    // missing (not while the database is frozen). With 0, "All" is chosen first. Statement
    // mode goes off and the channel choice back to none; the caller then refreshes.
    bool open(int acc_id, int current_txn = 0);
    // The "When" choice for a list positioned on a transaction: its txndate, or its posting
    // date (date2) when that is set and differs and the account is an external account or a
    // counterparty; before From "All", else "Period+". False when there is no such transaction.
    bool when_for_txn(int acc_id, int txn_id, PostingsWhen& when);

    // Re-reads the account, the brought-forward line, in Statement mode the running balances
    // (calc_running_balances), the row count and, in totals mode, the totals.
    void refresh();

    // The list's query and the rows it gives.
    PostingsQueryOptions query_options() const;
    QString query_text() const;
    // What the column texts need (postings_rows.h).
    PostingsView view() const;
    PostingsColumns columns() const;

    // "Back": the remembered place, or none (acc_id -1).
    const PostingsPlace& back_place() const { return back_; }
    bool has_back() const { return back_.acc_id >= 0; }
    // Forgets the account shown and the remembered place (the ledger closed).
    void forget();

    // State (the window sets the choices, then refreshes).
    int acc_id = -1;  // -1: nothing opened yet
    Tacc acc;         // re-read at every refresh
    bool running = false;
    bool totals_mode = false;
    PostingsWhen when = PostingsWhen::PeriodPlus;
    PostingsFilter filter = PostingsFilter::All;
    int chnum = kNoChannelBox;   // the channel box's choice (kNoChannelBox when it is hidden)
    bool all_channels_offered = false;  // "<All>" was added to the channel box
    BfdLine bfd;
    int row_count = 0;
    PostingsTotals totals;
    qint64 final_balance = 0;  // of the last running-balance computation
    int rows_written = 0;      // by the last running-balance computation

private:
    Core& core_;
    PostingsPlace back_;
};

// Reads the list's rows in order, a block at a time, over one open statement.
class PostingsCursor {
public:
    // Opens the list's query (not yet fetching); a refused statement throws DbError.
    explicit PostingsCursor(const PostingsList& list);
    // Up to n more rows; fewer at the end. A statement the server no longer has (a commit
    // closed it) ends the rows and sets lost().
    std::vector<PostingRow> fetch(int n);
    bool at_end() const { return at_end_; }
    bool lost() const { return lost_; }

private:
    QSqlQuery q_;
    bool at_end_ = false;
    bool lost_ = false;
};

// The posting the list stands on is found by counting the rows before it in list order.
// -1 when the transaction has no posting of the account in the list.
int postings_row_of_txn(const PostingsList& list, int txn_id);

}  // namespace mintor
