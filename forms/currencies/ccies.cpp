#include "forms/currencies/ccies.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/store/currencies.h"
#include "forms/common/grid_popup.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/placement.h"
#include "forms/common/rows_model.h"
#include "forms/currencies/ccydets.h"
#include "forms/currencies/rates.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"

namespace mintor::forms {

TFccies* Fccies = nullptr;

TFccies::TFccies(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fccies"));
    setWindowTitle(QStringLiteral("Currencies"));

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));
    Refresh1 = named_action(MainMenu1, "Refresh1", QStringLiteral("&Refresh"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    New1 = named_action(MainMenu1, "New1", QStringLiteral("&New"));
    New1->setShortcut(QKeySequence(Qt::Key_Insert));

    Label1 = new QLabel(QStringLiteral("No currencies yet: \"New\" enters the Base Currency, the one the books are kept in"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    top->addWidget(Label1);

    Query1 = new RowsModel({{QStringLiteral("Ccy code")}, {QStringLiteral("Name")}, {QStringLiteral("Base")}}, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    set_up_rows_grid(DBGrid1, Query1, 1);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    top->addWidget(DBGrid1, 1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    OKBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    top->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Details1 = named_action(PopupMenu1, "Details1", QStringLiteral("Currency details"));
    Rates1 = named_action(PopupMenu1, "Rates1", QStringLiteral("Exchange rates"));
    PopupMenu1->addSeparator();
    Delete1 = named_action(PopupMenu1, "Delete1", QStringLiteral("Delete"));

    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(Refresh1, &QAction::triggered, this, [this] { reload(current_code()); });
    connect(New1, &QAction::triggered, this, &TFccies::New1Click);
    connect(Details1, &QAction::triggered, this, &TFccies::Details1Click);
    connect(Rates1, &QAction::triggered, this, &TFccies::Rates1Click);
    connect(Delete1, &QAction::triggered, this, &TFccies::Delete1Click);
    connect(OKBtn, &QPushButton::clicked, this, &TFccies::row_chosen);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::clicked, this, [this] {
        // the chooser takes the row clicked; the list drills down on one click when asked to
        const Core* c = core();
        if (choosing_ || (c && c->settings.one_click_select)) row_chosen();
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (!choosing_) row_chosen();
    });

    resize(360, 300);
    if (forms_ini_open()) restore_form_geometry(this);
    set_choosing(false);
    register_closable_form(this);
    if (Fccies) return;
    Fccies = this;
    MainHooks& h = main_hooks();
    h.currencies = [] {
        if (Core* c = app_core()) currency_list(*c)->show_currencies();
    };
    h.pick_currency = [](QString& ccy) {
        Core* c = app_core();
        return c && mintor::forms::choose_ccy(*c, ccy);
    };
}

TFccies::~TFccies() {
    unregister_closable_form(this);
    if (forms_ini_open()) save_form_geometry(this);
    if (Fccies == this) {
        Fccies = nullptr;
        MainHooks& h = main_hooks();
        h.currencies = nullptr;
        h.pick_currency = nullptr;
    }
}

Core* TFccies::core() const { return core_ ? core_ : app_core(); }

void TFccies::set_choosing(bool on) {
    choosing_ = on;
    OKBtn->setVisible(on);
    CancelBtn->setVisible(on);
    setWindowTitle(on ? QStringLiteral("Choose a currency") : QStringLiteral("Currencies"));
}

QString TFccies::current_code() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? Query1->key(i.row()).toString() : QString();
}

void TFccies::reload(const QString& position) {
    Core* c = core();
    if (!c) return;
    std::vector<QStringList> rows;
    std::vector<QVariant> keys;
    for (const CcyRow& r : ccy_rows(*c)) {
        rows.push_back({r.code, r.name, r.base ? QStringLiteral("**") : QString()});
        keys.emplace_back(r.code);
    }
    Query1->set_rows(std::move(rows), std::move(keys));
    fit_grid_columns(DBGrid1);
    Label1->setVisible(c->run.base_ccy.isEmpty());
    const QString at = position.isEmpty() ? c->run.bals_ccy : position;
    const int row = Query1->row_of(at);
    go_to_grid_row(DBGrid1, row >= 0 ? row : 0);
}

void TFccies::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    reload();
    DBGrid1->setFocus();
}

void TFccies::show_currencies() {
    if (choosing_) return;
    show_near_pointer(this);
    raise();
    activateWindow();
}

bool TFccies::choose_ccy(QString& ccy) {
    if (isVisible()) hide();  // shown as the list: the chooser runs modally
    chosen_.clear();
    set_choosing(true);
    const int result = show_modal_near_pointer(this);
    set_choosing(false);
    if (result != QDialog::Accepted || chosen_.isEmpty()) return false;
    ccy = chosen_;
    return true;
}

void TFccies::row_chosen() {
    const QString code = current_code();
    if (choosing_) {
        if (code.isEmpty()) return;
        chosen_ = code;
        accept();
        return;
    }
    Rates1Click();
}

void TFccies::New1Click() {
    Core* c = core();
    if (!c) return;
    if (!ccy_details(*c, QLatin1Char('N'), QString())) return;
    commit_work(*c);
    reload();
}

void TFccies::Details1Click() {
    Core* c = core();
    const QString code = current_code();
    if (!c || code.isEmpty()) return;
    if (ccy_details(*c, QLatin1Char('E'), code)) reload(code);
}

void TFccies::Rates1Click() {
    Core* c = core();
    const QString code = current_code();
    if (!c || code.isEmpty()) return;
    show_rates(*c, code);
}

void TFccies::Delete1Click() {
    Core* c = core();
    const QString code = current_code();
    if (!c || code.isEmpty()) return;
    if (!delete_ccy(*c, code)) return;
    commit_work(*c);
    // the lists of a currency that is gone show the base currency again
    if (c->run.bals_ccy == code) c->run.bals_ccy = c->run.base_ccy;
    close_rates_of(code);
    reload();
}

void TFccies::open_popup(const QPoint& pos, bool from_keyboard) {
    stand_on_clicked_row(DBGrid1, pos, from_keyboard);
    const bool row = !current_code().isEmpty();
    for (QAction* a : {Details1, Rates1, Delete1}) a->setEnabled(row);
    popup_on_view(DBGrid1, PopupMenu1, pos, from_keyboard);
}

bool TFccies::eventFilter(QObject* o, QEvent* e) {
    QPoint pos;
    bool from_keyboard = false;
    if (view_context_menu(DBGrid1, o, e, pos, from_keyboard)) {
        open_popup(pos, from_keyboard);
        return true;
    }
    // while a currency is being chosen, Delete is left to the grid
    const std::function<void()> remove = choosing_ ? std::function<void()>() : [this] { Delete1Click(); };
    if (grid_key(DBGrid1, o, e, [this] { row_chosen(); }, remove)) return true;
    return QDialog::eventFilter(o, e);
}

TFccies* currency_list(Core& core) {
    if (!Fccies) new TFccies;  // made at start-up in the program; here for callers without it
    Fccies->attach_core(&core);
    return Fccies;
}

bool choose_ccy(Core& core, QString& ccy) { return currency_list(core)->choose_ccy(ccy); }

}  // namespace mintor::forms
