#include "forms/repeaters/remdrs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/db/connection.h"
#include "core/db/transactions.h"
#include "forms/common/grid_popup.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/placement.h"
#include "forms/common/rows_model.h"
#include "forms/common/run_hook.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/repeaters/rmdets.h"
#include "qwellib/dates.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

TFRemdrs* FRemdrs = nullptr;

namespace {
constexpr int kTextShown = 80;
}

TFRemdrs::TFRemdrs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRemdrs"));
    setWindowTitle(QStringLiteral("Reminders"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));
    Refresh1 = named_action(MainMenu1, "Refresh1", QStringLiteral("&Refresh"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    Filter1 = MainMenu1->addMenu(QStringLiteral("FILTER"));
    Filter1->setObjectName(QStringLiteral("Filter1"));
    ViewCurrent1 = named_action(Filter1, "ViewCurrent1", QStringLiteral("View current"));
    ViewAll1 = named_action(Filter1, "ViewAll1", QStringLiteral("View all"));
    one_ticked_of(this, {ViewCurrent1, ViewAll1}, ViewCurrent1);
    New1 = named_action(MainMenu1, "New1", QStringLiteral("&New"));
    New1->setShortcut(QKeySequence(Qt::Key_Insert));

    Query1 = new RowsModel({{QStringLiteral("Start"), true},
                            {QStringLiteral("Deadline"), true},
                            {QStringLiteral("Counterparty")},
                            {QStringLiteral("Category")},
                            {QStringLiteral("Text")}},
                           this);
    Query1->setObjectName(QStringLiteral("Query1"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    set_up_rows_grid(DBGrid1, Query1);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    top->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ViewTxn1 = named_action(PopupMenu1, "ViewTxn1", QStringLiteral("View transaction"));
    Redate1 = named_action(PopupMenu1, "Redate1", QStringLiteral("Re-date reminder"));
    PopupMenu1->addSeparator();
    Delete1 = named_action(PopupMenu1, "Delete1", QStringLiteral("Delete reminder"));

    connect(Close1, &QAction::triggered, this, &TFRemdrs::reject);
    connect(Refresh1, &QAction::triggered, this, [this] { refresh_remdr_list(current_id()); });
    connect(ViewCurrent1, &QAction::triggered, this, &TFRemdrs::ViewCurrent1Click);
    connect(ViewAll1, &QAction::triggered, this, &TFRemdrs::ViewAll1Click);
    connect(New1, &QAction::triggered, this, &TFRemdrs::New1Click);
    connect(ViewTxn1, &QAction::triggered, this, &TFRemdrs::ViewTxn1Click);
    connect(Redate1, &QAction::triggered, this, &TFRemdrs::Redate1Click);
    connect(Delete1, &QAction::triggered, this, &TFRemdrs::Delete1Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFRemdrs::ViewTxn1Click);

    resize(760, 300);
    if (forms_ini_open()) restore_form_geometry(this);
    register_closable_form(this);
    if (FRemdrs) return;
    FRemdrs = this;
    MainHooks& h = main_hooks();
    h.reminders = [] {
        if (Core* c = app_core()) remdr_list(*c)->show_remdr_list();
    };
    h.reminders_form = [] { return static_cast<QWidget*>(FRemdrs); };
    h.reminder_check = [] {
        if (Core* c = app_core()) remdr_list(*c)->check_reminders_at_start();
    };
}

TFRemdrs::~TFRemdrs() {
    unregister_closable_form(this);
    if (forms_ini_open()) save_form_geometry(this);
    if (FRemdrs == this) {
        FRemdrs = nullptr;
        MainHooks& h = main_hooks();
        h.reminders = nullptr;
        h.reminders_form = nullptr;
        h.reminder_check = nullptr;
    }
}

Core* TFRemdrs::core() const { return core_ ? core_ : app_core(); }

int TFRemdrs::current_id() const {
    const RemdrRow* r = current_row();
    return r ? r->id : 0;
}

const RemdrRow* TFRemdrs::current_row() const {
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || i.row() >= int(rows_.size())) return nullptr;
    return &rows_[size_t(i.row())];
}

void TFRemdrs::show_remdr_list() {
    show_near_pointer(this);
    raise();
    activateWindow();
}

void TFRemdrs::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    refresh_remdr_list(current_id());
    DBGrid1->setFocus();
}

void TFRemdrs::refresh_remdr_list(int position) {
    Core* c = core();
    if (!c || !database_open(*c)) return;
    rows_ = remdr_rows(*c, ViewCurrent1->isChecked(), qwel::today());
    std::vector<QStringList> rows;
    std::vector<QVariant> keys;
    for (const RemdrRow& r : rows_) {
        rows.push_back({qwel::format_date_int(r.rmdate), qwel::format_date_int(r.tgdate), r.cpty, r.ctgy,
                        r.text.trimmed().left(kTextShown)});
        keys.emplace_back(r.id);
    }
    Query1->set_rows(std::move(rows), std::move(keys));
    fit_grid_columns(DBGrid1);
    const int row = position > 0 ? Query1->row_of(position) : -1;
    go_to_grid_row(DBGrid1, row >= 0 ? row : 0);
}

void TFRemdrs::check_reminders_at_start() {
    outstanding_ = false;
    Core* c = core();
    if (!c || !database_open(*c) || c->settings.db_frozen) return;
    ViewCurrent1Click();
    show_remdr_list();
    if (!rows_.empty()) {
        activateWindow();
        qwel::show_msg(QStringLiteral("You have outstanding reminder(s)"));
        outstanding_ = true;
    } else {
        c->settings.ignored_remdrs = 0;
    }
}

void TFRemdrs::ViewCurrent1Click() {
    ViewCurrent1->setChecked(true);
    Filter1->setTitle(QStringLiteral("FILTER"));
    refresh_remdr_list(current_id());
}

void TFRemdrs::ViewAll1Click() {
    ViewAll1->setChecked(true);
    Filter1->setTitle(QStringLiteral("Filter"));
    refresh_remdr_list(current_id());
}

void TFRemdrs::New1Click() {
    Core* c = core();
    if (!c) return;
    const int id = new_reminder(*c);  // stored and committed by the dialog
    if (id < 1) return;
    commit_work(*c);
    refresh_remdr_list(id);
}

void TFRemdrs::ViewTxn1Click() {
    const RemdrRow* r = current_row();
    if (!r) return;
    call_hook(main_hooks().show_txn_details, QStringLiteral("View transaction"), r->txnid);
}

void TFRemdrs::Redate1Click() {
    Core* c = core();
    const RemdrRow* r = current_row();
    if (!c || !r) return;
    const int id = r->id;
    qwel::Date d = qwel::int_to_date(r->rmdate);
    if (!qwel::is_valid_date(d)) d = qwel::today();
    if (!qwel::ask_date(QStringLiteral("Re-date reminder"), d)) return;
    if (!redate_reminder(*c, id, d)) return;
    commit_work(*c);
    refresh_remdr_list(id);
}

void TFRemdrs::Delete1Click() {
    Core* c = core();
    const RemdrRow* r = current_row();
    if (!c || !r) return;
    const int id = r->id;
    if (!qwel::ask_ok(QStringLiteral("Delete reminder"))) return;
    if (!delete_reminder(*c, id)) return;
    commit_work(*c);
    refresh_remdr_list();
    outstanding_ = false;
    c->settings.ignored_remdrs = 0;
}

void TFRemdrs::PopupMenu1Popup() {
    const RemdrRow* r = current_row();
    ViewTxn1->setEnabled(r && r->txnid > 0);
    Redate1->setEnabled(r != nullptr);
    Delete1->setEnabled(r != nullptr);
}

void TFRemdrs::reject() {
    Core* c = core();
    if (c && !reminder_list_may_close(*c, outstanding_)) return;
    QDialog::reject();
}

void TFRemdrs::closeEvent(QCloseEvent* e) {
    // The window's own close button is the user's close; the program's closes (minimising
    // the main form, changing or closing the ledger) always go through.
    Core* c = core();
    if (e->spontaneous() && c && !c->terminating && !reminder_list_may_close(*c, outstanding_)) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFRemdrs::open_popup(const QPoint& pos, bool from_keyboard) {
    stand_on_clicked_row(DBGrid1, pos, from_keyboard);
    PopupMenu1Popup();
    popup_on_view(DBGrid1, PopupMenu1, pos, from_keyboard);
}

bool TFRemdrs::eventFilter(QObject* o, QEvent* e) {
    QPoint pos;
    bool from_keyboard = false;
    if (view_context_menu(DBGrid1, o, e, pos, from_keyboard)) {
        open_popup(pos, from_keyboard);
        return true;
    }
    if (grid_key(DBGrid1, o, e, [this] { ViewTxn1Click(); }, [this] { Delete1Click(); })) return true;
    return QDialog::eventFilter(o, e);
}

TFRemdrs* remdr_list(Core& core) {
    if (!FRemdrs) new TFRemdrs;
    FRemdrs->attach_core(&core);
    return FRemdrs;
}

}  // namespace mintor::forms
