#pragma once
// The archive's copy of the ledger file, checked and marked through a connection of its own:
// it must open, hold as many transactions and postings as the working ledger had when it was
// closed, and it is marked as an archive ending on the cut-off (param end date) and frozen
// (DBFrozen in its mintordb.ini).

#include <QString>
#include <QtGlobal>

#include "core/db/core.h"

namespace mintor {

struct LedgerCounts {
    qint64 txns = -1, pstgs = -1;
};

// The rows of txn and pstg in the open ledger.
LedgerCounts count_ledger(Core& core);
// Connections to the open ledger other than this program's (the copy needs none).
int other_attachments(Core& core);

// Opens the copy with the core's credentials, checks its counts, writes the end date and
// commits, then sets DBFrozen in the copy's ini. False with the reason in error.
bool mark_archive_copy(const Core& core, const QString& path, const QString& ini_path, int cutoff,
                       const LedgerCounts& expected, QString& error);

}  // namespace mintor
