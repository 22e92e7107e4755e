#pragma once
// The unique-name check of new accounts, counterparties, categories, pots and groups: no two
// objects of one type may have the same name, whatever its letter case.

#include <QString>

#include "core/db/core.h"

namespace mintor {

// "select id from account where (type2=<type2>) and (lower(name)=<the lower-case name
// quoted>)"; when an object is found it is read and "<type name> "<its name>"already exists"
// is shown (the type name as written, e.g. "External Account"); true. False when the name is
// free.
bool name_exists(Core& core, int type2, const QString& name);

}  // namespace mintor
