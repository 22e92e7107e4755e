#pragma once
// Whether an account row was changed (or deleted) since a details dialog read it: the
// dialog's working copy carries the editts it read, and every write stamps a new one. The
// dialog asks before anything is written, so a stale copy never overwrites a newer row and
// the user keeps the edits until deciding what to do with them.

#include <QString>

#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

enum class EditConflict {
    None,     // the row is as the working copy read it
    Changed,  // written since (its editts differs)
    Gone,     // deleted since
};

// For a stored account (id > 0); a new record (id 0) has no conflict.
EditConflict acc_edit_conflict(Core& core, const Tacc& work);

// The words the dialog shows: "<type name> "<name>" was changed elsewhere after this window
// read it - your changes are not saved yet" (or "... was deleted elsewhere ...").
QString edit_conflict_text(const Tacc& work, EditConflict conflict);

}  // namespace mintor
