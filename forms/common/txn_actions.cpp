/*
 * Builds and runs the transaction context menu shared by the postings list, the search results and
 * the details window. add_txn_menu adds the requested items in one fixed order, puts the quick
 * edits into a submenu, and ties each menu's aboutToShow to TxnMenu::update, which enables and
 * captions the actions from the current target. A triggered action goes to run, which asks the
 * core and target callbacks again and re-checks enabled. It then carries the action out through
 * core maintenance calls or the main hooks, commits undoably and reports through changed. Besides
 * the menu, assign_to_txns reassigns an account across many transactions and sweep_balance sweeps
 * an account's balance.
 */
#include "forms/common/txn_actions.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "core/db/runstate.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/maintenance/batches.h"
#include "core/maintenance/reassign.h"
#include "core/maintenance/txn_cancel.h"
#include "core/maintenance/txn_delete.h"
#include "core/maintenance/txn_edit.h"
#include "core/posting/sweep.h"
#include "core/repeaters/repeater_delete.h"
#include "core/store/acctypes.h"
#include "core/store/postings.h"
#include "core/store/records.h"
#include "forms/common/named_action.h"
#include "forms/common/run_hook.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

namespace {

// The transactions most actions of the postings list act on: transfers, FX gain/loss,
// payments and receipts.
bool takes_part(QChar t) {
    return t == QLatin1Char('C') || t == QLatin1Char('F') || t == QLatin1Char('P') || t == QLatin1Char('R');
}

bool quick_edit(TxnAction a) {
    return a == TxnAction::QuickAmount || a == TxnAction::QuickDescription || a == TxnAction::QuickReference ||
           a == TxnAction::QuickPostingDate;
}

}  // namespace

TxnMenu::TxnMenu(TxnWindow kind, QWidget* owner) : QObject(owner), kind_(kind) {}

QAction* TxnMenu::add(QWidget* menu, TxnAction a, const char* name, const QString& caption) {
    QAction* act = named_action(menu, name, caption);
    actions_[a] = act;
    connect(act, &QAction::triggered, this, [this, a] { run(a); });
    return act;
}

QAction* TxnMenu::action(TxnAction a) const {
    const auto it = actions_.find(a);
    return it == actions_.end() ? nullptr : it->second;
}

bool TxnMenu::enabled(TxnAction a) const {
    // Without a target callback the target is an empty TxnTarget; row means a positive transaction
    // id.
    const TxnTarget t = target ? target() : TxnTarget{};
    const bool row = t.id > 0;
    switch (kind_) {
    case TxnWindow::Postings: {
        // In the postings list, quick edits, Cancel and AddToBatch need a row whose type takes
        // part, and the posting date also needs posting_date_editable. Batch items need a positive
        // batch number.
        const bool part = row && takes_part(t.type);
        if (quick_edit(a) || a == TxnAction::Cancel || a == TxnAction::AddToBatch) {
            if (a == TxnAction::QuickPostingDate) return part && t.posting_date_editable && t.type != QLatin1Char('Z');
            return part;
        }
        if (a == TxnAction::ViewBatch || a == TxnAction::RemoveFromBatch) return row && t.batchnum > 0;
        return row;
    }
    case TxnWindow::SearchResults:
        // The search results accept any non-zero batch number, while the postings list accepts
        // only a positive one.
        if (a == TxnAction::ViewBatch || a == TxnAction::RemoveFromBatch) return row && t.batchnum != 0;
        return row;
    case TxnWindow::Details:
        // The details window offers New, Delete and Journal even without a row, since its target
        // may be a repeater master (id 0), which perform handles.
        if (a == TxnAction::NewFrom || a == TxnAction::Delete || a == TxnAction::Journal) return true;
        if (a == TxnAction::ViewBatch) return t.batchnum > 0;
        if (a == TxnAction::AddToBatch) return row && t.batchnum == 0;
        if (a == TxnAction::RemoveFromBatch) return row && t.batchnum != 0;
        return row;
    }
    return false;
}

void TxnMenu::update() {
    const TxnTarget t = target ? target() : TxnTarget{};
    // Every added action is enabled from the same target, and Cancel is recaptioned from its
    // cancelled state.
    for (auto& [a, act] : actions_) act->setEnabled(enabled(a));
    if (QAction* c = action(TxnAction::Cancel)) c->setText(cancel_txn_caption(t.cancelled));
    if (kind_ != TxnWindow::Postings) return;
    // the postings list names the batch and the day in its items
    if (QAction* b = action(TxnAction::ViewBatch))
        b->setText(QStringLiteral("View batch") + (t.id > 0 && t.batchnum > 0 ? QStringLiteral(" #") + QString::number(t.batchnum)
                                                                              : QString()));
    // With batch 12 the batch item reads "View batch #12"; with no row both captions drop their
    // number and date.
    if (QAction* j = action(TxnAction::Journal))
        j->setText(QStringLiteral("View Transaction Journal around ") + (t.id > 0 ? format_date(t.date) : QString()));
}

void TxnMenu::run(TxnAction a) {
    Core* c = core ? core() : nullptr;
    const TxnTarget t = target ? target() : TxnTarget{};
    // enabled is checked again with the target as it is at trigger time, and nothing runs without
    // a core.
    if (!c || !enabled(a)) return;
    TxnChange change{a, t.id, false};
    if (!perform(*c, a, t, change)) return;
    // changed is called only when perform returns true; saved starts false and txnid starts as the
    // target's id.
    if (changed) changed(change);
}

bool TxnMenu::perform(Core& c, TxnAction a, const TxnTarget& t, TxnChange& out) {
    MainHooks& h = main_hooks();
    // Commits undoably only when the step succeeded; saved is set only when the commit returned
    // true, and a false return keeps changed from being called.
    const auto committed = [&c, &out](bool done) {
        if (!done || !run_undoable(c, [&c] { commit_work(c); })) return false;
        out.saved = true;
        return true;
    };
    switch (a) {
    case TxnAction::View:
        call_hook(h.show_txn_details ? h.show_txn_details : h.view_txn, QStringLiteral("View transaction"), t.id);
        return false;
    case TxnAction::QuickAmount:
        // A cancelled amount edit stops before any commit; the reconcile question comes before the
        // commit.
        if (!edit_txn_amt(c, t.id)) return false;
        // the postings list offers to reconcile the posting with its new amount
        if (kind_ == TxnWindow::Postings && ask_yes(QStringLiteral("Also reconcile posting?")))
            call_hook(h.reconcile_pstg, QStringLiteral("Reconcile posting"), t.id, t.objid, true);
        return committed(true);
    case TxnAction::QuickDescription:
        return committed(edit_txn_text(c, t.id, t.narrative, QLatin1Char('D')));
    case TxnAction::QuickReference:
        return committed(edit_txn_text(c, t.id, t.ref, QLatin1Char('R')));
    case TxnAction::QuickPostingDate: {
        TPstg p;
        // A failed posting read stops before the date edit and the commit.
        return read_pstg_or_report(c, t.id, t.objid, p) && committed(edit_pstgdate(c, p));
    }
    case TxnAction::EditFull:
        // the form commits what it saves; the search results commit after it all the same
        if (!h.edit_txn) {
            not_supported(QStringLiteral("Edit transaction"));
            return false;
        }
        // Returns true even when nothing was saved, so changed is called with saved taken from the
        // hook's answer.
        out.saved = h.edit_txn(t.id);
        if (kind_ == TxnWindow::SearchResults) run_undoable(c, [&c] { commit_work(c); });
        return true;
    case TxnAction::NewFrom: {
        int new_id = 0;
        bool saved = false;
        // A real transaction id, or no record, copies through copy_txn; id 0 with a record copies
        // the record itself. The new id goes to the hooks' last_txn_id and to the change.
        if (t.id != 0 || !t.record) {
            if (!h.copy_txn) {
                not_supported(QStringLiteral("New transaction"));
                return false;
            }
            saved = h.copy_txn(t.id, new_id);
        } else {  // a repeater master: a copy of the record shown
            if (!h.enter_new_txn) {
                not_supported(QStringLiteral("New transaction"));
                return false;
            }
            TTxn copy = *t.record;
            saved = h.enter_new_txn(copy, new_id);
        }
        if (!saved) return false;
        h.last_txn_id = new_id;
        out.txnid = new_id;
        return committed(true);
    }
    case TxnAction::Cancel:
        // the lists ask first; the details window, where the transaction is in view, does not
        if (kind_ != TxnWindow::Details && !ask_yes(cancel_txn_caption(t.cancelled) + QStringLiteral("?"))) return false;
        return committed(cancel_txn(c, t.id, !t.cancelled));
    case TxnAction::Delete: {
        const bool master = t.id == 0 && t.record;
        if (!committed(master ? delete_rptr(c, t.record->masterid) : safe_del_txnid(c, t.id))) return false;
        // txnid 0 tells the listener that the transaction or master is gone.
        out.txnid = 0;
        return true;
    }
    case TxnAction::ViewBatch:
        // Hook-only actions change nothing, so they return false and changed is not called.
        call_hook(h.view_batch, QStringLiteral("View batch"), t.batchnum);
        return false;
    case TxnAction::AddToBatch:
        return committed(add_to_batch(c, t.id));
    case TxnAction::RemoveFromBatch:
        if (kind_ == TxnWindow::SearchResults && !ask_ok(QStringLiteral("Un-batch transaction ") + QString::number(t.id)))
            return false;
        return committed(remove_from_batch(c, t.id));
    case TxnAction::Journal:
        call_hook(h.journal_at, QStringLiteral("Journal"), t.date, t.id);
        return false;
    }
    return false;
}

QMenu* add_txn_menu(TxnMenu& txn, QMenu* menu, const char* quick_name, const QString& quick_caption,
                    std::initializer_list<TxnMenuItem> items) {
    // Items appear in this order whatever order they are passed in; every TxnMenuItem for an
    // action is added, so a duplicate appears twice.
    static const TxnAction order[] = {TxnAction::View,           TxnAction::QuickAmount,  TxnAction::QuickDescription,
                                      TxnAction::QuickReference, TxnAction::QuickPostingDate, TxnAction::EditFull,
                                      TxnAction::NewFrom,        TxnAction::Cancel,       TxnAction::Delete,
                                      TxnAction::ViewBatch,      TxnAction::AddToBatch,   TxnAction::RemoveFromBatch,
                                      TxnAction::Journal};
    QMenu* quick = nullptr;
    for (TxnAction a : order) {
        for (const TxnMenuItem& i : items) {
            if (i.action != a) continue;
            // Separators go before View batch and Cancel, and before Journal only when View batch
            // is absent; View batch, earlier in the order, would already have added one.
            if (a == TxnAction::ViewBatch || (a == TxnAction::Journal && !txn.action(TxnAction::ViewBatch)) ||
                (a == TxnAction::Cancel))
                menu->addSeparator();
            QWidget* into = menu;
            if (quick_edit(a)) {
                // The quick submenu is made at the first quick edit, so a menu without quick edits
                // gets none and the function returns null.
                if (!quick) {
                    quick = menu->addMenu(quick_caption);
                    quick->setObjectName(QString::fromLatin1(quick_name));
                }
                into = quick;
            }
            txn.add(into, a, i.name, i.caption);
        }
    }
    for (QMenu* m : {menu, quick})
        if (m) QObject::connect(m, &QMenu::aboutToShow, &txn, &TxnMenu::update);
    return quick;
}

bool assign_to_txns(Core& core, const Tacc& acc, int type2, const std::vector<int>& selected,
                    const std::function<std::vector<int>()>& whole_list) {
    const int choice = ask_choice(QStringLiteral("Assign ") + acc_type_name(acc.type2, true) + QStringLiteral(" ") +
                                      dquote(acc.name) + QStringLiteral(" ..."),
                                  QStringLiteral("to selection"), QStringLiteral("to whole list"));
    // A choice of 0 stops; 2 takes whole_list() under a busy cursor; any other choice uses
    // selected, which must not be empty. An empty whole list still goes on.
    if (choice == 0) return false;
    std::vector<int> txns = selected;
    if (choice == 2) {
        BusyCursor busy;
        txns = whole_list();
    } else if (txns.empty()) {
        show_msg(QStringLiteral("No items selected (use CTRL+Click to select)"));
        return false;
    }
    // The rebalance flag is set before any reassignment; the result is whether the undoable commit
    // succeeded.
    set_rebalance_needed(core, true);
    {
        BusyCursor busy;
        for (int t : txns) reassign_acc(core, t, acc.id, type2);
    }
    return run_undoable(core, [&core] { commit_work(core); });
}

int sweep_balance(Core& core, int accid, qint64 balance, Date date) {
    MainHooks& h = main_hooks();
    SweepCalls calls;
    calls.enter_new_txn = h.sweep_input;
    // The reconcile step is passed only when the hook exists, and it gives 0 as the hook's third
    // argument; new transactions come from sweep_input.
    if (h.reconcile_balance)
        calls.reconcile = [&h](Core&, int acc, Date d) { return h.reconcile_balance(acc, d, 0); };
    SweepSlots sel;
    return sweep_account(core, accid, balance, date, sel, calls);
}

}  // namespace mintor::forms
