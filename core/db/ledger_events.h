#pragma once
// What the windows hear of the ledger: one notification, ledger_changed, sent once for each
// completed operation that committed, after its commit, when control is back in the event loop
// (so that nothing refreshes half-way through an operation), and ledger_closed when the open
// ledger is given up. Every window that shows figures refreshes on ledger_changed.
//
// Before ledger_changed goes out, the settling step (settle, installed by the program: the
// automatic rebalance) runs once for the operation; what it commits is part of the same
// notification. Commits made while the notification is being delivered (a window's refresh)
// start no new one.

#include <QMetaObject>
#include <QObject>
#include <functional>

namespace mintor {

class LedgerEvents : public QObject {
    Q_OBJECT
public:
    explicit LedgerEvents(QObject* parent = nullptr);
    ~LedgerEvents() override;

    // An operation committed its changes (commit_work).
    void committed();
    // The operation set RebalNeeded (set_rebalance_needed); the settling step reads this.
    void rebalance_flagged() { rebal_flagged_ = true; }
    bool rebalance_was_flagged() const { return rebal_flagged_; }
    // Drops what is waiting: the ledger was just opened (its own commits change nothing a
    // window shows) or closed.
    void forget_pending();
    // Whether a notification is waiting for the event loop.
    bool pending() const { return pending_; }
    // Whether the notification is being delivered now.
    bool delivering() const { return delivering_; }
    // Sends the waiting notification at once (the event loop does this by itself).
    void deliver();
    // Tells the windows that the ledger was given up (close_database).
    void closed();

    // Runs before ledger_changed, once per notification.
    std::function<void()> settle;

signals:
    void ledger_changed();
    void ledger_closed();

private:
    void watch_event_loop();
    bool pending_ = false;
    bool delivering_ = false;
    bool rebal_flagged_ = false;
    QMetaObject::Connection idle_;
};

}  // namespace mintor
