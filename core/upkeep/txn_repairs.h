#pragma once
// The healthcheck's repairs of a transaction's postings. A repair keeps what the user did to
// the postings that stay: their reconciliation (reconcode) and their place among the day's
// postings (seq). Every repair that writes a posting sets RebalNeeded.
// Undoable units (undo.h); nothing here commits.

#include <QList>

#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

// Stores the record (write_txn) and posts it again (delete_txn_pstgs, post_txn); each
// posting that existed before takes back its reconcode and seq. False when a database error
// stopped it (then nothing of it stays).
bool repost_txn(Core& core, TTxn& rec);

// Writes only the postings of the transaction's account slots that are missing (slot 1, 2
// or 4 for accid1, accid2, accid4), as the posting rules make them; the others stay as they
// are. False when a database error stopped it.
bool recreate_missing_postings(Core& core, const TTxn& rec, const QList<int>& slot_numbers);

// A single raw update or delete of postings: runs it and sets RebalNeeded.
bool change_postings(Core& core, const QString& sql);

}  // namespace mintor
