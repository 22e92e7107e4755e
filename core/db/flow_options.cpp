// The everyday flow's settings (see flow_options.h).
#include "core/db/flow_options.h"

namespace mintor {

namespace {
bool details_after_add_on = true;
bool dialogs_at_pointer_on = false;
}  // namespace

bool details_after_add() { return details_after_add_on; }
void set_details_after_add(bool on) { details_after_add_on = on; }

bool dialogs_at_pointer() { return dialogs_at_pointer_on; }
void set_dialogs_at_pointer(bool on) { dialogs_at_pointer_on = on; }

}  // namespace mintor
