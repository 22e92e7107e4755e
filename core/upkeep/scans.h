#pragma once
// The five scans of the healthcheck, in the order the run takes them, and the frame they
// share: the count logged first, the "Record count error" when the rows read differ from it,
// the closing line and the scan's totals.

#include <QString>

#include "core/upkeep/healthcheck.h"

namespace mintor {

void scan_accs(Core& core, HealthRun& run);
void scan_txn(Core& core, HealthRun& run);
void scan_pstgs(Core& core, HealthRun& run);
void scan_rptrs(Core& core, HealthRun& run);
void scan_cptyctgy(Core& core, HealthRun& run);
// The statement import's tables (import_tables.h), only when they exist.
void scan_import(Core& core, HealthRun& run);
// The rebalance's kept brought-forward sums (kept_tables.h), only when their tables exist.
void scan_kept(Core& core, HealthRun& run);

// name + " : " + count + " record(s)".
void begin_scan(HealthRun& run, const QString& name, qint64 count);
// The count check (to_go = the count less the rows read; with show_counts the messages
// "more than expected" / "fewer than expected" too), name + " scan complete", the totals.
void end_scan(HealthRun& run, const QString& name, qint64 to_go, bool show_counts);

// A number of rows ("1,234" is not wanted in a log: plain digits).
inline QString num(qint64 n) { return QString::number(n); }

}  // namespace mintor
