#include "forms/currencies/rates.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/store/rates.h"
#include "forms/common/grid_popup.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/placement.h"
#include "forms/common/rows_model.h"
#include "forms/currencies/ratedets.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/export_menu.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFRates* FRates = nullptr;

TFRates::TFRates(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRates"));
    setWindowTitle(QStringLiteral("Exchange rates"));

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));
    New1 = named_action(MainMenu1, "New1", QStringLiteral("&New"));
    New1->setShortcut(QKeySequence(Qt::Key_Insert));
    Export1 = named_action(MainMenu1, "Export1", QStringLiteral("&Export"));

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setMargin(3);
    top->addWidget(Panel1);

    Query1 = new RowsModel({{QStringLiteral("Date")}, {QStringLiteral("Rate"), true}}, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    set_up_rows_grid(DBGrid1, Query1);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    top->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    DeleteRate1 = named_action(PopupMenu1, "DeleteRate1", QStringLiteral("Delete rate"));

    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(New1, &QAction::triggered, this, &TFRates::New1Click);
    connect(Export1, &QAction::triggered, this, &TFRates::Export1Click);
    connect(DeleteRate1, &QAction::triggered, this, &TFRates::DeleteRate1Click);

    resize(300, 380);
    if (forms_ini_open()) restore_form_geometry(this);
    // a window of one ledger's rates closes when the ledger changes
    register_closable_form(this);
    if (!FRates) FRates = this;
}

TFRates::~TFRates() {
    unregister_closable_form(this);
    if (forms_ini_open()) save_form_geometry(this);
    if (FRates == this) FRates = nullptr;
}

Core* TFRates::core() const { return core_ ? core_ : app_core(); }

bool TFRates::show_rates(const QString& ccy) {
    Core* c = core();
    if (!c) return false;
    if (ccy == c->run.base_ccy) {
        show_msg(QStringLiteral("Rate for base currency is always 1.00000"));
        return false;
    }
    ccy_ = ccy;
    c->run.bals_ccy = ccy;
    setWindowTitle(QStringLiteral("Exchange rates for currency ") + ccy);
    Panel1->setText(QStringLiteral(" \"Rate\" is the amount of ") + ccy + QStringLiteral(" per 1 ") + c->run.base_ccy);
    reload();
    if (!isVisible()) show_near_pointer(this);
    raise();
    activateWindow();
    DBGrid1->setFocus();
    return true;
}

void TFRates::reload(Date position) {
    Core* c = core();
    if (!c) return;
    std::vector<QStringList> rows;
    std::vector<QVariant> keys;
    for (const RateRow& r : rate_rows(*c, ccy_)) {
        rows.push_back({format_date(r.rdate), rate_text(r.rate)});
        keys.emplace_back(date_to_int(r.rdate));
    }
    const int count = int(rows.size());
    Query1->set_rows(std::move(rows), std::move(keys));
    fit_grid_columns(DBGrid1);
    const int row = is_null_date(position) ? -1 : Query1->row_of(date_to_int(position));
    go_to_grid_row(DBGrid1, row >= 0 ? row : count - 1);
}

Date TFRates::current_date() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? int_to_date(Query1->key(i.row()).toInt()) : Date{};
}

void TFRates::New1Click() {
    Core* c = core();
    if (!c || ccy_.isEmpty()) return;
    const Date d = rate_entry(*c, ccy_);
    if (!is_null_date(d)) reload(d);
}

void TFRates::DeleteRate1Click() {
    Core* c = core();
    const Date d = current_date();
    if (!c || is_null_date(d)) return;
    if (!delete_rate(*c, ccy_, d)) return;
    commit_work(*c);
    const int row = DBGrid1->currentIndex().row();
    reload();
    go_to_grid_row(DBGrid1, std::min(row, Query1->rowCount() - 1));
}

void TFRates::Export1Click() { export_to_clipboard(DBGrid1, QStringLiteral("MINTOR2 ") + windowTitle()); }

void TFRates::open_popup(const QPoint& pos, bool from_keyboard) {
    stand_on_clicked_row(DBGrid1, pos, from_keyboard);
    DeleteRate1->setEnabled(!is_null_date(current_date()));
    popup_on_view(DBGrid1, PopupMenu1, pos, from_keyboard);
}

bool TFRates::eventFilter(QObject* o, QEvent* e) {
    QPoint pos;
    bool from_keyboard = false;
    if (view_context_menu(DBGrid1, o, e, pos, from_keyboard)) {
        open_popup(pos, from_keyboard);
        return true;
    }
    if (grid_key(DBGrid1, o, e, nullptr, [this] { DeleteRate1Click(); })) return true;
    return QDialog::eventFilter(o, e);
}

TFRates* rates_window(Core& core) {
    if (!FRates) new TFRates;  // made at start-up in the program; here for callers without it
    FRates->attach_core(&core);
    return FRates;
}

bool show_rates(Core& core, const QString& ccy) { return rates_window(core)->show_rates(ccy); }

void close_rates_of(const QString& ccy) {
    if (FRates && FRates->isVisible() && FRates->ccy() == ccy) FRates->close();
}

}  // namespace mintor::forms
