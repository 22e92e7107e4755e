/*
 * Keeps core.run and the status panel in step. The period is stored both as dates and as ints.
 * Raising the rebalance flag also tells the ledger events and repaints the panel. Status text
 * repaints the panel and processes pending events, so it shows during long work.
 */
#include "core/db/runstate.h"

#include "core/db/ledger_events.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

void set_period(Core& core, Date from, Date to) {
    core.run.from = from;
    core.run.to = to;
    core.run.from_int = date_to_int(from);
    core.run.to_int = date_to_int(to);
}

void set_rebalance_needed(Core& core, bool flag) {
    // While a rebalance is in progress, a request to raise the flag is dropped. Clearing the flag
    // is always allowed.
    if (flag && core.run.rebal_in_progress) return;
    // Only raising the flag informs the events object, whose flag the settling step reads;
    // clearing it does not.
    if (flag) core.events().rebalance_flagged();
    core.run.rebal_needed = flag;
    show_rebal_state(core);
}

void set_reset_paths(Core& core) {
    core.settings.reset_paths = true;
    set_rebalance_needed(core, true);
}

void show_rebal_state(Core& core) {
    core.view.from_lbl = with_today_mark(core.run.from);
    core.view.to_lbl = with_today_mark(core.run.to);
    // Each repaint resets the day that day_changed compares today against.
    core.run.remembered_day = today();
    if (core.run.rebal_needed) {
        core.view.panel3_caption = QStringLiteral(" Rebalance needed");
        core.view.panel3_colour = kColourYellow;
    } else {
        core.view.panel3_caption.clear();
        core.view.panel3_colour = kColourSilver;
    }
    core.view_changed();
}

bool day_changed(const Core& core) { return !(today() == core.run.remembered_day); }

void calc_dormant_date(Core& core) {
    // The cutoff is today minus dormant_after days, stored in int form.
    core.run.dormant_date = date_to_int(days_before(today(), core.settings.dormant_after));
}

namespace {
void paint_status(Core& core, const QString& shown) {
    if (shown.isEmpty()) {
        core.view.panel3_caption = QStringLiteral(" ");
        core.view.panel3_colour = kColourSilver;
    } else {
        // Text is padded with one space on each side and shown on pale cyan. Empty text shows a
        // single space on silver.
        core.view.panel3_caption = QStringLiteral(" ") + shown + QStringLiteral(" ");
        core.view.panel3_colour = kColourPaleCyan;
    }
    core.view_changed();
    // process_events lets the panel repaint at once, even in the middle of an operation.
    process_events();
}
}  // namespace

void show_status(Core& core, const QString& text) {
    core.run.last_status = text;
    paint_status(core, text);
}

void show_status_more(Core& core, const QString& text) {
    // Appends to the last show_status text without storing the result, so repeated calls do not
    // pile up.
    paint_status(core, core.run.last_status + QStringLiteral(" ") + text);
}

}  // namespace mintor
