#include "forms/posting/txninpdays.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/reports/input_days.h"
#include "forms/common/grid_popup.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/placement.h"
#include "forms/common/rows_model.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/searchr.h"

namespace mintor::forms {

using namespace qwel;

TfTxnInpDays* FTxnInpDays = nullptr;

TfTxnInpDays::TfTxnInpDays(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FTxnInpDays"));
    setWindowTitle(QStringLiteral("Days with transaction input"));

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));

    Query1 = new RowsModel({{QStringLiteral("Input day")}}, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    set_up_rows_grid(DBGrid1, Query1);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    top->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ListTransactions1 = named_action(PopupMenu1, "ListTransactions1", QStringLiteral("&List transactions"));

    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(ListTransactions1, &QAction::triggered, this, &TfTxnInpDays::ListTransactions1Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) ListTransactions1Click();
    });
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        Core* c = core();
        if (i.isValid() && c && c->settings.one_click_select) ListTransactions1Click();
    });

    resize(220, 420);
    if (forms_ini_open()) restore_form_geometry(this);
    register_closable_form(this);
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
    unregister_closable_form(this);
    if (forms_ini_open()) save_form_geometry(this);
}

Core* TfTxnInpDays::core() const { return core_ ? core_ : app_core(); }

void TfTxnInpDays::show_days() {
    reload();
    if (!isVisible()) show_near_pointer(this);
    raise();
    activateWindow();
    DBGrid1->setFocus();
}

void TfTxnInpDays::reload() {
    Core* c = core();
    if (!c) return;
    std::vector<QStringList> rows;
    std::vector<QVariant> keys;
    for (int d : input_days(*c)) {
        rows.push_back({d > 0 ? format_date_int(d) : QString()});
        keys.emplace_back(d);
    }
    const int count = int(rows.size());
    Query1->set_rows(std::move(rows), std::move(keys));
    go_to_grid_row(DBGrid1, count - 1);  // the latest input day
}

Date TfTxnInpDays::current_day() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? int_to_date(Query1->key(i.row()).toInt()) : Date{};
}

void TfTxnInpDays::ListTransactions1Click() {
    Core* c = core();
    const Date d = current_day();
    if (c && !is_null_date(d)) search_input_day(*c, d);
}

bool TfTxnInpDays::eventFilter(QObject* o, QEvent* e) {
    QPoint pos;
    bool from_keyboard = false;
    if (view_context_menu(DBGrid1, o, e, pos, from_keyboard)) {
        stand_on_clicked_row(DBGrid1, pos, from_keyboard);
        ListTransactions1->setEnabled(!is_null_date(current_day()));
        popup_on_view(DBGrid1, PopupMenu1, pos, from_keyboard);
        return true;
    }
    if (grid_key(DBGrid1, o, e, [this] { ListTransactions1Click(); }, nullptr)) return true;
    return QDialog::eventFilter(o, e);
}

TfTxnInpDays* input_days_window(Core& core) {
    if (!FTxnInpDays) new TfTxnInpDays;
    FTxnInpDays->attach_core(&core);
    return FTxnInpDays;
}

}  // namespace mintor::forms
