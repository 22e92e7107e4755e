/*
 * Writes an account's details as one undoable unit: the group's back-dated open date when needed,
 * the changed note, then the account itself. Any refusal inside the unit is thrown as Refused, so
 * run_undoable's work is undone and the call returns false.
 */
#include "core/accounts/details_write.h"

#include "core/db/runstate.h"
#include "core/db/undo.h"
#include "core/store/accounts.h"
#include "core/store/notes.h"

namespace mintor {

namespace {
// A refusal of the record store inside the unit: thrown so that the unit is undone.
struct Refused {};
}  // namespace

bool write_details(Core& core, Tacc& work, const Placement& placement, const NoteEdit& note) {
    // The store writes into a copy, and work takes it only after the whole unit has run.
    Tacc saved = work;
    bool ran = false;
    try {
        ran = run_undoable(core, [&] {
            if (placement.backdate.grpid > 0) {
                Tacc group;
                if (!read_acc_or_report(core, placement.backdate.grpid, group)) throw Refused{};
                group.opendate = placement.backdate.opendate;
                if (!save_acc(core, group)) throw Refused{};
            }
            if (note.changed) set_write_note(core, note.text);
            if (!save_acc(core, saved)) throw Refused{};
        });
    } catch (const Refused&) {
        ran = false;
    }
    // The pending-note flag is cleared on success and failure alike.
    core.store.note_changed = false;
    if (!ran) return false;
    work = saved;
    // Group paths are reset only after a successful write that moved the account to another group.
    if (placement.regrouped) set_reset_paths(core);
    return true;
}

}  // namespace mintor
