#pragma once
// The sums the rebalance keeps between runs, in tables beside the ledger's own (whose version
// they do not change), made the first time a rebalance needs them:
//   rbkmonth  per month key, object and currency: the count, amount and value of the postings
//             of type P (np, pa, pv), of type R (nr, ra, rv) and of types C and F (nt, ta, tv),
//             and the first and last posting date over postings of every type dated after 0
//             (fd, ld; null when there is none). The month key of a posting date d is d / 100
//             (yyyymm), and 0 for every date below 100 (0, negative): every posting with a
//             date has exactly one key, and a key's dates are one range.
//   rbkyear   the same summed over every month key below yr * 100 (all the postings dated
//             before year yr), kept after each year with many postings (kept_sums.cpp).
//   rbkstale  the month keys whose sums no longer match the postings (mon; -1: all of them),
//             each with the database transaction that made it so (tx).
// The trigger rbk_pstg_stale on pstg (after insert, update and delete) marks the month key of
// every posting written, deleted or changed in a column the sums read, whoever writes it: the
// program, a repair, the archive's purge, an undo or plain SQL. So kept sums can be trusted
// for every month that has no mark, as long as the trigger is there and active.

#include "core/db/core.h"

namespace mintor {

// The month key of the posting date column named (an SQL expression).
QString month_key_sql(const QString& date_column);
// The month key of a date as the trigger and the tables compute it.
int month_key(int date);

// The three tables are there.
bool kept_tables_present(Core& core);
// The trigger is there and active.
bool kept_trigger_active(Core& core);
// Makes what is missing (tables, indexes, the trigger, or the trigger made active again) and
// commits it; whatever had to be made leaves every month marked stale. False when the server
// refused (a user who may not change the ledger's structure): the rebalance then reads the
// postings without kept sums. Commits the open transaction.
bool ensure_kept_tables(Core& core);
// Marks every month stale: the next rebalance that uses kept sums rebuilds them all.
void mark_all_kept_stale(Core& core);
// Marks one month key stale.
void mark_kept_month_stale(Core& core, int mon);

}  // namespace mintor
