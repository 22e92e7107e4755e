#pragma once
// The postings list's totals ("Totals" and every refresh in totals mode): the positive
// amounts, the zero-or-negative amounts and their net over every listed row, and whether a
// listed posting is a payment or a receipt (which enables "Assign Category").

#include "core/balances/postings_query.h"

namespace mintor {

struct PostingsTotals {
    qint64 credits = 0;  // sum of the positive amounts (CrTotLbl)
    qint64 debits = 0;   // sum of the zero-or-negative amounts (DrTotLbl)
    qint64 net = 0;      // credits + debits (NetTotLbl)
    bool has_payment_or_receipt = false;
};

// Summed inside the database over the rows the list shows.
PostingsTotals postings_totals(Core& core, const PostingsQueryOptions& o);

}  // namespace mintor
