#include "forms/currencies/accvals.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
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
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/placement.h"
#include "forms/common/rows_model.h"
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

QLabel* figure_label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("-999,999,999.99")) + 8);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QTableView* grid(QWidget* parent, const char* name, RowsModel* model) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    set_up_rows_grid(g, model, 0);  // the names take the room the figures leave
    return g;
}

}  // namespace

TFAccVals::TFAccVals(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAccVals"));
    setWindowTitle(QStringLiteral("Account balance valuations"));

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));
    Refresh1 = named_action(MainMenu1, "Refresh1", QStringLiteral("&Refresh"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    Export1 = named_action(MainMenu1, "Export1", QStringLiteral("&Export"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet1, QStringLiteral("External Accounts"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Internal Accounts"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Notes"));
    top->addWidget(PageControl1, 1);

    ExtQuery = new RowsModel({{QStringLiteral("Account name")},
                              {QStringLiteral("Ccy  ")},
                              {QStringLiteral("Exch rate"), true},
                              {QStringLiteral("B/fd"), true},
                              {QStringLiteral("Balance"), true},
                              {QStringLiteral("Value"), true}},
                             this);
    ExtQuery->setObjectName(QStringLiteral("ExtQuery"));
    ExtGrid = grid(TabSheet1, "ExtGrid", ExtQuery);
    (new QVBoxLayout(TabSheet1))->addWidget(ExtGrid);

    IntQuery = new RowsModel(
        {{QStringLiteral("Account name")}, {QStringLiteral("B/fd"), true}, {QStringLiteral("Balance (value)"), true}}, this);
    IntQuery->setObjectName(QStringLiteral("IntQuery"));
    IntGrid = grid(TabSheet2, "IntGrid", IntQuery);
    (new QVBoxLayout(TabSheet2))->addWidget(IntGrid);

    NotesMemo = new QPlainTextEdit(TabSheet3);
    NotesMemo->setObjectName(QStringLiteral("NotesMemo"));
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
    DiffLbl->setFont([&] {
        QFont f = DiffLbl->font();
        f.setBold(true);
        return f;
    }());
    QLabel* diff_caption = caption(QStringLiteral("Difference (FX Gain/Loss) "));
    diff_caption->setFont(bold);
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
    totals->setColumnStretch(2, 1);

    PostBtn = new QPushButton(QStringLiteral("&Post"), this);
    PostBtn->setObjectName(QStringLiteral("PostBtn"));
    PostBtn->setToolTip(QStringLiteral("Post FX Gain/Loss to an Internal Account"));
    PostBtn->setAutoDefault(false);
    HistoryBtn = new QPushButton(QStringLiteral("&History"), this);
    HistoryBtn->setObjectName(QStringLiteral("HistoryBtn"));
    HistoryBtn->setToolTip(QStringLiteral("Shows when FX Gain/Loss was last posted, if at all"));
    HistoryBtn->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PostBtn);
    buttons->addWidget(HistoryBtn);
    totals->addLayout(buttons, 0, 3, 6, 1);
    top->addLayout(totals);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Postings1 = named_action(PopupMenu1, "Postings1", QStringLiteral("Postings"));
    Details1 = named_action(PopupMenu1, "Details1", QStringLiteral("Details"));
    for (QTableView* g : {ExtGrid, IntGrid}) {
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }

    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(Refresh1, &QAction::triggered, this, &TFAccVals::recompute);
    connect(Export1, &QAction::triggered, this, &TFAccVals::Export1Click);
    connect(PostBtn, &QPushButton::clicked, this, &TFAccVals::PostBtnClick);
    connect(HistoryBtn, &QPushButton::clicked, this, &TFAccVals::HistoryBtnClick);
    connect(Postings1, &QAction::triggered, this, &TFAccVals::Postings1Click);
    connect(Details1, &QAction::triggered, this, &TFAccVals::Details1Click);
    for (QTableView* g : {ExtGrid, IntGrid}) connect(g, &QTableView::doubleClicked, this, &TFAccVals::Postings1Click);

    resize(640, 480);
    if (forms_ini_open()) restore_form_geometry(this);
    register_closable_form(this);
    if (FAccVals) return;
    FAccVals = this;
    main_hooks().acc_values = [] {
        if (Core* c = app_core()) show_account_values(*c);
    };
}

TFAccVals::~TFAccVals() {
    unregister_closable_form(this);
    if (forms_ini_open()) save_form_geometry(this);
    if (FAccVals == this) {
        FAccVals = nullptr;
        main_hooks().acc_values = nullptr;
    }
}

Core* TFAccVals::core() const { return core_ ? core_ : app_core(); }

bool TFAccVals::show_values() {
    if (!recompute()) return false;
    PageControl1->setCurrentWidget(TabSheet1);
    if (!isVisible()) show_near_pointer(this);
    raise();
    activateWindow();
    ExtGrid->setFocus();
    return true;
}

bool TFAccVals::recompute() {
    Core* c = core();
    if (!c) return false;
    AccountValues v;
    if (!value_accounts(*c, v)) {
        // figures that could not be made again are not left on show, nor posted
        if (isVisible()) close();
        return false;
    }
    values_ = v;
    fill();
    return true;
}

void TFAccVals::fill() {
    const auto keep = [](QTableView* g, RowsModel* m) {
        const QModelIndex i = g->currentIndex();
        return i.isValid() ? m->key(i.row()) : QVariant();
    };
    const QVariant ext_at = keep(ExtGrid, ExtQuery), int_at = keep(IntGrid, IntQuery);

    std::vector<QStringList> rows;
    std::vector<QVariant> keys;
    for (const ValuedAccount& a : values_.external) {
        rows.push_back({a.name, a.ccy, rate_text(a.rate), format_amount(a.bfd), format_amount(a.cfd), format_amount(a.value)});
        keys.emplace_back(a.id);
    }
    ExtQuery->set_rows(std::move(rows), std::move(keys));
    rows.clear();
    keys.clear();
    for (const InternalBalance& b : values_.internal) {
        rows.push_back({b.name, format_amount(b.bfd), format_amount(b.cfd)});
        keys.emplace_back(b.id);
    }
    IntQuery->set_rows(std::move(rows), std::move(keys));
    for (QTableView* g : {ExtGrid, IntGrid}) fit_grid_columns(g);
    const int er = ExtQuery->row_of(ext_at), ir = IntQuery->row_of(int_at);
    go_to_grid_row(ExtGrid, er >= 0 ? er : 0);
    go_to_grid_row(IntGrid, ir >= 0 ? ir : 0);

    setWindowTitle(account_values_caption(values_));
    BaseValLbl->setText(format_amount(values_.external_base));
    ForeignValLbl->setText(format_amount(values_.external_foreign));
    ExtTotLbl->setText(format_amount(values_.external_total));
    IntTotLbl->setText(format_amount(values_.internal_total));
    DiffLbl->setText(format_amount(values_.difference));
    PostBtn->setEnabled(values_.difference != 0);
}

QTableView* TFAccVals::shown_grid() const {
    return PageControl1->currentWidget() == TabSheet2 ? IntGrid : ExtGrid;
}

void TFAccVals::PostBtnClick() {
    Core* c = core();
    if (!c || values_.difference == 0) return;
    const qwel::Date to = values_.to;
    if (!fx_post_allowed(*c, to)) return;
    if (post_fx_gain_loss(*c, to, values_.difference) == 0) return;
    // the figures that show the difference gone are those of a new rebalance
    rebalance(*c);
    recompute();
}

void TFAccVals::HistoryBtnClick() {
    MainHooks& h = main_hooks();
    if (h.search_narrative)
        h.search_narrative(kFxGainLossNarrative);
    else
        not_supported(QStringLiteral("History"));
}

void TFAccVals::Postings1Click() {
    Core* c = core();
    QTableView* g = shown_grid();
    const QModelIndex i = g->currentIndex();
    if (!c || !i.isValid()) return;
    const bool external = g == ExtGrid;
    const int id = (external ? ExtQuery : IntQuery)->key(i.row()).toInt();
    MainHooks& h = main_hooks();
    if (!h.open_postings) {
        not_supported(QStringLiteral("Postings"));
        return;
    }
    c->run.bals_ccy = external ? ExtQuery->text(i.row(), 1) : c->run.base_ccy;
    h.open_postings(id);
}

void TFAccVals::Details1Click() {
    Core* c = core();
    QTableView* g = shown_grid();
    const QModelIndex i = g->currentIndex();
    if (!c || !i.isValid()) return;
    const int id = (g == ExtGrid ? ExtQuery : IntQuery)->key(i.row()).toInt();
    MainHooks& h = main_hooks();
    if (!h.acc_details) {
        not_supported(QStringLiteral("Details"));
        return;
    }
    h.acc_details(id);
}

void TFAccVals::Export1Click() {
    const bool internal = shown_grid() == IntGrid;
    export_to_clipboard(shown_grid(), (internal ? QStringLiteral("MINTOR Internal Account Values at ")
                                                : QStringLiteral("MINTOR External Account Values at ")) +
                                          format_date(values_.to));
}

void TFAccVals::open_popup(QTableView* g, const QPoint& pos, bool from_keyboard) {
    stand_on_clicked_row(g, pos, from_keyboard);
    const bool row = g->currentIndex().isValid();
    Postings1->setEnabled(row);
    Details1->setEnabled(row);
    popup_on_view(g, PopupMenu1, pos, from_keyboard);
}

bool TFAccVals::eventFilter(QObject* o, QEvent* e) {
    for (QTableView* g : {ExtGrid, IntGrid}) {
        QPoint pos;
        bool from_keyboard = false;
        if (view_context_menu(g, o, e, pos, from_keyboard)) {
            open_popup(g, pos, from_keyboard);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

TFAccVals* account_values_window(Core& core) {
    if (!FAccVals) new TFAccVals;  // made at start-up in the program; here for callers without it
    FAccVals->attach_core(&core);
    return FAccVals;
}

bool show_account_values(Core& core) { return account_values_window(core)->show_values(); }

}  // namespace mintor::forms
