#pragma once
// The actions on one transaction, defined once for every window that offers them: the
// postings list, the search results (and the journal) and the transaction details window.
// Each action is the core's operation with its enabled rule and its questions as the window's
// own description gives them (where the windows differ, the difference is the window kind's),
// committed when it changed something; the window then hears what changed and refreshes.
//
// A TxnMenu holds a window's actions. The window names and captions each one (the names its
// tests and the keyboard know), builds its menus from them (or the one shared transaction menu,
// add_txn_menu), says which transaction they work on (target) and what follows a change
// (changed). The same TxnMenu runs the window's buttons (run).

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "qwellib/dates.h"

class QAction;
class QMenu;
class QWidget;

namespace mintor {
class Core;
struct TTxn;
struct Tacc;
}  // namespace mintor

namespace mintor::forms {

enum class TxnAction {
    View,              // the transaction details (or the form where they are not there)
    QuickAmount,       // the quick edits
    QuickDescription,
    QuickReference,
    QuickPostingDate,  // the posting's own date (the postings list)
    EditFull,          // the transaction form on it
    NewFrom,           // a new transaction copied from it
    Cancel,            // cancel or uncancel, by the transaction's state
    Delete,
    ViewBatch,
    AddToBatch,
    RemoveFromBatch,
    Journal,           // the journal around its date
};

// Whose rules: each window's description gives its enabled rules and questions.
enum class TxnWindow { Postings, SearchResults, Details };

// The transaction the actions work on now.
struct TxnTarget {
    int id = 0;  // 0: none (no row, the brought-forward line, a repeater master)
    QChar type = QLatin1Char(' ');
    bool cancelled = false;
    int batchnum = 0;
    QString narrative, ref;
    qwel::Date date;  // where the journal opens
    // the postings list: the posting's account and whether its date may be edited
    int objid = 0;
    bool posting_date_editable = false;
    // the details window: the record shown (a repeater master has id 0)
    const TTxn* record = nullptr;
};

// What an action did, for the window to follow.
struct TxnChange {
    TxnAction action;
    int txnid = 0;       // the transaction to stand on: the one acted on, the new one; 0 when gone
    bool saved = false;  // the form saved (EditFull), or the operation changed the ledger
};

class TxnMenu : public QObject {
    Q_OBJECT
public:
    TxnMenu(TxnWindow kind, QWidget* owner);

    // Adds the action, named and captioned, to the menu (or the window's menu bar).
    QAction* add(QWidget* menu, TxnAction a, const char* name, const QString& caption);
    // The action (null when the window does not offer it).
    QAction* action(TxnAction a) const;
    // Enables and captions the actions for the target (the menus do this as they open).
    void update();
    bool enabled(TxnAction a) const;
    // Runs an action on the target, when it is enabled.
    void run(TxnAction a);

    std::function<Core*()> core;
    std::function<TxnTarget()> target;
    std::function<void(const TxnChange&)> changed;

private:
    bool perform(Core& c, TxnAction a, const TxnTarget& t, TxnChange& out);
    TxnWindow kind_;
    std::map<TxnAction, QAction*> actions_;
};

// The one shared transaction menu of the lists: into menu, in this order, each action the
// window names (names without an entry are left out): view, the quick edits (in a submenu,
// quick_menu names it), full edit, new from, cancel, delete, then the batch items, then the
// journal. Returns the quick-edit submenu (null when none).
struct TxnMenuItem {
    TxnAction action;
    const char* name;
    QString caption;
};
QMenu* add_txn_menu(TxnMenu& txn, QMenu* menu, const char* quick_name, const QString& quick_caption,
                    std::initializer_list<TxnMenuItem> items);

// "Assign" of the postings list and the search results: the three-way question "Assign " +
// type name + " " + quoted name + " ..." with "to selection" and "to whole list"; RebalNeeded
// set; the account given (reassign_acc) to each transaction selected (none: "No items selected
// (use CTRL+Click to select)") or listed; committed. True when it changed something.
bool assign_to_txns(Core& core, const Tacc& acc, int type2, const std::vector<int>& selected,
                    const std::function<std::vector<int>()>& whole_list);

// "Sweep balance" of the postings list and the balances view: the sweep of the account's
// balance at the date through the running program's input and reconciliation forms; the
// sweep's result (below 0 when nothing was done).
int sweep_balance(Core& core, int accid, qint64 balance, qwel::Date date);

}  // namespace mintor::forms
