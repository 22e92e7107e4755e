#pragma once
// The archive of old years. It makes a frozen, dated copy of the whole installation (program,
// its ini, the notepad, the ledger and the ledger's ini) in the program folder's
// "archive/<cut-off yyyy-mm-dd>/", marked as an archive that ends on the cut-off (the day
// before the period start From); then, in the working ledger, the balances brought forward to
// From become each account's stored opening balance (bfdbal, bfdval; categories are carried
// in the default pot they are washed to), the transactions and postings dated on or before
// the cut-off are deleted, and the ledger starts on From.
//
// The ledger file is copied while no connection holds it (this program's is closed and no
// other may be open), and the copy is opened and checked, and marked there, before anything
// is purged: a failed copy or check leaves the working ledger exactly as it was (reopened)
// and no archive folder behind.

#include <QString>
#include <functional>

#include "core/db/core.h"

namespace mintor {

struct ArchiveOptions {
    // The program file copied into the archive; empty: the running program.
    QString executable;
    // Copies one file into a folder; empty: copy_to_archive. (Tests make it fail.)
    std::function<bool(const QString& file, const QString& folder)> copy;
};

// "Cannot archive - " + reason.
void cannot_archive(const QString& reason);
// "Archive - " + question + " ?"; true for yes.
bool ask_archive(const QString& question);
// Copies the file into the folder (made when missing), keeping its name. A missing file:
// "File not found\r" + quoted name, false; a failed copy: "File " + quoted name + "\r" +
// "... failed to archive", false.
bool copy_to_archive(const QString& file, const QString& folder);

// The whole archive. Refused (with its words, nothing changed) while the database is frozen,
// for an archive, without a period start, with a period start not after the database start,
// when the archive folder exists, while a rebalance is needed, while a transaction (cancelled
// or not) straddles the cut-off, without washing to a default pot, while another connection
// holds the ledger, and when a question is declined. True when the archive copy was made
// (purged or not): the repair that follows an archive runs then.
bool archive(Core& core, const ArchiveOptions& options = {});

// The archive folder for the period start from: program folder + "archive/" + the day before
// from (yyyy-mm-dd) + "/".
QString archive_folder(const Core& core, qwel::Date from);

}  // namespace mintor
