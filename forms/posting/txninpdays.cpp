/*
 * Lists the days on which transactions were entered, one row per day keyed by its date as an
 * integer, and opens the transactions of the chosen day through search_input_day. The first
 * instance stores itself in FTxnInpDays and installs the main hooks' input_days entry, and it
 * clears both when destroyed. input_days_window creates the window on demand and binds it to the
 * given core.
 */
#include "forms/posting/txninpdays.h"

#include <QAction>

#include "core/reports/input_days.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/searchr.h"

namespace mintor::forms {

using namespace qwel;

TfTxnInpDays* FTxnInpDays = nullptr;

TfTxnInpDays::TfTxnInpDays(QWidget* parent)
    : ListWindow("FTxnInpDays", QStringLiteral("Days with transaction input"), {{QStringLiteral("Input day")}},
                 QSize(220, 420), parent) {
    start_on_last_row(true);  // the latest input day
    ListTransactions1 = popup_item("ListTransactions1", QStringLiteral("&List transactions"));
    set_choose_action(ListTransactions1, true);
    connect(ListTransactions1, &QAction::triggered, this, &TfTxnInpDays::ListTransactions1Click);

    if (!FTxnInpDays) {
        FTxnInpDays = this;
        main_hooks().input_days = [] {
            if (Core* c = FTxnInpDays ? FTxnInpDays->core() : nullptr) input_days_window(*c)->show_days();
        };
    }
}

TfTxnInpDays::~TfTxnInpDays() {
    if (FTxnInpDays == this) {
        main_hooks().input_days = nullptr;
        FTxnInpDays = nullptr;
    }
}

void TfTxnInpDays::show_days() {
    reload();  // on the latest day, wherever it stood before
    show_list();
}

bool TfTxnInpDays::load_rows(Core& c, RowsData& rows) {
    // A day of zero or less still makes a row, with an empty cell. current_day turns that id into
    // a date, and the is_null_date test in updateActions disables List transactions for it.
    for (int d : input_days(c)) rows.add(d, {d > 0 ? format_date_int(d) : QString()});
    return true;
}

Date TfTxnInpDays::current_day() const { return int_to_date(current_id()); }

void TfTxnInpDays::updateActions() { ListTransactions1->setEnabled(!is_null_date(current_day())); }

void TfTxnInpDays::ListTransactions1Click() {
    Core* c = core();
    const Date d = current_day();
    if (c && !is_null_date(d)) search_input_day(*c, d);
}

TfTxnInpDays* input_days_window(Core& core) {
    if (!FTxnInpDays) new TfTxnInpDays;
    FTxnInpDays->attach_core(&core);
    return FTxnInpDays;
}

}  // namespace mintor::forms
