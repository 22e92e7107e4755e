#pragma once
// Moving a posting within its day: the postings list swaps the order (seq) of a posting and
// its neighbour in the list when both are on the same date.

#include "core/db/core.h"

namespace mintor {

// Swaps the seq of the account's postings of transactions txnid and neighbour_txnid:
// "update pstg set seq=<value> where objid=<account> and txnid=<txnid>", first the posting
// with its neighbour's seq, then the neighbour with the posting's. Nothing changes (false)
// when there is no neighbour (0 or below), when either posting is missing or when their dates
// differ. Refused while the database is frozen ("Cannot move posting, database is frozen").
// One undoable unit; not committed. True = swapped.
bool move_posting_intraday(Core& core, int acc_id, int txnid, int neighbour_txnid);

}  // namespace mintor
