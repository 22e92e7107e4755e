/*
 * Shows the exchange rates of one currency in a list window, one row per rate, with the rate's
 * date as an integer for the row id. show_rates, reached through rates_window, refuses the base
 * currency, selects the currency for the run, reloads and shows the list. New1Click and
 * DeleteRate1Click change the rates through the core and reload the list. close_rates_of closes
 * the window when the currency it shows is deleted.
 */
#include "forms/currencies/rates.h"

#include <QAction>
#include <QLabel>

#include "core/db/transactions.h"
#include "core/store/rates.h"
#include "forms/common/named_widget.h"
#include "forms/currencies/ratedets.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFRates* FRates = nullptr;

TFRates::TFRates(QWidget* parent)
    : ListWindow("FRates", QStringLiteral("Exchange rates"), {{QStringLiteral("Date")}, {QStringLiteral("Rate"), true}},
                 QSize(300, 380), parent) {
    start_on_last_row(true);  // the latest rate
    fit_columns_on_reload(true);
    New1 = menu_item("New1", QStringLiteral("&New"));
    New1->setShortcut(QKeySequence(Qt::Key_Insert));
    Export1 = export_item();
    Panel1 = named_widget<QLabel>(this, "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setMargin(3);
    insert_above_grid(Panel1);
    DeleteRate1 = popup_item("DeleteRate1", QStringLiteral("Delete rate"));
    set_delete_action(DeleteRate1);

    connect(New1, &QAction::triggered, this, &TFRates::New1Click);
    connect(DeleteRate1, &QAction::triggered, this, &TFRates::DeleteRate1Click);
    // a window of one ledger's rates closes when the ledger changes
    if (!FRates) FRates = this;
}

TFRates::~TFRates() {
    if (FRates == this) FRates = nullptr;
}

bool TFRates::show_rates(const QString& ccy) {
    Core* c = core();
    if (!c) return false;
    // The base currency has no rates, so the window stays closed and the call returns false.
    if (ccy == c->run.base_ccy) {
        show_msg(QStringLiteral("Rate for base currency is always 1.00000"));
        return false;
    }
    ccy_ = ccy;
    // Showing a currency's rates makes it the run's selected currency.
    c->run.bals_ccy = ccy;
    setWindowTitle(QStringLiteral("Exchange rates for currency ") + ccy);
    Panel1->setText(QStringLiteral(" \"Rate\" is the amount of ") + ccy + QStringLiteral(" per 1 ") + c->run.base_ccy);
    reload();  // on the latest rate
    show_list();
    return true;
}

bool TFRates::load_rows(Core& c, RowsData& rows) {
    // The row id is the date as an integer, so current_date can turn the current row back into its
    // date.
    for (const RateRow& r : rate_rows(c, ccy_)) rows.add(date_to_int(r.rdate), {format_date(r.rdate), rate_text(r.rate)});
    return true;
}

Date TFRates::current_date() const {
    const int d = current_id();
    // With no current row the id is 0 or less, which gives the null date.
    return d > 0 ? int_to_date(d) : Date{};
}

// Delete is enabled only while a row is current.
void TFRates::updateActions() { DeleteRate1->setEnabled(!is_null_date(current_date())); }

void TFRates::New1Click() {
    Core* c = core();
    if (!c || ccy_.isEmpty()) return;
    const Date d = rate_entry(*c, ccy_);
    // The list reloads on the new rate's date so that its row becomes current. A cancel leaves the
    // list as it was.
    if (!is_null_date(d)) reload(date_to_int(d));
}

void TFRates::DeleteRate1Click() {
    Core* c = core();
    const Date d = current_date();
    if (!c || is_null_date(d)) return;
    // When the core refuses the delete, nothing is committed and the list is not refreshed.
    if (!delete_rate(*c, ccy_, d)) return;
    commit_work(*c);
    refresh();
}

QString TFRates::export_title() const { return QStringLiteral("MINTOR2 ") + windowTitle(); }

TFRates* rates_window(Core& core) {
    if (!FRates) new TFRates;  // made at start-up in the program; here for callers without it
    FRates->attach_core(&core);
    return FRates;
}

bool show_rates(Core& core, const QString& ccy) { return rates_window(core)->show_rates(ccy); }

void close_rates_of(const QString& ccy) {
    // Only a visible window showing that currency is closed.
    if (FRates && FRates->isVisible() && FRates->ccy() == ccy) FRates->close();
}

}  // namespace mintor::forms
