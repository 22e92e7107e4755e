#pragma once
// The monthly analysis table built the plain way, statement by statement: the month totals
// through a left join from every posting, the rolling years by walking the month rows and
// writing twelve miny rows for each (the month key stepped one month at a time), grouped
// into 'Y' rows, and the groups through mthlyf. The reference that build_analysis must match
// row for row. Used only by the tests.

#include <QStringList>

#include "core/db/core.h"

namespace testing_support {

// Rebuilds mthly, miny and mthlyf. Throws mintor::DbError.
void reference_analysis(mintor::Core& core);

// Every mthly row as "accid|mth|mory|mtot|ytot" (nulls as "null"), in a fixed order.
QStringList mthly_rows(mintor::Core& core);

}  // namespace testing_support
