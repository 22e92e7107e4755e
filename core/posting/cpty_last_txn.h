#pragma once
// The last payment or receipt with a counterparty: what the input form offers when the
// counterparty of a new entry is chosen (its amount and description).

#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

// The newest stored payment or receipt (highest id) through the counterparty, not
// cancelled; false when there is none.
bool last_txn_with_cpty(Core& core, int cptyid, TTxn& rec);

}  // namespace mintor
