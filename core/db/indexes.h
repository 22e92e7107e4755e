#pragma once
// Indexes the program relies on beyond those of the ledger's original schema: without them
// finding the next transaction id and the straddle check read the whole transaction and
// posting tables. A ledger that lacks them gets them when it is opened; nothing else about
// the ledger changes (its version stays as it is).

#include <QStringList>

#include "core/db/core.h"

namespace mintor {

struct LedgerIndex {
    const char* name;
    const char* definition;  // the statement that creates it
};

// Every index this program adds, in the order they are created.
const QList<LedgerIndex>& program_indexes();

// Creates the indexes of program_indexes() that the open ledger lacks and commits them.
// An index the server refuses (for instance to a user who does not own the ledger) is left
// out: the program works without it, only slower. The names of the indexes created.
QStringList ensure_program_indexes(Core& core);

}  // namespace mintor
