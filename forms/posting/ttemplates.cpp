#include "forms/posting/ttemplates.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/maintenance/template_use.h"
#include "core/maintenance/templates.h"
#include "forms/common/grid_popup.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/placement.h"
#include "forms/common/rows_model.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/dptxn.h"
#include "forms/reports/searchr.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFttemplates* Fttemplates = nullptr;

TFttemplates::TFttemplates(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fttemplates"));
    setWindowTitle(QStringLiteral("Transaction templates"));

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));
    Refresh1 = named_action(MainMenu1, "Refresh1", QStringLiteral("&Refresh"));
    New1 = named_action(MainMenu1, "New1", QStringLiteral("&New"));
    New1->setEnabled(false);

    Query1 = new RowsModel({{QStringLiteral("Template")}}, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    set_up_rows_grid(DBGrid1, Query1);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    top->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    UseTemplate1 = named_action(PopupMenu1, "UseTemplate1", QStringLiteral("&Use template"));
    PopupMenu1->addSeparator();
    ViewDetails1 = named_action(PopupMenu1, "ViewDetails1", QStringLiteral("&View details"));
    Rename1 = named_action(PopupMenu1, "Rename1", QStringLiteral("&Rename"));
    Delete1 = named_action(PopupMenu1, "Delete1", QStringLiteral("&Delete"));

    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(Refresh1, &QAction::triggered, this, [this] { reload(current_txnid()); });
    connect(New1, &QAction::triggered, this, &TFttemplates::New1Click);
    connect(UseTemplate1, &QAction::triggered, this, &TFttemplates::UseTemplate1Click);
    connect(ViewDetails1, &QAction::triggered, this, &TFttemplates::ViewDetails1Click);
    connect(Rename1, &QAction::triggered, this, &TFttemplates::Rename1Click);
    connect(Delete1, &QAction::triggered, this, &TFttemplates::Delete1Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) UseTemplate1Click();
    });
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        Core* c = core();
        if (i.isValid() && c && c->settings.one_click_select) UseTemplate1Click();
    });

    resize(380, 420);
    if (forms_ini_open()) restore_form_geometry(this);
    register_closable_form(this);
    if (!Fttemplates) {
        Fttemplates = this;
        main_hooks().templates = [] {
            if (Core* c = Fttemplates ? Fttemplates->core() : nullptr) templates_window(*c)->show_for(0);
        };
    }
}

TFttemplates::~TFttemplates() {
    if (Fttemplates == this) {
        main_hooks().templates = nullptr;
        Fttemplates = nullptr;
    }
    unregister_closable_form(this);
    if (forms_ini_open()) save_form_geometry(this);
}

Core* TFttemplates::core() const { return core_ ? core_ : app_core(); }

void TFttemplates::show_for(int candidate) {
    candidate_ = candidate > 0 ? candidate : 0;
    New1->setEnabled(candidate_ > 0);
    reload(current_txnid());
    if (!isVisible()) show_near_pointer(this);
    raise();
    activateWindow();
    DBGrid1->setFocus();
}

void TFttemplates::done(int r) {
    New1->setEnabled(false);
    candidate_ = 0;
    QDialog::done(r);
}

void TFttemplates::reload(int at_txnid) {
    Core* c = core();
    if (!c) return;
    std::vector<QStringList> rows;
    std::vector<QVariant> keys;
    for (const TemplateRow& t : template_rows(*c)) {
        rows.push_back({t.ttname});
        keys.emplace_back(t.txnid);
    }
    Query1->set_rows(std::move(rows), std::move(keys));
    const int row = at_txnid > 0 ? Query1->row_of(at_txnid) : -1;
    go_to_grid_row(DBGrid1, row >= 0 ? row : 0);
}

int TFttemplates::current_txnid() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? Query1->key(i.row()).toInt() : 0;
}

void TFttemplates::New1Click() {
    Core* c = core();
    if (!c || candidate_ <= 0) return;
    if (!make_template(*c, candidate_)) return;
    commit_work(*c);
    New1->setEnabled(false);
    reload(candidate_);
}

void TFttemplates::UseTemplate1Click() {
    Core* c = core();
    const int txnid = current_txnid();
    if (!c || txnid <= 0) return;
    const int new_id = use_template(*c, txnid);
    if (new_id <= 0) return;
    forms::show_txn_details(*c, new_id);
    close();
}

void TFttemplates::ViewDetails1Click() {
    Core* c = core();
    const int txnid = current_txnid();
    if (c && txnid > 0) forms::show_txn_details(*c, txnid);
}

void TFttemplates::Rename1Click() {
    Core* c = core();
    const QModelIndex i = DBGrid1->currentIndex();
    if (!c || !i.isValid()) return;
    const int txnid = Query1->key(i.row()).toInt();
    QString name = Query1->text(i.row(), 0);
    if (!ask_text_max(QStringLiteral("Template name"), name, kTemplateNameWidth)) return;
    if (!rename_template(*c, txnid, name)) return;
    commit_work(*c);
    reload(txnid);
}

void TFttemplates::Delete1Click() {
    Core* c = core();
    const int txnid = current_txnid();
    if (!c || txnid <= 0) return;
    if (!ask_yes(QStringLiteral("Delete template?"))) return;
    const int row = DBGrid1->currentIndex().row();
    if (!delete_template(*c, txnid)) return;
    commit_work(*c);
    reload();
    go_to_grid_row(DBGrid1, std::min(row, Query1->rowCount() - 1));
}

void TFttemplates::open_popup(const QPoint& pos, bool from_keyboard) {
    stand_on_clicked_row(DBGrid1, pos, from_keyboard);
    const bool on_row = current_txnid() > 0;
    for (QAction* a : {UseTemplate1, ViewDetails1, Rename1, Delete1}) a->setEnabled(on_row);
    popup_on_view(DBGrid1, PopupMenu1, pos, from_keyboard);
}

bool TFttemplates::eventFilter(QObject* o, QEvent* e) {
    QPoint pos;
    bool from_keyboard = false;
    if (view_context_menu(DBGrid1, o, e, pos, from_keyboard)) {
        open_popup(pos, from_keyboard);
        return true;
    }
    if (grid_key(DBGrid1, o, e, [this] { UseTemplate1Click(); }, [this] { Delete1Click(); })) return true;
    return QDialog::eventFilter(o, e);
}

TFttemplates* templates_window(Core& core) {
    if (!Fttemplates) new TFttemplates;
    Fttemplates->attach_core(&core);
    return Fttemplates;
}

void show_templates_for(Core& core, int txnid) { templates_window(core)->show_for(txnid); }

int use_template(Core& core, int txnid) {
    TTxn rec;
    switch (template_pattern(core, txnid, rec)) {
        case TemplatePattern::Missing:
            return 0;
        case TemplatePattern::RepeaterInstance:
            // repeating transactions are not copied from templates: their instances are listed
            search_master_insts(core, rec.masterid, 0);
            return 0;
        case TemplatePattern::Ready:
            break;
    }
    MainHooks& h = main_hooks();
    if (!h.enter_new_txn) {
        not_supported(QStringLiteral("Use template"));
        return 0;
    }
    int new_id = 0;
    if (!h.enter_new_txn(rec, new_id) || new_id <= 0) return 0;
    commit_work(core);
    h.last_txn_id = new_id;
    return new_id;
}

}  // namespace mintor::forms
