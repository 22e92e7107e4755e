#pragma once
// The installed program's first start in a user folder of its own: there is no mintor.ini and
// no default ledger yet, so the program makes a new, empty default ledger (data/mintor.fdb) by
// the embedded engine, and a mintor.ini that lists it. When it cannot be made, one message says
// what to do.

#include <QString>

#include "core/db/core.h"

namespace mintor {

// True when the program folder holds neither mintor.ini nor a default ledger in data/.
bool first_start_needed(const Core& core);

// Creates program folder + "data/mintor.fdb" with the script in schema_folder (through the
// program ini's server, after asking for the credentials it lacks, when one is named), names it
// "My ledger" and writes mintor.ini. False when a prompt was cancelled (nothing said) or the
// ledger could not be made (said, and the program stops).
bool create_default_ledger(Core& core, const QString& schema_folder);

}  // namespace mintor
