/*
 * Restores a window's geometry when it is made and saves it when it goes (only while the forms INI
 * is open), registers closable windows with the main form, and refreshes a window that follows the
 * ledger when a change arrives that it has not read.
 */
#include "forms/common/window_life.h"

#include <QWidget>

#include "core/db/core.h"
#include "core/db/ledger_events.h"
#include "forms/common/mydbgridb.h"
#include "forms/main/mainhooks.h"

namespace mintor::forms {

WindowLife::WindowLife(QWidget* window, bool closable) : window_(window), closable_(closable) {
    if (forms_ini_open()) restore_form_geometry(window_);
    if (closable_) register_closable_form(window_);
}

WindowLife::~WindowLife() {
    QObject::disconnect(following_);
    if (closable_) unregister_closable_form(window_);
    if (forms_ini_open()) save_form_geometry(window_);
}

void WindowLife::follow_ledger(Core* core, std::function<void()> refresh) {
    // Drops any earlier following, so repeated calls do not stack refreshes; the count is reset so
    // that no commit counts as read.
    QObject::disconnect(following_);
    seen_commits_ = -1;
    if (!core) return;
    following_ = QObject::connect(&core->events(), &LedgerEvents::ledger_changed, window_,
                                  [this, core, refresh = std::move(refresh)] {
                                      // A hidden window is skipped and catches up on a later
                                      // change; equal counts mean it already read this commit.
                                      if (!window_->isVisible() || core->commit_count == seen_commits_) return;
                                      refresh();
                                      seen(core);
                                  });
}

void WindowLife::seen(const Core* core) { seen_commits_ = core ? core->commit_count : -1; }

bool WindowLife::up_to_date(const Core* core) const { return core && core->commit_count == seen_commits_; }

}  // namespace mintor::forms
