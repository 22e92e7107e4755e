#pragma once
// "Rebalance automatically" (AutoRebalance in mintordb.ini): with the setting on, each
// completed operation that left a rebalance needed is followed by the rebalance of the current
// period, the same rebalance as "Rebalance now", before the windows hear of the change. When
// the last rebalance of this run took longer than kAutoRebalanceLimitMs, or was refused (a
// straddle, a missing default pot), nothing runs and " Rebalance needed" shows as without the
// setting, until a rebalance the user starts succeeds in time again.

#include "core/db/core.h"

namespace mintor {

constexpr qint64 kAutoRebalanceLimitMs = 2000;

// Whether the settling step would rebalance now.
bool auto_rebalance_due(Core& core);
// The settling step: the rebalance when it is due.
void rebalance_after_change(Core& core);
// Makes it the settling step of the core's ledger-change notification (the program does this
// for its core at start).
void install_auto_rebalance(Core& core);

}  // namespace mintor
