#include "forms/repeaters/rptrs.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/repeaters/repeater_delete.h"
#include "core/repeaters/repeaters.h"
#include "core/repeaters/rptr_list.h"
#include "core/store/repeaters_store.h"
#include "core/store/rptr_record.h"
#include "core/store/txntypes.h"
#include "forms/common/grid_popup.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/placement.h"
#include "forms/common/rows_model.h"
#include "forms/common/run_hook.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/searchr.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

TFRptrs* FRptrs = nullptr;

TFRptrs::TFRptrs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRptrs"));
    setWindowTitle(QStringLiteral("Repeating transactions"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));
    Refresh1 = named_action(MainMenu1, "Refresh1", QStringLiteral("&Refresh"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    Filter1 = MainMenu1->addMenu(QStringLiteral("Filter"));
    Filter1->setObjectName(QStringLiteral("Filter1"));
    Active1 = named_action(Filter1, "Active1", QStringLiteral("Active"));
    All1 = named_action(Filter1, "All1", QStringLiteral("All"));
    one_ticked_of(this, {Active1, All1}, Active1);
    Filter1->addSeparator();
    Weed1 = named_action(Filter1, "Weed1", QStringLiteral("Weed"));

    Query1 = new RowsModel({{QStringLiteral("Id"), true},
                            {QStringLiteral("Freq")},
                            {QStringLiteral("Txn type")},
                            {QStringLiteral("Amount"), true},
                            {QStringLiteral("Accname1")},
                            {QStringLiteral("Accname2")},
                            {QStringLiteral("Start date"), true},
                            {QStringLiteral("End date"), true},
                            {QStringLiteral("Active?")},
                            {QStringLiteral("Accname4")}},
                           this);
    Query1->setObjectName(QStringLiteral("Query1"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    set_up_rows_grid(DBGrid1, Query1);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    top->addWidget(DBGrid1, 1);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    top->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Details1 = named_action(PopupMenu1, "Details1", QStringLiteral("Details"));
    Instances1 = named_action(PopupMenu1, "Instances1", QStringLiteral("Instances"));
    Deactivate1 = named_action(PopupMenu1, "Deactivate1", QStringLiteral("Deactivate"));
    Delete1 = named_action(PopupMenu1, "Delete1", QStringLiteral("Delete"));

    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(Refresh1, &QAction::triggered, this, &TFRptrs::Refresh1Click);
    connect(Active1, &QAction::triggered, this, [this] { refresh_rptr_list(current_id()); });
    connect(All1, &QAction::triggered, this, [this] { refresh_rptr_list(current_id()); });
    connect(Weed1, &QAction::triggered, this, &TFRptrs::Weed1Click);
    connect(Filter1, &QMenu::aboutToShow, this, &TFRptrs::Filter1Popup);
    connect(Details1, &QAction::triggered, this, &TFRptrs::Details1Click);
    connect(Instances1, &QAction::triggered, this, &TFRptrs::Instances1Click);
    connect(Deactivate1, &QAction::triggered, this, &TFRptrs::Deactivate1Click);
    connect(Delete1, &QAction::triggered, this, &TFRptrs::Delete1Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFRptrs::Details1Click);

    resize(960, 380);
    if (forms_ini_open()) restore_form_geometry(this);
    register_closable_form(this);
    if (FRptrs) return;
    FRptrs = this;
    main_hooks().repeaters = [] {
        if (Core* c = app_core()) rptr_list(*c)->show_rptr_list();
    };
}

TFRptrs::~TFRptrs() {
    unregister_closable_form(this);
    if (forms_ini_open()) save_form_geometry(this);
    if (FRptrs == this) {
        FRptrs = nullptr;
        main_hooks().repeaters = nullptr;
    }
}

Core* TFRptrs::core() const { return core_ ? core_ : app_core(); }

int TFRptrs::current_id() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? Query1->key(i.row()).toInt() : 0;
}

bool TFRptrs::current_active() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() && size_t(i.row()) < active_.size() && active_[size_t(i.row())];
}

void TFRptrs::show_rptr_list() {
    show_near_pointer(this);
    raise();
    activateWindow();
}

void TFRptrs::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    refresh_rptr_list(current_id());
    DBGrid1->setFocus();
}

void TFRptrs::refresh_rptr_list(int position) {
    Core* c = core();
    if (!c) return;
    const bool active_only = Active1->isChecked();
    std::vector<QStringList> rows;
    std::vector<QVariant> keys;
    active_.clear();
    for (const RptrListRow& r : rptr_list_rows(*c, active_only)) {
        const QString type = r.type.isSpace() ? QString() : txn_type_short_name(r.type);
        rows.push_back({QString::number(r.id), rptr_freq_text(r), type, qwel::format_amount(r.amt), r.accname1,
                        r.accname2, QString::number(r.startdate), QString::number(r.enddate),
                        r.rptactive ? QStringLiteral("ACTIVE") : QString(), r.accname4});
        keys.emplace_back(r.id);
        active_.push_back(r.rptactive);
    }
    const int count = int(rows.size());
    Query1->set_rows(std::move(rows), std::move(keys));
    fit_grid_columns(DBGrid1);
    Filter1->setTitle(active_only ? QStringLiteral("FILTER") : QStringLiteral("Filter"));
    Panel1->setText(QString::number(count) + QStringLiteral(" items  "));
    const int row = position > 0 ? Query1->row_of(position) : -1;
    go_to_grid_row(DBGrid1, row >= 0 ? row : 0);
}

void TFRptrs::Refresh1Click() { refresh_rptr_list(current_id()); }

void TFRptrs::Filter1Popup() { Weed1->setEnabled(All1->isChecked()); }

void TFRptrs::PopupMenu1Popup() {
    const bool row = current_id() > 0;
    for (QAction* a : {Details1, Instances1, Delete1}) a->setEnabled(row);
    Deactivate1->setEnabled(row && current_active());
}

void TFRptrs::Details1Click() {
    Core* c = core();
    const int id = current_id();
    if (!c || id <= 0) return;
    TRptr master;
    if (!read_rptr(*c, id, master)) {
        qwel::show_msg(QStringLiteral("Repeater master not found ") + QString::number(id));
        return;
    }
    const TTxn rec = txn_from_rptr(*c, master);
    call_hook(main_hooks().show_record_details, QStringLiteral("Details"), rec);
}

void TFRptrs::Instances1Click() {
    Core* c = core();
    const int id = current_id();
    if (!c || id <= 0) return;
    search_master_insts(*c, id, 0);
    if (!qwel::ask_yes(QStringLiteral("Generate further instances ?"))) return;
    if (gen_more_insts(*c, id)) {
        commit_work(*c);
        refresh_rptr_list(id);
    }
}

void TFRptrs::Deactivate1Click() {
    Core* c = core();
    const int id = current_id();
    if (!c || id <= 0) return;
    if (!deactivate_rptr(*c, id)) return;
    commit_work(*c);
    refresh_rptr_list(id);
}

void TFRptrs::Delete1Click() {
    Core* c = core();
    const int id = current_id();
    if (!c || id <= 0) return;
    if (!delete_rptr(*c, id)) return;
    commit_work(*c);
    refresh_rptr_list();
}

void TFRptrs::Weed1Click() {
    Core* c = core();
    if (!c || !All1->isChecked()) return;
    if (!qwel::ask_yes(QStringLiteral("OK to delete all inactive Masters?\r(their Instances will be retained as "
                                      "stand-alone transactions)")))
        return;
    if (weed_inactive_rptrs(*c) < 0) return;
    commit_work(*c);
    qwel::show_msg(QStringLiteral("Weeded OK"));
    refresh_rptr_list();
}

void TFRptrs::open_popup(const QPoint& pos, bool from_keyboard) {
    stand_on_clicked_row(DBGrid1, pos, from_keyboard);
    PopupMenu1Popup();
    popup_on_view(DBGrid1, PopupMenu1, pos, from_keyboard);
}

bool TFRptrs::eventFilter(QObject* o, QEvent* e) {
    QPoint pos;
    bool from_keyboard = false;
    if (view_context_menu(DBGrid1, o, e, pos, from_keyboard)) {
        open_popup(pos, from_keyboard);
        return true;
    }
    if (grid_key(DBGrid1, o, e, [this] { Details1Click(); }, nullptr)) return true;
    return QDialog::eventFilter(o, e);
}

TFRptrs* rptr_list(Core& core) {
    if (!FRptrs) new TFRptrs;
    FRptrs->attach_core(&core);
    return FRptrs;
}

}  // namespace mintor::forms
