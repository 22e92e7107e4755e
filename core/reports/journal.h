#pragma once
// The journal: every transaction of a block of months around a date, in date order, the date
// shown once per day. Its centre date and block are kept in the core's run state
// (journal_date, journal_d1, journal_d2); the spread, the months on either side, is the
// JournalBlockSize setting.

#include <QString>
#include <vector>

#include "core/db/core.h"
#include "core/reports/search_rows.h"

namespace mintor {

struct JournalBlock {
    qwel::Date d1, d2;
};

// The block around a date: n months before and after it, keeping the day number (so a block
// around the 31st may end on a day the month does not have: as a yyyymmdd bound it still
// takes in the whole month).
JournalBlock journal_block(qwel::Date date, int spread);

// Makes the date the journal date and sets the block around it by the current spread.
void set_journal_date(Core& core, qwel::Date date);
// Whether the date lies in the current block.
bool in_journal_block(const Core& core, qwel::Date date);
// The centre of the next block (forward) or of the previous one: the journal date plus or
// minus twice the spread in months.
qwel::Date next_block_date(const Core& core, bool forward);

// A journal date typed or passed on: a real date, or a day 29 to 31 of a month that does not
// have it (the centre of a block moved by whole months keeps its day number). Anything else
// shows "Invalid date " + the text in double quotes and gives false.
bool parse_journal_date(const QString& text, qwel::Date& date);

// Brings the journal flags of the rows (all the transactions of whole dates, in txndate and id
// order) up to date: dpdate is 1 on the first transaction of each date and 0 on the others.
// The rows that differ from the ledger are written there too ("update txn set dpdate=..."), in
// a few statements. The number of transactions written.
int mark_journal_dates(Core& core, std::vector<SearchRow>& rows);

// The row to stand on: the transaction's when it is listed (id > 0), else the first row dated
// on or after the date, else the last row; -1 when there are no rows.
int journal_position(const std::vector<SearchRow>& rows, qwel::Date date, int id = 0);

// The Journal menu's spread item: "Journal spread = " + n + " month" ("s" when n > 1) +
// " either side of date".
QString journal_spread_caption(int spread);
// Asks "Journal spread (months either side of date)" and keeps the answer as JournalBlockSize
// (the next journal search uses it). A spread below 1 is refused ("Journal spread must be at
// least 1 month"). True when it was changed.
bool ask_journal_spread(Core& core);

}  // namespace mintor
