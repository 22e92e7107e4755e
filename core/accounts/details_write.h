#pragma once
// The last step of saving a details dialog: the working copy written as one unit with what
// its checks decided, and the outcome every save reports to its dialog.

#include <QString>

#include "core/accounts/group_placement.h"
#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

enum class SaveOutcome {
    Saved,     // written; the dialog closes with OK and commits
    Refused,   // a check refused (its message was shown): the dialog stays open
    Conflict,  // the row changed or went since the dialog read it: nothing written, the dialog asks
    Existing,  // a new counterparty named like an existing one: that one is taken, nothing written
};

// The note a dialog hands over: written only when changed.
struct NoteEdit {
    QString text;
    bool changed = false;
};

// As one undoable unit: the group back-date noted by place_in_group (the group read again,
// its open date set, stored), then the record (insert when new, else the guarded update) with
// its note when changed; ResetPaths when the parent changed. False after a database error or
// a refusal of the record store; nothing of the unit stays and the note is not left waiting
// for another write.
bool write_details(Core& core, Tacc& work, const Placement& placement, const NoteEdit& note);

}  // namespace mintor
