#pragma once
// Running balances of one account, stored on its postings: rngbal (the balance after the
// posting in statement order: date, then seq), dppstgdate (1 on the first posting of its
// date) and dprngbal (1 on the last). The postings list computes them for its Statement mode;
// other lists and reports read them as last stored.

#include "core/db/core.h"

namespace mintor {

// Recomputes the account's running balances in its own currency and returns the final
// balance. The balance starts at the account's bfdbal; only postings of types C, F, P, R and
// Z take part (the others are passed over entirely); a category's postings dated before From
// add nothing while washing is on. A posting's first-of-day and last-of-day flags compare its
// date with the previous posting taking part and with the next row of the account. Only rows
// whose stored values differ are written (a stored null counts as 0). The whole walk runs
// inside the database in one statement; nothing is committed. Shows "Calculating running
// balances" on the flash notice. A database error is reported and leaves every row as it was
// (the result is then the account's bfdbal). rows_written, when given, receives the number of
// postings whose values were written.
qint64 calc_running_balances(Core& core, int acc_id, int* rows_written = nullptr);

}  // namespace mintor
