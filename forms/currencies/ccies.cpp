/*
 * Lists the currencies and serves as a modal currency chooser as well. set_choosing switches
 * between the two modes, showing or hiding OK and Cancel and changing the caption; choose_ccy
 * hides the list, runs the dialog modally and reads chosen_, which row_chosen sets before it
 * accepts. Outside the chooser, choosing a row opens that currency's exchange rates. The first
 * window made becomes Fccies and installs the main form's currencies and pick_currency hooks.
 */
#include "forms/currencies/ccies.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/store/currencies.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/placement.h"
#include "forms/currencies/ccydets.h"
#include "forms/currencies/rates.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"

namespace mintor::forms {

TFccies* Fccies = nullptr;

TFccies::TFccies(QWidget* parent)
    : ListWindow("Fccies", QStringLiteral("Currencies"),
                 {{QStringLiteral("Ccy code")}, {QStringLiteral("Name")}, {QStringLiteral("Base")}}, QSize(360, 300),
                 parent) {
    fit_columns_on_reload(true);
    set_up_rows_grid(DBGrid1, Query1, 1);
    New1 = menu_item("New1", QStringLiteral("&New"));
    New1->setShortcut(QKeySequence(Qt::Key_Insert));

    // rows_shown shows this only while the core has no base currency.
    Label1 = new QLabel(QStringLiteral("No currencies yet: \"New\" enters the Base Currency, the one the books are kept in"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    insert_above_grid(Label1);

    const DialogButtons buttons = ok_cancel_buttons(this);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    OKBtn->setAutoDefault(false);
    top_layout()->addWidget(buttons.box);

    Details1 = popup_item("Details1", QStringLiteral("Currency details"));
    Rates1 = popup_item("Rates1", QStringLiteral("Exchange rates"));
    PopupMenu1->addSeparator();
    Delete1 = popup_item("Delete1", QStringLiteral("Delete"));
    set_choose([this] { row_chosen(); });
    // while a currency is being chosen, Delete is left to the grid
    set_delete([this] {
        if (!choosing_) Delete1Click();
    });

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

    // Starts as the list, with OK and Cancel hidden.
    set_choosing(false);
    // Only the first window registers; the hooks reach it through currency_list, which makes one
    // when none exists.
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
    if (Fccies == this) {
        Fccies = nullptr;
        MainHooks& h = main_hooks();
        h.currencies = nullptr;
        h.pick_currency = nullptr;
    }
}

void TFccies::set_choosing(bool on) {
    choosing_ = on;
    OKBtn->setVisible(on);
    CancelBtn->setVisible(on);
    setWindowTitle(on ? QStringLiteral("Choose a currency") : QStringLiteral("Currencies"));
}

bool TFccies::load_rows(Core& c, RowsData& rows) {
    // Keyed by code; the base currency shows "**" in the third column and the others an empty
    // cell.
    for (const CcyRow& r : ccy_rows(c)) rows.add(r.code, {r.code, r.name, r.base ? QStringLiteral("**") : QString()});
    return true;
}

void TFccies::rows_shown() {
    const Core* c = core();
    Label1->setVisible(c && c->run.base_ccy.isEmpty());
}

void TFccies::reload_at(const QString& position) {
    const Core* c = core();
    if (!c) return;
    // An empty position falls back to the selected currency: reload_at() with bals_ccy set to EUR
    // reloads standing on EUR.
    reload(position.isEmpty() ? c->run.bals_ccy : position);
}

void TFccies::showEvent(QShowEvent* e) {
    ListWindow::showEvent(e);
    // each opening stands on the selected currency
    if (const Core* c = core()) go_to_key(c->run.bals_ccy);
}

void TFccies::show_currencies() {
    // While the chooser runs modally, the list is not shown over it.
    if (choosing_) return;
    show_list();
}

bool TFccies::choose_ccy(QString& ccy) {
    if (isVisible()) hide();  // shown as the list: the chooser runs modally
    // Cleared first, so a cancel, or a close without a chosen row, returns false and leaves ccy
    // untouched; set_choosing(false) runs whatever the result.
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
    // In the chooser an empty row does nothing and keeps the dialog open; a code is stored and
    // accepted.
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
    // Commits only when the details dialog returns true, then reloads on the selected currency.
    if (!ccy_details(*c, QLatin1Char('N'), QString())) return;
    commit_work(*c);
    reload_at();
}

void TFccies::Details1Click() {
    Core* c = core();
    const QString code = current_code();
    if (!c || code.isEmpty()) return;
    // Reloads on the edited code only when the dialog returns true.
    if (ccy_details(*c, QLatin1Char('E'), code)) reload_at(code);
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
    // After the delete is committed, the rates window of the deleted code is closed and the list
    // reloads on the selected currency.
    if (!delete_ccy(*c, code)) return;
    commit_work(*c);
    // the lists of a currency that is gone show the base currency again
    if (c->run.bals_ccy == code) c->run.bals_ccy = c->run.base_ccy;
    close_rates_of(code);
    reload_at();
}

void TFccies::updateActions() {
    // Each popup item needs a current row.
    const bool row = !current_code().isEmpty();
    for (QAction* a : {Details1, Rates1, Delete1}) a->setEnabled(row);
}

TFccies* currency_list(Core& core) {
    // The constructor sets Fccies, since it is null at that point; each call attaches the given
    // core, and choose_ccy goes through this window.
    if (!Fccies) new TFccies;  // made at start-up in the program; here for callers without it
    Fccies->attach_core(&core);
    return Fccies;
}

bool choose_ccy(Core& core, QString& ccy) { return currency_list(core)->choose_ccy(ccy); }

}  // namespace mintor::forms
