#pragma once
// Opening, closing and exchanging the ledger database.

#include "core/db/core.h"

namespace mintor {

// Opens the ledger chosen at start; false means the program does not go on to its other forms.
bool open_at_start(Core& core);
// Opens the ledger at core.database_path: its ini, credentials, connection, params, upgrade.
// A ledger still open is forgotten first; an open that fails forgets what it had read.
bool open_database(Core& core);
// Saves the ledger ini, commits, and forgets the ledger (forget_ledger).
void close_database(Core& core);
// Ends the ledger's connection (committing its transaction) and forgets everything the core
// kept of it: paths (so its ini is not written again), param values, the ini's settings and
// obsolete database name, the record store's queries and records, the base currency, the
// last saved transactions, the repeater horizon and the main form's database texts. Run by
// every close and by every open that fails, so nothing of one ledger passes to the next.
// What the program ini gave (credentials, recent ledgers) and the period with its
// rebalance-needed flag (always read from the next ledger's ini first) stay.
void forget_ledger(Core& core);
// close_database, then open_database on core.database_path (set by the caller).
bool switch_database(Core& core);
// Asks for the server's user name and password that the program ini did not give (the password
// hidden, never pre-filled). False when cancelled.
bool get_fb_credentials(Core& core);
// Decides how the ledger at path is reached (core.ledger_server): through the server the
// program ini names, else by the embedded engine when the user may read and write the file,
// else, when the user agrees, through the server on this computer. False when the user declined.
bool choose_ledger_engine(Core& core, const QString& path);
bool database_open(const Core& core);

}  // namespace mintor
