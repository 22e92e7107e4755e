#pragma once
// The connection's one long transaction: started when needed, committed at the end of
// every user operation that changed data, and restarted at once. Only the functions here
// start and end it, and the connection is closed only through close_connection, so whether
// it is open cannot drift from the driver's own state.

#include "core/db/core.h"

namespace mintor {

// The connection is open and its long transaction is active.
bool transaction_active(const Core& core);
// Starts the long transaction when it is not active. Inside a bulk unit (bulk.h) its pending
// writes are sent first, so the statement that follows sees them.
void ensure_transaction(Core& core);
// The same before the statement sql: pending writes go first when it could see or change them.
void ensure_transaction_for(Core& core, const QString& sql);
// commit_transaction, then a new transaction: what ends every operation that changed data.
void commit_work(Core& core);
// Commits and ends the long transaction (nothing when none is active).
void commit_transaction(Core& core);
// Commits what was written but keeps the transaction open with its snapshot ("COMMIT
// RETAIN"): reads go on seeing the ledger as when the transaction started. Nothing when no
// transaction is active. Savepoints end with the commit, as with any commit.
void commit_retaining(Core& core);
// Ends the long transaction (commit_transaction) and disconnects; nothing when not connected.
// A failed commit is thrown (DbError) after the connection was closed all the same.
void close_connection(Core& core);

}  // namespace mintor
