// TFBals: the actions on the rows: details, close, delete, sweep, new objects, search, the
// exports and regrouping.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <set>

#include "core/db/transactions.h"
#include "core/maintenance/account_close.h"
#include "core/maintenance/account_delete.h"
#include "core/posting/sweep.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/balances/bals.h"
#include "forms/balances/pstgs.h"
#include "forms/balances/regrp.h"
#include "forms/common/acc_actions.h"
#include "forms/common/txn_actions.h"
#include "forms/common/rows_model.h"
#include "forms/common/run_hook.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/export_menu.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

namespace {

// Only these three types hold a balance that can be swept. PopupMenu1Popup and sweep() both test
// it, so the menu entry and the action agree.
bool keeps_balance(int type2) { return type2 == kTypeExternal || type2 == kTypeCategory || type2 == kTypePot; }

}  // namespace

// Every entry follows the current row. With no row, r is null and grp is false, so drill-down,
// postings, details, close, delete and sweep are all disabled.
void TFBals::PopupMenu1Popup() {
    const BalsRow* r = current();
    const bool grp = r && r->isgrp;
    DrillDown1->setEnabled(grp);
    AccPostings1->setEnabled(r && !grp);
    Details1->setEnabled(r != nullptr);
    Details1->setText(grp ? QStringLiteral("Group details") : QStringLiteral("Account details"));
    CptyCtgies1->setVisible(kind_ == 4);
    CptyCtgies1->setEnabled(r && !grp);
    const QModelIndex i = DBGrid1->currentIndex();
    // The entry's own text carries the clicked cell's text, or nothing when no cell is current.
    CopyCell1->setText(QStringLiteral("Copy cell  ") + (i.isValid() ? Query1->text(i.row(), i.column()) : QString()));
    CopyCell1->setEnabled(i.isValid());
    // the balance in the account's own currency, not its base equivalent
    const bool sweepable = r && !grp && keeps_balance(r->type2) && balances_shown_ && !request().base_equivalent;
    // For kind 4 the sweep entry is hidden, not just disabled. Its text shows the amount only when
    // a sweep is possible.
    Sweep1->setVisible(kind_ != 4);
    Sweep1->setEnabled(sweepable);
    Sweep1->setText(QStringLiteral("Sweep balance  ") + (sweepable ? format_amount(bals_balance(*r, kind_)) : QString()));
    Close1->setEnabled(r && r->closedate == 99999999);
    Delete1->setEnabled(r != nullptr);
}

void TFBals::details() {
    const BalsRow* r = current();
    if (!r) return;
    const int id = r->id;
    // The id is copied first because refresh_balances replaces rows_, which leaves r dangling. If
    // the hook is missing or returns false, nothing is refreshed. Otherwise amounts are hidden,
    // the grid is rebuilt and the cursor goes back to the same object.
    if (!call_hook(main_hooks().acc_details, QStringLiteral("Account / Group details"), id)) return;
    // the figures may have changed
    hide_amounts_after_change();
    refresh_balances();
    posn_at(id);
}

void TFBals::close_object() {
    Core* c = core();
    const BalsRow* r = current();
    if (!c || !r) return;
    const int id = r->id;
    // The close is done in the currency the view is showing. As in details(), the id is kept so
    // the row can be found again after the refresh.
    if (!close_account_or_group(*c, id, request().ccy)) return;
    refresh_balances();
    posn_at(id);
}

void TFBals::delete_object() {
    Core* c = core();
    const BalsRow* r = current();
    if (!c || !r) return;
    // There is no repositioning, since the row is gone. The grid is rebuilt only when the delete
    // went through and the user agrees to the refresh.
    if (delete_account_committed(*c, r->id) && ask_refresh_display()) refresh_balances();
}

void TFBals::sweep() {
    Core* c = core();
    const BalsRow* r = current();
    // The popup's sweepable test is repeated here, so a direct call does nothing for a group, a
    // type without a balance, hidden balances or base-equivalent figures.
    if (!c || !r || !balances_shown_ || r->isgrp || !keeps_balance(r->type2) || request().base_equivalent) return;
    const int id = r->id;
    // The amount swept is the row's shown balance, dated at the period end. A negative result
    // stops before the commit, so nothing is committed or refreshed.
    if (sweep_balance(*c, id, bals_balance(*r, kind_), c->run.to) < 0) return;
    commit_work(*c);
    hide_amounts_after_change();
    refresh_balances();
    posn_at(id);
}

void TFBals::new_object(bool group) {
    Core* c = core();
    MainHooks& h = main_hooks();
    if (!c) return;
    if (!h.new_acc) {
        not_supported(group ? QStringLiteral("New group") : QStringLiteral("New account"));
        return;
    }
    // A new group gets the group kind for this object kind. A new account gets the kind itself and
    // is handed the trimmed jump-box text.
    const int type = group ? bals_group_kind(kind_) : kind_;
    const int id = h.new_acc(type, group ? QString() : Edit1->text().trimmed());
    // An id of zero or less means nothing was added, so there is nothing to commit.
    if (id <= 0) return;
    commit_work(*c);
    refresh_balances();
    // The new object can fall outside the current group or filter, in which case posn_at fails and
    // the user is told.
    if (!posn_at(id)) show_msg(QStringLiteral("New account added ok but not in this group or filter"));
}

void TFBals::search() {
    QString text = Edit1->text();
    if (!ask_text(QStringLiteral("Search for"), text)) return;
    call_hook(main_hooks().acc_text_search, QStringLiteral("Search"), kind_, text);
}

void TFBals::export_clipboard() { export_to_clipboard(DBGrid1, export_title()); }

void TFBals::regroup(bool all) {
    Core* c = core();
    if (!c) return;
    std::vector<int> ids;
    if (all) {
        // With "all", every listed row is included, groups as well as accounts.
        for (const BalsRow& r : rows_) ids.push_back(r.id);
    } else {
        // The set puts the selected rows in order and drops any repeats. Rows beyond rows_ are
        // skipped, so the grid and rows_ being out of step cannot index past the end.
        std::set<int> rows;
        for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows()) rows.insert(i.row());
        for (int row : rows)
            if (row < int(rows_.size())) ids.push_back(rows_[size_t(row)].id);
    }
    if (ids.empty()) {
        show_msg(QStringLiteral("No account/group selected (use CTRL+Click)"));
        return;
    }
    TFRegrp form(this);
    form.attach_core(c);
    // A false result from the form means nothing was regrouped, so no refresh is done.
    if (!form.regroup(ids, bals_group_kind(kind_))) return;
    refresh_balances();
}

}  // namespace mintor::forms
