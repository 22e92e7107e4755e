/*
 * Installs the settle step of the core's ledger-change notification and decides on each call
 * whether to run the rebalance now, going by the settings, the run state, the flag that a
 * rebalance was requested and the open database.
 */
#include "core/balances/auto_rebalance.h"

#include "core/balances/rebalance.h"
#include "core/db/connection.h"
#include "core/db/ledger_events.h"

namespace mintor {

bool auto_rebalance_due(Core& core) {
    const RunState& run = core.run;
    if (!core.settings.auto_rebalance || core.settings.db_frozen) return false;
    if (!run.rebal_needed || run.rebal_in_progress || !core.events().rebalance_was_flagged()) return false;
    // A refused last rebalance, or one slower than the limit, stops automatic runs.
    if (!run.last_rebal_ok || run.last_rebal_ms > kAutoRebalanceLimitMs) return false;
    return database_open(core);
}

void rebalance_after_change(Core& core) {
    if (auto_rebalance_due(core)) rebalance(core);
}

void install_auto_rebalance(Core& core) {
    // The step holds a reference to core, so core must outlive its events.
    core.events().settle = [&core] { rebalance_after_change(core); };
}

}  // namespace mintor
