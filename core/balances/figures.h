#pragma once
// The figures of one rebalance (steps "Delete MOVTE/F/G" to the second "first/last posting
// dates"): fragments in movtf from the stored opening balances and from the postings, summed
// into movtg per (accid, ccy, amtval), added up into every group above an account, and the
// earliest and latest posting date of every object in movte.
//
// What lands in movtg and movte is what these rules give, row by row:
//  - opening balances ('A' rows of external accounts, pots and categories, categories washed
//    into the default pot when washing is on; 'V' rows of foreign non-group accounts);
//  - the pre-period net (postings P, R, F, C dated before From) of external accounts and pots
//    ('A'), of categories (into the base currency, or into the default pot when washing is
//    on) and of foreign external accounts ('V');
//  - the period's payments (P), receipts (R) and transfers (C and F) of every object, 'A', and
//    'V' for postings in a currency other than the base;
//  - the first and last posting date of every (object, currency), on 'A' rows, leaving out
//    postings dated 0.
// The per-object figures come from the sums kept between runs (kept_sums.h), or from one pass
// over the postings: grouped per object, currency, type and date range (before From, From to
// To, after To) and then per object and currency; either way one fragment per row kind.
// The groups' rows are summed from their accounts' rows in movtg directly; movtf is the
// rebalance's own work table, which nothing else reads.

#include "core/db/core.h"

namespace mintor {

// Runs the statements, each step announced with rebal_step. The per-object figures come from
// per_object_sql (kept_sums.h), or, when it is empty, from one pass over all the postings.
// Throws DbError.
void build_period_figures(Core& core, const QString& per_object_sql = QString());

// The statement of the one pass over the postings that writes the pre-period, period and
// posting-date fragments into movtf (an EXECUTE BLOCK).
QString postings_pass_sql(int from, int to, const QString& base_ccy, int default_pot, bool wash_ctgies);
// The same statement over per-object figures from elsewhere: a select of objid, ccy, then the
// count, amount and value of the postings of types P, R, C and F before From, of the payments,
// the receipts and the transfers in the period, and the first and last posting dates (the
// postings of every type dated after 0, whenever), one row per object and currency that has
// postings with a date. A posting without an amount or value counts as 0.
QString figures_block_sql(const QString& per_object_sql, const QString& base_ccy, int default_pot, bool wash_ctgies);

}  // namespace mintor
