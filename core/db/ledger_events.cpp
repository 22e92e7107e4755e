#include "core/db/ledger_events.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace mintor {

LedgerEvents::LedgerEvents(QObject* parent) : QObject(parent) {}

LedgerEvents::~LedgerEvents() = default;

void LedgerEvents::committed() {
    if (delivering_) return;  // a window's refresh, or the settling step: part of this notification
    pending_ = true;
    watch_event_loop();
}

void LedgerEvents::watch_event_loop() {
    if (idle_) return;
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread());
    if (!loop) return;  // no event loop (a command-line run): nobody is listening
    // The dispatcher says aboutToBlock only from an event loop's own turn (exec), never from
    // the process_events an operation calls while it works: the operation is over by then.
    idle_ = connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (pending_ && !delivering_) QMetaObject::invokeMethod(this, &LedgerEvents::deliver, Qt::QueuedConnection);
    });
}

void LedgerEvents::deliver() {
    if (!pending_ || delivering_) return;
    pending_ = false;
    // whatever a slot or the settling step does, the next operation starts afresh
    struct Delivering {
        LedgerEvents& e;
        explicit Delivering(LedgerEvents& events) : e(events) { e.delivering_ = true; }
        ~Delivering() {
            e.delivering_ = false;
            e.rebal_flagged_ = false;
        }
    } guard(*this);
    if (settle) settle();
    emit ledger_changed();
}

void LedgerEvents::forget_pending() {
    pending_ = false;
    rebal_flagged_ = false;
}

void LedgerEvents::closed() {
    forget_pending();
    emit ledger_closed();
}

}  // namespace mintor
