#pragma once
// The postings list's brought-forward line: what the account had before the first listed
// posting, by the "When" choice of the list (the account's opening, the period's
// brought-forward balance, or the stored opening balance of the ledger's records).

#include "core/balances/postings_query.h"
#include "core/balances/postings_rows.h"
#include "core/store/records.h"

namespace mintor {

// Only for external accounts, categories and pots, and only in Statement mode (otherwise
// present is false). A category's non-zero period brought-forward while washing is on is
// reported ("B/fd balance <amount> has been washed to the Default Pot, select "NO WASH" to use
// it here") and shown as 0.
BfdLine compute_bfd_line(Core& core, const Tacc& acc, PostingsWhen when, bool running, const QString& ccy);

}  // namespace mintor
