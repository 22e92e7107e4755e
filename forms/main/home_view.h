#pragma once
// The home view in the main form: what the user holds today and what falls due in the next
// 14 days, read by read_home_figures (core/balances/home_figures.h).
//
// Left, the external accounts by group: each account's balance in its own currency and its
// value in the base currency, negative figures in red, a subtotal per group and the net worth
// under them. Right, the repeater instances and reminders due, by date. Enter or a double
// click on an account opens its postings in Statement mode standing on today; on a due item it
// opens the transaction (or the repeater, or the reminder list for a free reminder).

#include <QWidget>

#include "core/balances/home_figures.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace mintor {
class Core;
}

namespace mintor::forms {

class THomeView : public QWidget {
    Q_OBJECT
public:
    explicit THomeView(QWidget* parent = nullptr);

    void attach_core(Core* core);
    const HomeFigures& figures() const { return figures_; }

    QLabel* HoldingsLbl;
    QLabel* StaleLbl;    // shown while a rebalance is pending
    QTreeWidget* AccountsTree;
    QLabel* NetWorthLbl;
    QLabel* DueLbl;
    QTreeWidget* DueTree;

    // What a row opens (also Enter and a double click).
    void open_account_row(QTreeWidgetItem* item);
    void open_due_row(QTreeWidgetItem* item);

public slots:
    // Reads the figures again (for today) and shows them; empty while no ledger is open.
    void refresh();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void show_holdings();
    void show_due();
    void clear_figures();
    Core* core_ = nullptr;
    HomeFigures figures_;
};

}  // namespace mintor::forms
