/*
 * Reads the account note buffer and sets the write-note buffer, marking it changed so the next
 * write stores it.
 */
#include "core/store/notes.h"

namespace mintor {

const QString& read_note(const Core& core) { return core.store.read_note; }

void set_write_note(Core& core, const QString& note) {
    core.store.write_note = note;
    core.store.note_changed = true;
}

}  // namespace mintor
