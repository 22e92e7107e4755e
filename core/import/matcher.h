#pragma once
// Telling what each statement line is to the ledger:
//   duplicate  already there: the transaction its bank transaction id was stored with by an
//              earlier import into the account has the same amount and a date at most
//              kMatchDays away (a bank id alone proves nothing: banks reuse them), or a
//              reconciled posting of the account has the same amount and a near date (an
//              earlier import, or the user's reconciliation);
//   matched    an unreconciled posting of the account with the same amount and a date at most
//              kMatchDays away (typed earlier, or a repeater's instance): the line confirms it;
//   new        nothing in the ledger.
// A posting answers one line only; of several, the one closest in date is taken. Only
// payments, receipts and transfers with an amount take part (a cancelled one has none).
// The account's postings around the statement's dates are read in one query.

#include <vector>

#include "core/db/core.h"
#include "core/import/statement.h"

namespace mintor {

constexpr int kMatchDays = 3;

enum class LineStatus { New, Duplicate, Matched };

struct LineMatch {
    LineStatus status = LineStatus::New;
    int txnid = 0;  // duplicate or matched: the transaction found
};

std::vector<LineMatch> match_statement(Core& core, int accid, const std::vector<StatementLine>& lines);

QString status_name(LineStatus s);  // "new", "duplicate", "matched"

}  // namespace mintor
