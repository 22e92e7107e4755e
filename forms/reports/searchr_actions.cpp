// TFSearchR's actions on a result: viewing and editing it, its quick edits, cancelling,
// deleting, its batch, re-assigning an account of the selection or the whole list, and the
// journal's moves. Each change is the core's maintenance operation, then a commit and the list
// again (after_change).
#include <QAction>
#include <QMenu>
#include <QTableView>

#include "core/db/not_found.h"
#include "core/db/runstate.h"
#include "core/maintenance/batches.h"
#include "core/maintenance/reassign.h"
#include "core/maintenance/txn_cancel.h"
#include "core/maintenance/txn_delete.h"
#include "core/maintenance/txn_edit.h"
#include "core/reports/journal.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/common/acc_chooser.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/search_model.h"
#include "forms/reports/searchr.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

void TFSearchR::prepare_popup() {
    const SearchRow* r = current();
    for (QAction* a : PopupMenu1->actions()) a->setEnabled(r != nullptr);
    EditQuick1->menuAction()->setEnabled(r != nullptr);
    CancelTxn1->setText(cancel_txn_caption(r && r->cancelled));
    const bool batched = r && r->batchnum != 0;
    ViewBatch1->setEnabled(batched);
    RemoveFromBatch1->setEnabled(batched);
}

void TFSearchR::open_popup(const QPoint& pos, bool from_keyboard) {
    const QModelIndex ix = from_keyboard ? DBGrid1->currentIndex() : DBGrid1->indexAt(pos);
    if (!from_keyboard && ix.isValid() && !DBGrid1->selectionModel()->isRowSelected(ix.row(), QModelIndex()))
        set_current_row(ix.row());
    prepare_popup();
    QPoint at = pos;
    if (from_keyboard && ix.isValid()) at = DBGrid1->visualRect(ix).bottomLeft();
    PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
}

void TFSearchR::view_txn() {
    const SearchRow* r = current();
    if (!r) return;
    MainHooks& h = main_hooks();
    if (h.show_txn_details)
        h.show_txn_details(r->id);
    else
        not_supported(QStringLiteral("View transaction"));
}

void TFSearchR::edit_full() {
    const SearchRow* r = current();
    if (!r) return;
    MainHooks& h = main_hooks();
    if (!h.edit_txn) {
        not_supported(QStringLiteral("Edit transaction"));
        return;
    }
    const int id = r->id, row = current_row();
    h.edit_txn(id);
    after_change(id, row);
}

void TFSearchR::edit_amount() {
    const SearchRow* r = current();
    Core* c = core();
    if (!r || !c) return;
    const int id = r->id, row = current_row();
    if (edit_txn_amt(*c, id)) after_change(id, row);
}

void TFSearchR::edit_text(QChar which) {
    const SearchRow* r = current();
    Core* c = core();
    if (!r || !c) return;
    const int id = r->id, row = current_row();
    if (edit_txn_text(*c, id, which == QLatin1Char('R') ? r->ref : r->narrative, which)) after_change(id, row);
}

void TFSearchR::cancel_txn() {
    const SearchRow* r = current();
    Core* c = core();
    if (!r || !c) return;
    const int id = r->id, row = current_row();
    const bool cancelled = r->cancelled;
    if (!ask_yes(cancel_txn_caption(cancelled) + QStringLiteral("?"))) return;
    if (mintor::cancel_txn(*c, id, !cancelled)) after_change(id, row);
}

void TFSearchR::delete_txn() {
    const SearchRow* r = current();
    Core* c = core();
    if (!r || !c) return;
    const int id = r->id, row = current_row();
    // the row to come back to: the next one, or the previous one at the end
    const int back_row = row + 1 < model_->rowCount() ? row + 1 : row - 1;
    const SearchRow* back = model_->row_at(back_row);
    const int back_id = back ? back->id : 0;
    if (safe_del_txnid(*c, id)) after_change(back_id, back_row > row ? row : back_row);
}

void TFSearchR::view_batch() {
    const SearchRow* r = current();
    Core* c = core();
    if (!r || !c || r->batchnum == 0) return;
    search_batch(*c, r->batchnum);
}

void TFSearchR::remove_from_batch() {
    const SearchRow* r = current();
    Core* c = core();
    if (!r || !c || r->batchnum == 0) return;
    const int id = r->id, row = current_row();
    if (!ask_ok(QStringLiteral("Un-batch transaction ") + QString::number(id))) return;
    if (mintor::remove_from_batch(*c, id)) after_change(id, row);
}

void TFSearchR::add_to_batch() {
    const SearchRow* r = current();
    Core* c = core();
    if (!r || !c) return;
    const int id = r->id, row = current_row();
    if (mintor::add_to_batch(*c, id)) after_change(id, row);
}

void TFSearchR::assign(int type2) {
    Core* c = core();
    if (!c || model_->rowCount() == 0) return;
    // the account pickers' window when there is one, else a plain chooser of the open accounts
    MainHooks& h = main_hooks();
    int accid = 0;
    const bool picked =
        h.pick_account ? h.pick_account(type2, accid)
                       : choose_account(*c, type2 == kTypeCategory ? QStringLiteral("Assign Category") : QStringLiteral("Assign Counterparty"),
                                        type2 == kTypeCategory ? std::vector<int>{kTypeCategory, kTypePot}
                                                               : std::vector<int>{kTypeCounterparty},
                                        accid);
    if (!picked || accid <= 0) return;
    Tacc a;
    if (!read_acc(*c, accid, a)) {
        report_not_found(QStringLiteral("Account"), accid);
        return;
    }
    const int choice = ask_choice(QStringLiteral("Assign ") + acc_type_name(a.type2, true) + QStringLiteral(" ") +
                                      dquote(a.name) + QStringLiteral(" ..."),
                                  QStringLiteral("to selection"), QStringLiteral("to whole list"));
    if (choice == 0) return;
    std::vector<int> txns;
    if (choice == 1) {
        txns = selected_txns();
        if (txns.empty()) {
            show_msg(QStringLiteral("No items selected (use CTRL+Click to select)"));
            return;
        }
    } else {
        for (const SearchRow& r : model_->rows()) txns.push_back(r.id);
    }
    const SearchRow* cur = current();
    const int keep = cur ? cur->id : 0, row = current_row();
    set_rebalance_needed(*c, true);
    {
        BusyCursor busy;
        for (int t : txns) reassign_acc(*c, t, accid, type2);
    }
    after_change(keep, row);
}

void TFSearchR::jump_to_date() {
    Core* c = core();
    if (!c || !journal_mode()) return;
    const SearchRow* r = current();
    Date d = r ? int_to_date(r->txndate) : c->run.journal_date;
    if (!ask_date(QStringLiteral("Jump to date"), d)) return;
    if (!in_journal_block(*c, d))
        search_journal_at(*c, d, 0);
    else
        set_current_row(journal_position(model_->rows(), d));
}

void TFSearchR::next_block(bool forward) {
    Core* c = core();
    if (!c || !journal_mode()) return;
    search_journal_at(*c, next_block_date(*c, forward), 0);
}

}  // namespace mintor::forms
