// TFBals: what the view shows and how it moves between group levels: the refresh, drill-down
// and Back, the columns and totals, the group-totals check, the filters and the jump box.
#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

#include "core/balances/hierarchy.h"
#include "core/balances/period.h"
#include "core/balances/rebalance.h"
#include "core/db/sql.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/balances/bals.h"
#include "forms/common/clicklabel.h"
#include "forms/common/rows_model.h"
#include "forms/common/run_hook.h"
#include "forms/common/window_life.h"
#include "forms/main/mainhooks.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

namespace {

// The four balance columns show only with balances, and the four movement columns only with
// movements. column_visible relies on these two sets.
bool is_balance_col(BalsCol c) {
    return c == BalsCol::DbBfd || c == BalsCol::PrePeriod || c == BalsCol::PeriodBfd || c == BalsCol::Balance;
}
bool is_movement_col(BalsCol c) {
    return c == BalsCol::Payments || c == BalsCol::Receipts || c == BalsCol::Transfers || c == BalsCol::Net;
}
// The kind of objects a group kind holds, or the kind itself.
int object_kind(int kind) {
    // A kind whose base type is kTypeCategory maps to kTypePot, so the view lists those objects.
    // Any other base type is used as it is.
    const int b = base_type(kind);
    return b == kTypeCategory ? kTypePot : b;
}

}  // namespace

// The actions are tested in order, and the first checked one wins. Favorites reads as All, because
// request() narrows the list through its own favorites flag. With none checked, the filter is
// Recent.
BalsFilter TFBals::filter() const {
    if (Active1->isChecked()) return BalsFilter::Active;
    if (Available1->isChecked()) return BalsFilter::Available;
    if (All1->isChecked() || Favorites1->isChecked()) return BalsFilter::All;
    return BalsFilter::Recent;
}

// The default, when neither Name nor Amount is checked, is GroupName.
BalsSequence TFBals::sequence() const {
    if (SeqName1->isChecked()) return BalsSequence::Name;
    if (SeqAmount1->isChecked()) return BalsSequence::Amount;
    return BalsSequence::GroupName;
}

BalsRequest TFBals::request() const {
    BalsRequest r;
    r.kind = kind_;
    r.group = group_;
    r.grouped = Grouped1->isChecked();
    r.hide_ungrouped_cptys = HideUngrouped1->isChecked();
    r.favorites = Favorites1->isChecked();
    r.filter = filter();
    r.amounts_shown = amounts_shown();
    // A Base radio that is checked but hidden counts as native. The radios are hidden unless the
    // currency is foreign and movements are shown.
    r.base_equivalent = BaseRdio->isChecked() && !BaseRdio->isHidden();
    r.sequence = sequence();
    // Kinds 1 and 4 use the balances currency, and the others use the base currency. An empty
    // currency falls back to base.
    if (Core* c = core()) r.ccy = kind_ == 1 || kind_ == 4 ? c->run.bals_ccy : c->run.base_ccy;
    if (r.ccy.isEmpty() && core()) r.ccy = core()->run.base_ccy;
    return r;
}

// Clears everything a previous visit left: the amounts asked for, the rebalance permission, the
// jump text, the group and any pending totals check. The blocker stops the clear from emitting
// Edit1's change signals.
void TFBals::show_balances(int kind) {
    kind_ = object_kind(kind);
    want_balances_ = want_movements_ = false;
    rebal_allowed_ = false;
    {
        const QSignalBlocker b(Edit1);
        Edit1->clear();
    }
    group_ = 0;
    check_totals_ = false;
    refresh_balances();
}

void TFBals::show_group(int group_id, int kind) {
    kind_ = object_kind(kind);
    group_ = group_id;
    // Showing a group turns grouped display on. BackBtn is enabled only while that display is on.
    Grouped1->setChecked(true);
    refresh_balances();
}

void TFBals::refresh_balances() {
    Core* c = core();
    if (!c) return;
    // 1. the amounts asked for, not stale ones
    balances_shown_ = want_balances_;
    movements_shown_ = want_movements_;
    if (amounts_shown() && c->run.rebal_needed) {
        if (rebal_allowed_) rebalance_if_needed(*c);
        if (c->run.rebal_needed) balances_shown_ = movements_shown_ = want_balances_ = want_movements_ = false;
    }
    // "Show amounts" allows the rebalance of the refresh it asks for, not of a later one
    rebal_allowed_ = false;
    ValsBtn->setText(amounts_shown() ? QStringLiteral("Hide amounts") : QStringLiteral("Show amounts"));

    // 2. native or base-equivalent figures for a foreign currency
    BusyCursor busy;
    const BalsRequest probe = request();
    // When the figures are not foreign, Native is forced on. The blockers keep these changes from
    // firing the radios' handlers in the middle of a refresh.
    const bool foreign = probe.ccy != c->run.base_ccy && movements_shown_;
    {
        const QSignalBlocker b1(NativeRdio), b2(BaseRdio);
        NativeRdio->setText(QStringLiteral("native ") + probe.ccy);
        BaseRdio->setText(c->run.base_ccy + QStringLiteral(" equivalent"));
        NativeRdio->setVisible(foreign);
        BaseRdio->setVisible(foreign);
        if (!foreign) NativeRdio->setChecked(true);
    }

    // 3. the rows
    const BalsRequest req = request();
    try {
        // On a database error the grid is emptied and the error shown. The refresh then carries on
        // with no rows.
        rows_ = read_bals_rows(*c, req);
    } catch (const DbError& e) {
        rows_.clear();
        show_msg(e.report());
    }

    // 4. captions
    const bool filtering = !(All1->isChecked() && !HideUngrouped1->isChecked());
    Filter1->setTitle(filtering ? QStringLiteral("FILTERING") : QStringLiteral("&Filter"));
    if (group_ > 0) {
        Tacc g;
        QString caption;
        // If the group cannot be read, the path caption is left empty.
        if (read_acc(*c, group_, g)) caption = group_path_caption(*c, group_) + QStringLiteral(" ") + g.name + QStringLiteral(" : ");
        CommPathLbl->setText(caption);
    } else {
        CommPathLbl->clear();
    }
    BackBtn->setEnabled(group_ > 0 && Grouped1->isChecked());

    // 5. the period and the caption
    PdBtn->setText(QStringLiteral("  Period ") + format_date(c->run.from) + QStringLiteral(" to ") + format_date(c->run.to));
    setWindowTitle(bals_caption(kind_, req.ccy));

    // 6. the grid, the columns, the totals
    fill_grid();
    life_->seen(c);
    apply_columns();
    if (FitAlways1->isChecked()) fit_grid_columns(DBGrid1);
    show_totals();
    // The totals check runs once, on the first refresh after a drill-down, and only with balances
    // shown inside a group. The flag is cleared first so that later refreshes skip the check.
    if (check_totals_) {
        check_totals_ = false;
        if (balances_shown_ && group_ > 0) check_group_totals();
    }
    // Keeps a current row whenever there are rows, so the popup and the row actions have a target.
    if (!rows_.empty() && !DBGrid1->currentIndex().isValid()) go_to_grid_row(DBGrid1, 0);
}

void TFBals::fill_grid() {
    Core* c = core();
    std::vector<QStringList> texts;
    std::vector<QVariant> keys;
    // Without grouping, each name is prefixed with its path. The result is trimmed, so an empty
    // path turns " Bank" into "Bank".
    const bool path_display = !Grouped1->isChecked();
    for (const BalsRow& r : rows_) {
        QStringList t;
        // When bals_bfd_hidden holds for a row, its three brought-forward cells are left blank.
        const bool bfd_hidden = c && bals_bfd_hidden(*c, r);
        QString name = r.name;
        if (path_display) name = (r.path + QStringLiteral(" ") + r.name).trimmed();
        const qint64 net = bals_net(r, kind_);
        // The Balance cell is pdbfd plus the net movement. For example, a pdbfd of 100 and a net
        // of -30 show 70.
        t << name << bals_type_text(r.type2) << bals_warning(r, kind_)
          << (kind_ == 4 ? QString() : r.reconciled) << (bfd_hidden ? QString() : format_amount(r.bfd))
          << (bfd_hidden ? QString() : format_amount(r.prepdnet))
          << (bfd_hidden ? QString() : format_amount_signed(r.pdbfd)) << format_amount_signed(r.pdpayts)
          << format_amount_signed(r.pdrcpts) << format_amount_signed(r.pdtfrs) << format_amount_signed(net)
          << format_amount_signed(r.pdbfd + net) << bals_status(r, c ? c->run.to_int : 0) << bals_last_posted(r);
        texts.push_back(t);
        // Keys are the ids, so posn_at can find a row with row_of(id).
        keys.push_back(r.id);
    }
    Query1->set_rows(std::move(texts), std::move(keys));
    Query1->set_column_title(int(BalsCol::Name), path_display ? QStringLiteral("Group : Account")
                                                              : QStringLiteral("Account name          "));
}

bool TFBals::column_visible(BalsCol col) const {
    if (is_balance_col(col)) return balances_shown_;
    // Transfers is tested before is_movement_col because it belongs to that set yet has the extra
    // bals_transfers_counted condition.
    if (col == BalsCol::Transfers) return movements_shown_ && bals_transfers_counted(kind_);
    if (is_movement_col(col)) return movements_shown_;
    if (col == BalsCol::Reconciled) return kind_ != 4;
    return true;
}

void TFBals::apply_columns() {
    for (int i = 0; i < int(BalsCol::Count); ++i) DBGrid1->setColumnHidden(i, !column_visible(BalsCol(i)));
    // The totals are placed after the columns are hidden or shown, because each label sits under
    // its column.
    place_totals();
}

void TFBals::show_totals() {
    const BalsTotals t = bals_totals(rows_, kind_);
    Panel1->setText(QString::number(t.count) + QStringLiteral(" items  "));
    BfdTotLbl->setText(format_amount_signed(t.pdbfd));
    PaytsTotLbl->setText(format_amount_signed(t.pdpayts));
    RcptsTotLbl->setText(format_amount_signed(t.pdrcpts));
    TfrsTotLbl->setText(format_amount_signed(t.pdtfrs));
    NetTotLbl->setText(format_amount_signed(t.net));
    BalTotLbl->setText(format_amount_signed(t.balance));
}

void TFBals::check_group_totals() {
    Core* c = core();
    if (!c) return;
    try {
        // A mismatch between the group's figures and its members' figures is reported as a program
        // error, not as a user message.
        if (!group_totals_agree(*c, group_, request())) program_error(QString::fromLatin1(kGroupTotalsDisagree));
    } catch (const DbError& e) {
        show_msg(e.report());
    }
}

int TFBals::current_row() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

const BalsRow* TFBals::current() const {
    const int r = current_row();
    // The bounds test guards against the grid's current row and rows_ being out of step.
    return r >= 0 && r < int(rows_.size()) ? &rows_[size_t(r)] : nullptr;
}

bool TFBals::posn_at(int id) {
    const int row = Query1->row_of(id);
    if (row < 0) return false;
    go_to_grid_row(DBGrid1, row);
    return true;
}

QString TFBals::cell(int row, BalsCol col) const {
    // Hidden columns give an empty string, so callers see only what the grid shows.
    if (!column_visible(col)) return QString();
    return Query1->text(row, int(col));
}

void TFBals::drill_down() {
    const BalsRow* r = current();
    if (!r) return;
    if (r->isgrp) {
        // The flag is set before show_group because show_group runs the refresh that consumes it.
        check_totals_ = true;
        show_group(r->id, kind_);
        return;
    }
    // An account row opens its postings through the main hook instead of drilling down.
    call_hook(main_hooks().open_postings, QStringLiteral("Account postings"), r->id);
}

void TFBals::back_to_parent() {
    Core* c = core();
    if (!c || group_ <= 0) return;
    // group_ is saved because show_group overwrites it. After moving up, the cursor lands on the
    // group just left. If that group cannot be read, the parent is 0, which is the top level.
    const int left = group_;
    Tacc g;
    const int parent = read_acc(*c, left, g) ? g.grpid : 0;
    show_group(parent, kind_);
    posn_at(left);
}

void TFBals::ValsBtnClick() {
    Core* c = core();
    if (!c) return;
    // Hiding amounts also moves an Active filter to Recent, as hide_amounts_after_change does.
    if (amounts_shown()) {
        want_balances_ = want_movements_ = false;
        if (Active1->isChecked()) Recent1->setChecked(true);
        refresh_balances();
        return;
    }
    // If the user declines the rebalance question, nothing changes. Kind 4 asks for movements
    // only, so its balance columns stay hidden.
    if (!ask_rebalance_now(*c)) return;
    rebal_allowed_ = true;
    want_balances_ = kind_ != 4;
    want_movements_ = true;
    refresh_balances();
}

void TFBals::PdBtnClick() {
    Core* c = core();
    if (!c) return;
    const Period before{c->run.from, c->run.to};
    MainHooks& h = main_hooks();
    if (!call_hook(h.period_form, QStringLiteral("Period"))) return;
    // If the period is unchanged, only the grid regains focus. A changed period is rebalanced at
    // once, without the question that ValsBtnClick asks.
    if (before == Period{c->run.from, c->run.to}) {  // cancelled or closed: nothing changed
        DBGrid1->setFocus();
        return;
    }
    if (c->run.rebal_needed) rebalance(*c);
    refresh_balances();
}

void TFBals::filter_chosen() {
    // Choosing a filter re-enables ValsBtn, which favorites_chosen disables.
    ValsBtn->setEnabled(true);
    refresh_balances();
}

void TFBals::favorites_chosen() {
    // Favorites give a flat, name-ordered list from the top level, with no amounts.
    ValsBtn->setEnabled(false);
    want_balances_ = want_movements_ = false;
    Grouped1->setChecked(false);
    SeqName1->setChecked(true);
    group_ = 0;
    refresh_balances();
}

void TFBals::jump() {
    const QString text = Edit1->text().toLower();
    // Goes to the first row whose lowercase name is not less than the text. For example, with "ba"
    // and rows abc, bank and cash, it picks bank. If no name qualifies, it goes to the last row.
    if (text.isEmpty() || rows_.empty()) return;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].lname >= text) {
            go_to_grid_row(DBGrid1, int(i));
            return;
        }
    go_to_grid_row(DBGrid1, int(rows_.size()) - 1);
}

void TFBals::hide_amounts_after_change() {
    // This does nothing while amounts are hidden, so a filter stays as it is.
    if (!amounts_shown()) return;
    want_balances_ = want_movements_ = false;
    if (Active1->isChecked()) Recent1->setChecked(true);
}

QString TFBals::export_title() const {
    // The period button's caption already starts with spaces, and it goes into the export title as
    // it stands.
    return QStringLiteral("MINTOR ") + windowTitle() + QStringLiteral("  ") + PdBtn->text();
}

}  // namespace mintor::forms
