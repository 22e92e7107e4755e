#pragma once
// The kept sums (kept_tables.h) brought up to date and read: the months marked stale are
// summed again from their postings, the yearly totals from the first year they touch, and a
// period's per-object figures are then put together from the yearly totals, a few months and
// the postings of at most half a month at each end of the period, instead of from every
// posting since the ledger began.

#include <QList>

#include "core/db/core.h"

namespace mintor {

// What bringing the sums up to date did (for the rebalance's timings and the tests).
struct KeptUpdate {
    int months = 0;    // month keys summed again (-1: all)
    int years = 0;     // yearly totals written
    int marks = 0;     // stale marks read and removed
};

// Sums the stale months again from the postings, rewrites the yearly totals from the lowest
// stale year on, and removes the marks it read. Throws DbError.
KeptUpdate bring_kept_sums_up_to_date(Core& core);

// The per-object figures of the period From..To (integers yyyymmdd) from the kept sums, with
// the columns the rebalance's figure statement takes (figures.h): objid, ccy, then count,
// amount and value before From, of payments, of receipts and of transfers in the period, and
// the first and last posting dates. The sums must be up to date. Reads a few keys to choose
// its pieces.
QString kept_per_object_sql(Core& core, int from, int to);

// What the kept sums say against the postings (for the healthcheck): the month keys whose
// sums differ from their postings, and the yearly totals that differ from the total before
// them plus the months between. Months marked stale, and the yearly totals above them, are
// due to be summed again and are left out; with everything marked stale nothing is compared.
struct KeptDifferences {
    QList<int> months;
    QList<int> years;
    bool all_stale = false;
};
KeptDifferences kept_sums_differences(Core& core);

}  // namespace mintor
