// The postings list's actions that start from a posting: its transaction (view, quick and
// full edits, new, cancel, delete, batches), reconciling, moving it within its day, assigning
// a category or external account, sweeping the balance, the contra account, Back, and the
// new transactions from the account.
#include <QAction>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <set>

#include "core/balances/intraday_move.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/maintenance/batches.h"
#include "core/maintenance/reassign.h"
#include "core/maintenance/txn_cancel.h"
#include "core/maintenance/txn_delete.h"
#include "core/maintenance/txn_edit.h"
#include "core/posting/sweep.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/postings.h"
#include "core/store/txnrows.h"
#include "forms/common/run_hook.h"
#include "forms/common/txn_actions.h"
#include "forms/balances/pstgs.h"
#include "forms/accounts/accs.h"
#include "forms/common/clicklabel.h"
#include "forms/main/mainhooks.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

namespace {

// Shown by reconcile_selection when the grid has no selected rows.
const QString kNoSelection = QStringLiteral("No items selected (use CTRL+Click to select)");

// The postings most entries act on: those of transfers, FX gain/loss, payments and receipts.
bool takes_part(QChar t) {
    // Reconciling a posting, moving it within its day, the contra entry, the posting-date edit
    // check and the selection reconcile all act only on postings whose transaction type passes
    // this test.
    return t == QLatin1Char('C') || t == QLatin1Char('F') || t == QLatin1Char('P') || t == QLatin1Char('R');
}

}  // namespace

// ---- the entries that start from a posting

void TFPstgs::PopupMenu1Popup() {
    const PostingRow* r = current_posting();
    const bool row = r != nullptr && !r->is_bfd();
    const QChar t = r ? r->txntype : QLatin1Char(' ');
    const bool part = row && takes_part(t);
    const bool pr = row && (t == QLatin1Char('P') || t == QLatin1Char('R'));
    const bool z = row && t == QLatin1Char('Z');
    const bool running = list_ && list_->running;
    // Every popup entry is first switched by "is there a real row" (any posting but the
    // brought-forward line); the transaction entries are then re-set by txn_->update() and the
    // posting entries below by their own rules, so this loop must stay first.
    for (QAction* a : PopupMenu1->actions()) a->setEnabled(row);
    txn_->update();
    ViewPosting1->setEnabled(r != nullptr);
    AutoRefresh1->setEnabled(true);
    // Reconcile code 2 shows as checked on both reconcile entries, but reconcile_posting refuses
    // such a posting; code 1 turns the entry into "Unreconcile".
    const bool fixed = r && r->reconcode == 2;
    ReconcilePosting1->setText(r && r->reconcode == 1 ? QStringLiteral("Unreconcile posting")
                                                      : QStringLiteral("Reconcile posting"));
    ReconcilePosting1->setChecked(fixed || (r && r->reconcode == 1));
    ReconcilePosting1->setEnabled(part);
    ReconcileBalance1->setChecked(fixed);
    // Balance reconciling needs Statement mode, a real row that is not itself a 'Z' posting, and a
    // nonzero dprngbal on that row.
    ReconcileBalance1->setEnabled(running && row && !z && r->dprngbal);
    UnreconcileBalance1->setEnabled(z);
    MoveUp1->setEnabled(part);
    MoveDown1->setEnabled(part);
    ContraPostings1->setEnabled(part);
    CategoryPostings1->setEnabled(pr && r->accid4 > 0);
    SearchCptyCtgy1->setEnabled(pr && r->accid4 > 0);
    // The caption carries the running balance only in Statement mode, when rngbal is filled.
    Sweep1->setText(QStringLiteral("Sweep balance  ") + (r && running ? format_amount(r->rngbal) : QString()));
    Sweep1->setEnabled(running && row);
    if (!running) ReconcileBalance1->setEnabled(false);
    // On a counterparty the captions speak of the counterparty and transfers are off; the diary
    // (acc_id 0) offers no new transactions at all.
    const bool cpty = list_ && list_->acc.type2 == kTypeCounterparty;
    const bool has_acc = list_ && list_->acc_id > 0;
    PaymentOut1->setText(cpty ? QStringLiteral("&Payment / Purchase to this Counterparty")
                              : QStringLiteral("&Payment / Purchase out of this Account"));
    ReceiptIn1->setText(cpty ? QStringLiteral("&Receipt / Sale from this Counterparty")
                             : QStringLiteral("&Receipt / Sale into this account"));
    PaymentOut1->setEnabled(has_acc);
    ReceiptIn1->setEnabled(has_acc);
    TransferOut1->setEnabled(has_acc && !cpty);
    TransferIn1->setEnabled(has_acc && !cpty);
}

// Returns a default target when there is no row or it is the brought-forward line.
TxnTarget TFPstgs::txn_target() const {
    TxnTarget t;
    const PostingRow* r = current_posting();
    if (!r || r->is_bfd()) return t;
    t.id = r->txnid;
    t.type = r->txntype;
    t.cancelled = r->cancelled;
    t.batchnum = r->batchnum;
    t.narrative = r->narrative;
    t.ref = r->ref;
    t.date = int_to_date(r->pstgdate);
    t.objid = r->objid;
    // posting_date_editable is worked out only for the posting types above and only when the
    // transaction can be read; otherwise it keeps the target's default.
    TTxn txn;
    if (core_ && takes_part(r->txntype) && read_txn(*core_, r->txnid, txn))
        t.posting_date_editable = pstgdate_edit_allowed(txn, r->objid);
    return t;
}

void TFPstgs::txn_changed(const TxnChange& c) {
    // After a full edit the list reopens out of Statement mode, with totals on, on the edited
    // transaction.
    if (c.action == TxnAction::EditFull) {
        list_->totals_mode = true;
        refresh_postings(false, c.txnid);
        return;
    }
    int at = c.txnid;
    // Row 7 deleted: stand on row 8's transaction, or on row 6's if row 8 is not there; with
    // neither, 0 opens on the first row.
    if (c.action == TxnAction::Delete) {
        // the row after the one deleted, or the one before at the end
        const int row = current_row();
        const PostingRow* nb = Query1->posting(row + 1) ? Query1->posting(row + 1) : Query1->posting(row - 1);
        at = nb ? nb->txnid : 0;
    }
    refresh_postings(false, at);
}

void TFPstgs::after_change(bool running, int txn_id) {
    if (!core_) return;
    // Every change made from this list commits through run_undoable before the list is rebuilt, so
    // the rebuilt rows see the change.
    run_undoable(*core_, [this] { commit_work(*core_); });
    refresh_postings(running, txn_id);
}

void TFPstgs::move_intraday(int step) {
    const int row = current_row();
    const PostingRow* r = current_posting();
    if (!r || !core_ || !takes_part(r->txntype)) return;
    const int txn = r->txnid;
    // The neighbour may not have been read yet; fetch_to reads rows up to it before it is looked
    // at.
    Query1->fetch_to(row + step);
    const PostingRow* nb = Query1->posting(row + step);
    // Only swaps with a neighbour on the same posting date: with step -1 on row 5, nothing moves
    // if row 4 has another date or there is no row 4.
    if (!nb || nb->pstgdate != r->pstgdate) return;
    if (!move_posting_intraday(*core_, list_->acc_id, txn, nb->txnid)) return;
    // Reopens on the moved transaction so the grid follows it to its new place.
    after_change(false, txn);
}

bool TFPstgs::selected_txns(std::vector<int>& txns) {
    txns.clear();
    std::set<int> seen;
    QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
    // Sorting the rows makes the transaction order follow the grid, not the order of clicking.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& i : rows) {
        const PostingRow* r = Query1->posting(i.row());
        // A transaction shown on several rows is taken once; the brought-forward line is skipped.
        if (r && !r->is_bfd() && seen.insert(r->txnid).second) txns.push_back(r->txnid);
    }
    // True whenever rows are selected, even if only the brought-forward line was.
    return !rows.isEmpty();
}

void TFPstgs::assign(int type2) {
    if (!core_ || !list_ || list_->acc_id < 0) return;
    // the account list's picker on this list's ledger, every channel offered
    core_->acclists.channel_direction = QLatin1Char('X');
    const bool picked = select_acc(*core_, type2);
    // The picker leaves its choice in acclists.last_read; a cancelled pick or a zero id stops
    // here.
    const int id = core_->acclists.last_read.id;
    if (!picked || id <= 0) return;
    Tacc a;
    if (!read_acc_or_report(*core_, id, a)) return;
    std::vector<int> txns;
    selected_txns(txns);
    const PostingRow* cur = current_posting();
    const int keep = cur ? cur->txnid : 0;
    // Called only if assign_to_txns asks for the whole list; it then reads every row and collects
    // each transaction once, in grid order.
    const auto whole_list = [this] {
        Query1->fetch_all();
        std::vector<int> all;
        std::set<int> seen;
        for (int i = 0; i < Query1->fetched_rows(); ++i) {
            const PostingRow* r = Query1->posting(i);
            if (r && !r->is_bfd() && seen.insert(r->txnid).second) all.push_back(r->txnid);
        }
        return all;
    };
    if (assign_to_txns(*core_, a, type2, txns, whole_list)) refresh_postings(false, keep);
}

void TFPstgs::sweep_balance() {
    const PostingRow* r = current_posting();
    if (!r || !core_ || !list_ || !list_->running) return;
    // The new transaction's id is found by comparing last_new_txn_id before and after the sweep;
    // if it did not change, the list reopens on the first row.
    const int before = core_->run.last_new_txn_id;
    const int result = forms::sweep_balance(*core_, list_->acc_id, r->rngbal, int_to_date(r->pstgdate));
    if (result < 0) return;
    const int made = core_->run.last_new_txn_id != before ? core_->run.last_new_txn_id : 0;
    after_change(false, made);
}

void TFPstgs::import_statement() {
    if (!core_ || !list_) return;
    MainHooks& h = main_hooks();
    if (!h.import_statement) {
        not_supported(QStringLiteral("Import statement"));
        return;
    }
    Tacc a;
    // The hook gets the account id only when the account shown is external; otherwise it gets 0.
    const int accid = list_->acc_id > 0 && read_acc(*core_, list_->acc_id, a) && a.type2 == kTypeExternal ? a.id : 0;
    h.import_statement(accid);
}

void TFPstgs::reconcile_posting() {
    const PostingRow* r = current_posting();
    if (!r || !core_ || !takes_part(r->txntype) || r->reconcode == 2) return;
    MainHooks& h = main_hooks();
    if (!h.reconcile_pstg) {
        not_supported(QStringLiteral("Reconcile posting"));
        return;
    }
    const int row = current_row();
    // The next row's transaction is taken before reconciling (reading that row first if needed),
    // so the rebuilt list can stand on the next posting and the user can work down the list; at
    // the last row it falls back to this posting.
    const int next = Query1->posting(row + 1) || Query1->fetch_to(row + 1) ? Query1->posting(row + 1)->txnid : 0;
    BusyCursor busy;
    // reconcile_pstg gets true to reconcile and false to unreconcile a posting with code 1.
    if (!h.reconcile_pstg(r->txnid, r->objid, r->reconcode != 1)) return;
    if (AutoRefresh1->isChecked()) {
        after_change(false, next ? next : r->txnid);
    } else {
        // Without auto refresh the rows keep their old state; the label marks a refresh as
        // outstanding and the grid just steps down.
        RfrOsLbl->show();
        go_to_row(row + 1);
    }
}

void TFPstgs::reconcile_balance() {
    const PostingRow* r = current_posting();
    if (!r || !core_ || !list_->running || r->txntype == QLatin1Char('Z') || !r->dprngbal) return;
    MainHooks& h = main_hooks();
    if (!h.reconcile_balance) {
        not_supported(QStringLiteral("Reconcile balance"));
        return;
    }
    // The hook returns the id of the transaction it made; 0 or less means nothing was made.
    const int id = h.reconcile_balance(list_->acc_id, int_to_date(r->pstgdate), r->rngbal);
    if (id <= 0) return;
    // Stays in Statement mode and stands on the new balance line.
    after_change(true, id);
}

void TFPstgs::reconcile_selection() {
    if (!core_ || !list_) return;
    QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        show_msg(kNoSelection);
        return;
    }
    MainHooks& h = main_hooks();
    if (!h.reconcile_pstg) {
        not_supported(QStringLiteral("Reconcile"));
        return;
    }
    qint64 total = 0;
    std::vector<PostingRow> chosen;
    for (const QModelIndex& i : rows)
        if (const PostingRow* r = Query1->posting(i.row())) {
            // The total and the count in the question cover every selected row, including the
            // brought-forward line; with amounts 1000, -250 and 50 the question reads "3 postings
            // selected sum to" the formatted 800.
            total += r->amt;
            chosen.push_back(*r);
        }
    if (!ask_yes(QString::number(rows.size()) + QStringLiteral(" postings selected sum to ") + format_amount(total) +
                 QStringLiteral(" - Reconcile?")))
        return;
    for (const PostingRow& r : chosen)
        if (takes_part(r.txntype) && r.reconcode != 2) h.reconcile_pstg(r.txnid, r.objid, true);
    after_change(false, chosen.front().txnid);
}

void TFPstgs::last_reconciled() {
    // Not offered in Period mode.
    if (!core_ || !list_ || list_->acc_id < 0 || list_->when == PostingsWhen::Period) return;
    BusyCursor busy;
    int txn = 0, date = 0;
    try {
        QStringList l;
        // The list's own filter with only 'Z' postings, newest first, so the single row read is
        // the latest balance reconciliation.
        l << QStringLiteral("select first 1 p.txnid, p.pstgdate from pstg p") << postings_where_lines(list_->query_options())
          << QStringLiteral("AND (p.txntype = 'Z')")
          << QStringLiteral("ORDER BY p.ccy desc, p.objid desc, p.pstgdate desc, p.seq desc, p.txnid desc");
        const QString text = l.join(QLatin1Char('\n'));
        QSqlQuery q(core_->db());
        q.setForwardOnly(true);
        if (!q.prepare(text)) throw_db_error(text, q.lastError());
        bind_postings_params(q, text, postings_query_params(list_->query_options()));
        if (!q.exec()) throw_db_error(text, q.lastError());
        if (q.next()) {
            txn = q.value(0).toInt();
            date = q.value(1).toInt();
        }
    } catch (const DbError& e) {
        show_msg(e.report());
        return;
    }
    MainHooks& h = main_hooks();
    const bool all_channels = list_->chnum == kNoChannelBox || list_->chnum == kAllChannels;
    if (txn > 0) {
        // The first move reads rows up to the transaction; the second lands on its exact row in
        // the model once it has been read.
        const int row = postings_row_of_txn(*list_, txn);
        go_to_row(row);
        if (Query1->row_of_txn(txn) >= 0) go_to_row(Query1->row_of_txn(txn));
        const QString text = format_date_int(date);
        // The account's recorded reconciled date is reset only when all channels are shown and it
        // differs from the date found.
        if (text != list_->acc.reconciled && all_channels && h.set_last_reconciled) {
            h.set_last_reconciled(list_->acc_id, text);
            show_msg(QStringLiteral("Latest \"balance reconciled\" date  reset"));
        }
        return;
    }
    // No 'Z' posting: go to the last row, and clear a recorded date only when the whole history
    // (All) was searched.
    go_to_row(list_->row_count - 1);
    if (list_->when == PostingsWhen::All && !list_->acc.reconciled.isEmpty() && all_channels && h.set_last_reconciled) {
        h.set_last_reconciled(list_->acc_id, QString());
        show_msg(QStringLiteral("Latest \"balance reconciled\" date  cleared"));
    }
}

void TFPstgs::contra_postings(bool category) {
    const PostingRow* r = current_posting();
    if (!r || !core_ || r->is_bfd()) return;
    const int txn = r->txnid;
    if (!category) {
        if (r->contra > 0) open_postings_at(r->contra, txn);
        return;
    }
    if (r->accid4 <= 0) return;
    const int ctgy = r->accid4;
    // A category's postings open in the base currency, switching the shared currency first.
    if (core_->run.bals_ccy != core_->run.base_ccy) {
        show_msg(QStringLiteral("Switching to base currency"));
        core_->run.bals_ccy = core_->run.base_ccy;
    }
    open_postings_at(ctgy, txn);
}

void TFPstgs::search_cpty_ctgy() {
    const PostingRow* r = current_posting();
    if (!r || !core_ || r->is_bfd() || r->accid4 <= 0) return;
    TTxn t;
    if (!read_txn_or_report(*core_, r->txnid, t)) return;
    // Needs both the counterparty and the category on the transaction itself.
    if (t.accid2 <= 0 || t.accid4 <= 0) return;
    call_hook(main_hooks().txn_search_cpty_ctgy, QStringLiteral("Search transactions"), t.accid2, t.accid4);
}

void TFPstgs::back() {
    if (!list_ || !list_->has_back() || !core_) return;
    const PostingsPlace place = list_->back_place();
    // The currency is restored before reopening, since the reopened list is built in
    // core_->run.bals_ccy.
    core_->run.bals_ccy = place.ccy;
    if (place.txn_id > 0) open_postings_at(place.acc_id, place.txn_id);
    else open_postings(place.acc_id);
}

void TFPstgs::new_for_acc(QChar type, bool out) {
    if (!list_ || list_->acc_id <= 0) return;
    MainHooks& h = main_hooks();
    if (!h.new_txn_for_acc) {
        not_supported(QStringLiteral("New transaction"));
        return;
    }
    int id = 0;
    // The hook fills id with the new transaction, and the list reopens standing on it.
    if (h.new_txn_for_acc(type, out, list_->acc_id, id)) after_change(false, id);
}

void TFPstgs::currency_click() {
    if (!list_ || !core_) return;
    if (list_->acc.type2 != kTypeCounterparty) {
        show_msg(QStringLiteral("Cannot view other currencies for this account type (only for Counterparties)"));
        return;
    }
    MainHooks& h = main_hooks();
    if (!h.pick_currency) {
        not_supported(QStringLiteral("Currency"));
        return;
    }
    QString ccy = core_->run.bals_ccy;
    // pick_currency edits ccy in place; false leaves the currency as it was.
    if (!h.pick_currency(ccy)) return;
    core_->run.bals_ccy = ccy;
    // Reopens out of Statement mode on the first row.
    refresh_postings(false);
}

}  // namespace mintor::forms
