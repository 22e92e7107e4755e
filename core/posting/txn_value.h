#pragma once
// The base-currency value of a transaction: amount / rate (exact_base_value, base_value.h)
// for payments and receipts.

#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

// Sets the value (and the rate) of the record:
// - not a payment or receipt, or a repeater master: val := 0 (rate unchanged), true;
// - in the base currency: rate := 1.0, val := amt, true;
// - otherwise the rate on txndate (rate_for, rates.h; it may ask the user): rate := it,
//   val := amt / rate (exact_base_value), true. Without a usable rate, "Use main menu option
//   "Currencies" to specify a rate for <ccy> on <date>" and false; a value too large for the
//   ledger, "Value of <amount> <ccy> at rate <rate> is too large" and false. On false val and
//   rate are as they were.
bool calc_txn_val(Core& core, TTxn& txn);

}  // namespace mintor
