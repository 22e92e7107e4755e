#pragma once
// Diary entries: transactions of type D with no accounts, whose single posting (to no
// account) places the entry in the journal. Balances, the rebalance and the postings lists
// ignore them.

#include <QString>

#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

// Writes a diary entry on the date: txndate = actualtxndate = date, description = the text
// (cut to 40 characters), base currency, amount 0, through write_txn and post_txn as one
// undoable unit. Refused while the database is frozen ("Cannot add diary entry, database is
// frozen") and for the null date ("A diary entry needs a date"). The stored record goes to
// out when given. False when nothing was written.
bool write_diary_entry(Core& core, qwel::Date date, const QString& text, TTxn* out = nullptr);

}  // namespace mintor
