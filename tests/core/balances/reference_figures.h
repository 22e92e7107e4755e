#pragma once
// The rebalance's figures computed the plain way, one statement per fragment kind, each
// reading the postings on its own: the reference that the program's one-pass statements must
// match row by row. Used only by the tests.

#include "core/db/core.h"

namespace testing_support {

// Rebuilds movtf, movtg and movte for core.run's period, base currency and washing, and the
// default pot of core.settings. Throws mintor::DbError.
void reference_period_figures(mintor::Core& core);

}  // namespace testing_support
