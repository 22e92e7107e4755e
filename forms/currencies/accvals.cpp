/*
 * Shows the accounts valued at the period end in two grids and a totals panel, and posts the FX
 * difference. recompute fills values_ through value_accounts; load_rows (the external grid) and
 * rows_shown (the internal grid, the totals, the caption and the Post button) both read that same
 * values_. The first window made becomes FAccVals and serves the main form's acc_values hook.
 * Ledger changes arrive through ledger_refresh, which values the accounts again unless a rebalance
 * is pending.
 */
#include "forms/currencies/accvals.h"

#include <QAction>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/balances/rebalance.h"
#include "core/db/transactions.h"
#include "core/posting/fx_gainloss.h"
#include "core/store/rates.h"
#include "forms/common/grid_popup.h"
#include "forms/common/named_widget.h"
#include "forms/common/rows_model.h"
#include "forms/common/run_hook.h"
#include "forms/currencies/fxgainloss.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/export_menu.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFAccVals* FAccVals = nullptr;

namespace {

// A right-aligned, fixed-pitch total that can be selected for copying, wide enough for
// -999,999,999.99 plus 8 pixels.
QLabel* figure_label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("-999,999,999.99")) + 8);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

// The base list's grid and model, named ExtGrid and ExtQuery, hold the external accounts; the
// internal accounts get a second model and grid made here.
TFAccVals::TFAccVals(QWidget* parent)
    : ListWindow("FAccVals", QStringLiteral("Account balance valuations"),
                 {{QStringLiteral("Account name")},
                  {QStringLiteral("Ccy  ")},
                  {QStringLiteral("Exch rate"), true},
                  {QStringLiteral("B/fd"), true},
                  {QStringLiteral("Balance"), true},
                  {QStringLiteral("Value"), true}},
                 QSize(640, 480), parent, "ExtGrid", "ExtQuery") {
    ExtGrid = DBGrid1;
    ExtQuery = Query1;
    fit_columns_on_reload(true);
    set_up_rows_grid(ExtGrid, ExtQuery, 0);  // the names take the room the figures leave
    Export1 = menu_item("Export1", QStringLiteral("&Export"));

    PageControl1 = named_widget<QTabWidget>(this, "PageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet1, QStringLiteral("External Accounts"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Internal Accounts"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Notes"));
    // The tabs go above the grid and take the spare height; the grid is then taken out of the top
    // layout and moved into the first tab.
    insert_above_grid(PageControl1);
    top_layout()->setStretchFactor(PageControl1, 1);
    top_layout()->removeWidget(ExtGrid);
    (new QVBoxLayout(TabSheet1))->addWidget(ExtGrid);

    IntQuery = new RowsModel(
        {{QStringLiteral("Account name")}, {QStringLiteral("B/fd"), true}, {QStringLiteral("Balance (value)"), true}}, this);
    IntQuery->setObjectName(QStringLiteral("IntQuery"));
    IntGrid = named_widget<QTableView>(TabSheet2, "IntGrid");
    set_up_rows_grid(IntGrid, IntQuery, 0);
    (new QVBoxLayout(TabSheet2))->addWidget(IntGrid);

    NotesMemo = named_widget<QPlainTextEdit>(TabSheet3, "NotesMemo");
    NotesMemo->setReadOnly(true);
    NotesMemo->setPlainText(
        QStringLiteral("External Account values are based on exchange rates as at the valuation date.\n\n"
                       "Internal Account values are based on exchange rates as at posting times since the last FX "
                       "Gain/Loss was posted."));
    (new QVBoxLayout(TabSheet3))->addWidget(NotesMemo);

    // the totals, under the tabs
    auto* totals = new QGridLayout;
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    QLabel* ext_caption = caption(QStringLiteral("External Accounts"));
    QFont bold = ext_caption->font();
    bold.setBold(true);
    ext_caption->setFont(bold);
    BaseValLbl = figure_label(this, "BaseValLbl");
    ForeignValLbl = figure_label(this, "ForeignValLbl");
    ExtTotLbl = figure_label(this, "ExtTotLbl");
    IntTotLbl = figure_label(this, "IntTotLbl");
    DiffLbl = figure_label(this, "DiffLbl");
    // Only the difference figure is bold; the other figures keep the plain fixed font.
    DiffLbl->setFont([&] {
        QFont f = DiffLbl->font();
        f.setBold(true);
        return f;
    }());
    QLabel* diff_caption = caption(QStringLiteral("Difference (FX Gain/Loss) "));
    diff_caption->setFont(bold);
    // The same hint goes on the caption and on the figure, whichever of the two the pointer rests
    // on.
    const QString diff_hint = QStringLiteral("... since FX Gain/Loss was last posted, +not+ since start of period");
    diff_caption->setToolTip(diff_hint);
    DiffLbl->setToolTip(diff_hint);
    totals->addWidget(ext_caption, 0, 0, 1, 2);
    totals->addWidget(caption(QStringLiteral("- base currency")), 1, 0);
    totals->addWidget(BaseValLbl, 1, 1);
    totals->addWidget(caption(QStringLiteral("- foreign currency")), 2, 0);
    totals->addWidget(ForeignValLbl, 2, 1);
    totals->addWidget(caption(QStringLiteral("- total")), 3, 0);
    totals->addWidget(ExtTotLbl, 3, 1);
    totals->addWidget(caption(QStringLiteral("Total Int Acc value ")), 4, 0);
    totals->addWidget(IntTotLbl, 4, 1);
    totals->addWidget(diff_caption, 5, 0);
    totals->addWidget(DiffLbl, 5, 1);
    // Column 2 stays empty and takes the spare width, so the captions and figures stay at the left
    // and the buttons at the right.
    totals->setColumnStretch(2, 1);

    PostBtn = named_widget<QPushButton>(this, "PostBtn", QStringLiteral("&Post"));
    PostBtn->setToolTip(QStringLiteral("Post FX Gain/Loss to an Internal Account"));
    PostBtn->setAutoDefault(false);
    HistoryBtn = named_widget<QPushButton>(this, "HistoryBtn", QStringLiteral("&History"));
    HistoryBtn->setToolTip(QStringLiteral("Shows when FX Gain/Loss was last posted, if at all"));
    HistoryBtn->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PostBtn);
    buttons->addWidget(HistoryBtn);
    // The buttons span all six total rows in column 3, pushed to the bottom by the stretch above
    // them.
    totals->addLayout(buttons, 0, 3, 6, 1);
    top_layout()->addLayout(totals);

    Postings1 = popup_item("Postings1", QStringLiteral("Postings"));
    Details1 = popup_item("Details1", QStringLiteral("Details"));
    set_choose([this] { Postings1Click(); });
    // The internal grid shares the list's popup menu, with the same enabling and the same Enter
    // action as the external grid.
    auto* int_popup = new GridPopup(IntGrid, PopupMenu1, this);
    int_popup->prepare = [this] { updateActions(); };
    int_popup->on_enter = [this] { Postings1Click(); };

    connect(Export1, &QAction::triggered, this, [this] { export_to_clipboard(shown_grid(), export_title()); });
    connect(PostBtn, &QPushButton::clicked, this, &TFAccVals::PostBtnClick);
    connect(HistoryBtn, &QPushButton::clicked, this, &TFAccVals::HistoryBtnClick);
    connect(Postings1, &QAction::triggered, this, &TFAccVals::Postings1Click);
    connect(Details1, &QAction::triggered, this, &TFAccVals::Details1Click);

    // Only the first window made becomes FAccVals and installs the hook; later ones work, but the
    // main form does not reach them.
    if (FAccVals) return;
    FAccVals = this;
    main_hooks().acc_values = [] {
        if (Core* c = app_core()) show_account_values(*c);
    };
}

// Clears the global and the hook only when they point at this window, so destroying a later window
// leaves them in place.
TFAccVals::~TFAccVals() {
    if (FAccVals == this) {
        FAccVals = nullptr;
        main_hooks().acc_values = nullptr;
    }
}

// recompute comes first, so a failed valuation never shows the window; each showing opens on the
// External Accounts tab.
bool TFAccVals::show_values() {
    if (!recompute()) return false;
    PageControl1->setCurrentWidget(TabSheet1);
    show_list();
    ExtGrid->setFocus();
    return true;
}

bool TFAccVals::recompute() {
    Core* c = core();
    if (!c) return false;
    // Valued into a local first: on failure values_ keeps its old figures, and a window that is
    // shown closes instead of showing them.
    AccountValues v;
    if (!value_accounts(*c, v)) {
        // figures that could not be made again are not left on show, nor posted
        if (isVisible()) close();
        return false;
    }
    // values_ must be set before reload, because the rows and totals are read from it; current_key
    // keeps the external grid on the same account when it is still listed.
    values_ = v;
    reload(current_key());
    return true;
}

void TFAccVals::ledger_refresh() {
    const Core* c = core();
    // With a rebalance pending nothing is valued again; the old figures stay on show, with Post
    // disabled until a later refresh succeeds.
    if (c && !c->run.rebal_needed) {
        recompute();
        return;
    }
    // the figures shown are those before the change: not to be posted
    PostBtn->setEnabled(false);
    setWindowTitle(account_values_caption(values_) + QStringLiteral("  ( Rebalance needed )"));
}

// Rows come from values_, not from the core: each is keyed by account id, with its columns in the
// header order.
bool TFAccVals::load_rows(Core&, RowsData& rows) {
    for (const ValuedAccount& a : values_.external)
        rows.add(a.id, {a.name, a.ccy, rate_text(a.rate), format_amount(a.bfd), format_amount(a.cfd), format_amount(a.value)});
    return true;
}

// The internal grid is refilled here and keeps its current row by key: if key 12 was current and
// is now row 3, the grid goes to row 3; if it is gone, row_of gives below 0 and the grid goes to
// row 0.
void TFAccVals::rows_shown() {
    const QModelIndex i = IntGrid->currentIndex();
    const QVariant int_at = i.isValid() ? IntQuery->key(i.row()) : QVariant();
    RowsData rows;
    for (const InternalBalance& b : values_.internal) rows.add(b.id, {b.name, format_amount(b.bfd), format_amount(b.cfd)});
    IntQuery->set_rows(std::move(rows));
    fit_grid_columns(IntGrid);
    const int ir = IntQuery->row_of(int_at);
    go_to_grid_row(IntGrid, ir >= 0 ? ir : 0);

    // The plain caption also drops the "Rebalance needed" suffix that ledger_refresh may have
    // added.
    setWindowTitle(account_values_caption(values_));
    BaseValLbl->setText(format_amount(values_.external_base));
    ForeignValLbl->setText(format_amount(values_.external_foreign));
    ExtTotLbl->setText(format_amount(values_.external_total));
    IntTotLbl->setText(format_amount(values_.internal_total));
    DiffLbl->setText(format_amount(values_.difference));
    // Post is offered only for a nonzero difference.
    PostBtn->setEnabled(values_.difference != 0);
}

// Export, the popup and the export title follow the tab on show; the Notes tab counts as the
// external grid.
QTableView* TFAccVals::shown_grid() const {
    return PageControl1->currentWidget() == TabSheet2 ? IntGrid : ExtGrid;
}

void TFAccVals::PostBtnClick() {
    Core* c = core();
    if (!c || values_.difference == 0) return;
    const qwel::Date to = values_.to;
    // When fx_post_allowed refuses the date, or post_fx_gain_loss returns 0, nothing is rebalanced
    // and the figures stay as they are.
    if (!fx_post_allowed(*c, to)) return;
    if (post_fx_gain_loss(*c, to, values_.difference) == 0) return;
    // the figures that show the difference gone are those of a new rebalance
    rebalance(*c);
    recompute();
}

// History is a narrative search, through the main form's hook, for the text the FX gain/loss
// postings carry.
void TFAccVals::HistoryBtnClick() { call_hook(main_hooks().search_narrative, QStringLiteral("History"), kFxGainLossNarrative); }

// Opens the postings of the current row of the grid on show. bals_ccy is set before the hook runs:
// an external row gives its own currency (column 1, Ccy), an internal row the base currency.
void TFAccVals::Postings1Click() {
    Core* c = core();
    QTableView* g = shown_grid();
    const QModelIndex i = g->currentIndex();
    if (!c || !i.isValid()) return;
    const bool external = g == ExtGrid;
    const int id = (external ? ExtQuery : IntQuery)->key(i.row()).toInt();
    MainHooks& h = main_hooks();
    // Without the hook the user is told that Postings is not supported, and bals_ccy is left
    // unchanged.
    if (!h.open_postings) {
        not_supported(QStringLiteral("Postings"));
        return;
    }
    c->run.bals_ccy = external ? ExtQuery->text(i.row(), 1) : c->run.base_ccy;
    h.open_postings(id);
}

void TFAccVals::Details1Click() {
    QTableView* g = shown_grid();
    const QModelIndex i = g->currentIndex();
    if (!core() || !i.isValid()) return;
    const int id = (g == ExtGrid ? ExtQuery : IntQuery)->key(i.row()).toInt();
    call_hook(main_hooks().acc_details, QStringLiteral("Details"), id);
}

// The title names the grid exported and the valuation date.
QString TFAccVals::export_title() const {
    const bool internal = shown_grid() == IntGrid;
    return (internal ? QStringLiteral("MINTOR Internal Account Values at ") : QStringLiteral("MINTOR External Account Values at ")) +
           format_date(values_.to);
}

// Postings and Details need a current row in the grid on show.
void TFAccVals::updateActions() {
    const bool row = shown_grid()->currentIndex().isValid();
    Postings1->setEnabled(row);
    Details1->setEnabled(row);
}

// The constructor sets FAccVals, since it is null at that point, so the pointer is set on return;
// each call attaches the given core.
TFAccVals* account_values_window(Core& core) {
    if (!FAccVals) new TFAccVals;  // made at start-up in the program; here for callers without it
    FAccVals->attach_core(&core);
    return FAccVals;
}

bool show_account_values(Core& core) { return account_values_window(core)->show_values(); }

}  // namespace mintor::forms
