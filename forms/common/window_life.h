#pragma once
// What every window of the program does at its beginning and end, in one place: its place and
// size restored from FORMS.INI when it is made and saved there when it goes, its registration
// with the main form (closed before a ledger exchange), and, for a window that shows figures,
// a refresh whenever the ledger-change notification (core/db/ledger_events.h) says the ledger
// changed while it is shown. A window holds one, made once its object name and designed size
// are set; the list windows (list_window.h) hold theirs for them.

#include <QMetaObject>
#include <functional>

class QWidget;

namespace mintor {
class Core;
}

namespace mintor::forms {

class WindowLife {
public:
    // closable: registered with the main form (the details dialogs that live only while they
    // are shown are not).
    explicit WindowLife(QWidget* window, bool closable = true);
    ~WindowLife();
    WindowLife(const WindowLife&) = delete;
    WindowLife& operator=(const WindowLife&) = delete;

    // Runs refresh when the core's ledger changes while the window is shown, unless the
    // window read the ledger since (seen).
    void follow_ledger(Core* core, std::function<void()> refresh);
    // The window read the ledger as it is now; whether it has since.
    void seen(const Core* core);
    bool up_to_date(const Core* core) const;

private:
    QWidget* window_;
    bool closable_;
    QMetaObject::Connection following_;
    int seen_commits_ = -1;
};

}  // namespace mintor::forms
