#pragma once
// The days on which transactions were entered (their createdate), oldest first.

#include <vector>

#include "core/db/core.h"

namespace mintor {

// "select distinct createdate from txn order by createdate ;" as yyyymmdd integers (0 for
// rows without a creation stamp).
std::vector<int> input_days(Core& core);

}  // namespace mintor
