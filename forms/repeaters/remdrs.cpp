/*
 * Builds the reminder list window, a ListWindow whose grid has one row per reminder from
 * remdr_rows, filtered to the current ones or all of them, with a popup to view the reminded
 * transaction, re-date a reminder or delete it. The first window made registers itself in FRemdrs
 * and installs three main hooks that reach it through remdr_list, which makes the window on demand
 * and attaches the core. rows_ holds the loaded reminders in the order they were added to the
 * grid, and current_row_data indexes it by the current row. Each change goes through the core,
 * then commit_work, then a reload or refresh. outstanding_, set by the start-up check, is passed
 * to reminder_list_may_close when the user closes the window.
 */
#include "forms/repeaters/remdrs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAction>
#include <QMenu>

#include "core/db/connection.h"
#include "core/db/transactions.h"
#include "forms/common/named_action.h"
#include "forms/common/run_hook.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/repeaters/rmdets.h"
#include "qwellib/dates.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

// The registered window: set by the first one constructed, cleared only by that one's destructor.
TFRemdrs* FRemdrs = nullptr;

namespace {
// At most this many characters of the trimmed text reach the Text column, so a 200-character text
// shows its first 80.
constexpr int kTextShown = 80;
}

// Menus and popup are built and wired on every window, but the hooks are installed only when no
// window is registered yet.
TFRemdrs::TFRemdrs(QWidget* parent)
    : ListWindow("FRemdrs", QStringLiteral("Reminders"),
                 {{QStringLiteral("Start"), true},
                  {QStringLiteral("Deadline"), true},
                  {QStringLiteral("Counterparty")},
                  {QStringLiteral("Category")},
                  {QStringLiteral("Text")}},
                 QSize(760, 300), parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    fit_columns_on_reload(true);
    Filter1 = menu_menu("Filter1", QStringLiteral("FILTER"));
    ViewCurrent1 = named_action(Filter1, "ViewCurrent1", QStringLiteral("View current"));
    ViewAll1 = named_action(Filter1, "ViewAll1", QStringLiteral("View all"));
    // ViewCurrent1 starts ticked, and load_rows reads it, so a fresh list loads with the current
    // filter.
    one_ticked_of(this, {ViewCurrent1, ViewAll1}, ViewCurrent1);
    New1 = menu_item("New1", QStringLiteral("&New"));
    New1->setShortcut(QKeySequence(Qt::Key_Insert));

    ViewTxn1 = popup_item("ViewTxn1", QStringLiteral("View transaction"));
    Redate1 = popup_item("Redate1", QStringLiteral("Re-date reminder"));
    PopupMenu1->addSeparator();
    Delete1 = popup_item("Delete1", QStringLiteral("Delete reminder"));
    // the double click and Enter ask even for a free reminder (the details say it is not found)
    set_choose([this] { ViewTxn1Click(); });
    set_delete_action(Delete1);

    connect(ViewCurrent1, &QAction::triggered, this, &TFRemdrs::ViewCurrent1Click);
    connect(ViewAll1, &QAction::triggered, this, &TFRemdrs::ViewAll1Click);
    connect(New1, &QAction::triggered, this, &TFRemdrs::New1Click);
    connect(ViewTxn1, &QAction::triggered, this, &TFRemdrs::ViewTxn1Click);
    connect(Redate1, &QAction::triggered, this, &TFRemdrs::Redate1Click);
    connect(Delete1, &QAction::triggered, this, &TFRemdrs::Delete1Click);

    // A second window keeps working but is neither registered nor reachable through the hooks.
    if (FRemdrs) return;
    FRemdrs = this;
    MainHooks& h = main_hooks();
    // The hooks do nothing without an application core; otherwise they go through remdr_list, so a
    // window is made if none exists.
    h.reminders = [] {
        if (Core* c = app_core()) remdr_list(*c)->show_remdr_list();
    };
    h.reminders_form = [] { return static_cast<QWidget*>(FRemdrs); };
    h.reminder_check = [] {
        if (Core* c = app_core()) remdr_list(*c)->check_reminders_at_start();
    };
}

TFRemdrs::~TFRemdrs() {
    if (FRemdrs == this) {
        FRemdrs = nullptr;
        MainHooks& h = main_hooks();
        h.reminders = nullptr;
        h.reminders_form = nullptr;
        h.reminder_check = nullptr;
    }
}

const RemdrRow* TFRemdrs::current_row_data() const {
    const int row = current_row();
    // A negative row or one past rows_ gives null, which disables the popup items in updateActions
    // and makes each handler return early.
    return row >= 0 && row < int(rows_.size()) ? &rows_[size_t(row)] : nullptr;
}

bool TFRemdrs::load_rows(Core& c, RowsData& rows) {
    // Returning before rows_ is assigned leaves the previous load in place.
    if (!database_open(c)) return false;
    // Today's date is read at every load, so the current filter is judged against the day of the
    // refresh.
    rows_ = remdr_rows(c, ViewCurrent1->isChecked(), qwel::today());
    for (const RemdrRow& r : rows_)
        rows.add(r.id, {qwel::format_date_int(r.rmdate), qwel::format_date_int(r.tgdate), r.cpty, r.ctgy,
                        r.text.trimmed().left(kTextShown)});
    return true;
}

// Nothing is shown when there is no core, no open database or the database is frozen.
// ViewCurrent1Click refreshes under the current filter before the emptiness test, so that test
// sees only current reminders.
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
        // With nothing due, the ignored-reminders count in the settings goes back to 0.
        c->settings.ignored_remdrs = 0;
    }
}

void TFRemdrs::ViewCurrent1Click() {
    ViewCurrent1->setChecked(true);
    // The menu title is in capitals while the narrowing filter is on and in mixed case for all, so
    // the menu bar shows which filter applies.
    Filter1->setTitle(QStringLiteral("FILTER"));
    refresh();
}

void TFRemdrs::ViewAll1Click() {
    ViewAll1->setChecked(true);
    Filter1->setTitle(QStringLiteral("Filter"));
    refresh();
}

void TFRemdrs::New1Click() {
    Core* c = core();
    if (!c) return;
    const int id = new_reminder(*c);  // stored and committed by the dialog
    if (id < 1) return;
    commit_work(*c);
    reload(id);
}

void TFRemdrs::ViewTxn1Click() {
    const RemdrRow* r = current_row_data();
    if (!r) return;
    // txnid may be 0 for a free reminder; updateActions greys this popup item then, but the double
    // click still calls it.
    call_hook(main_hooks().show_txn_details, QStringLiteral("View transaction"), r->txnid);
}

void TFRemdrs::Redate1Click() {
    Core* c = core();
    const RemdrRow* r = current_row_data();
    if (!c || !r) return;
    // The id is taken out first because r points into rows_, which the reload replaces.
    const int id = r->id;
    qwel::Date d = qwel::int_to_date(r->rmdate);
    // A stored date that does not convert to a valid date starts the calendar on today instead.
    if (!qwel::is_valid_date(d)) d = qwel::today();
    if (!qwel::ask_date(QStringLiteral("Re-date reminder"), d)) return;
    if (!redate_reminder(*c, id, d)) return;
    commit_work(*c);
    reload(id);
}

void TFRemdrs::Delete1Click() {
    Core* c = core();
    const RemdrRow* r = current_row_data();
    if (!c || !r) return;
    const int id = r->id;
    if (!qwel::ask_ok(QStringLiteral("Delete reminder"))) return;
    if (!delete_reminder(*c, id)) return;
    commit_work(*c);
    // refresh rather than reload, since the deleted row is gone; the outstanding flag and the
    // ignored count are cleared only after a delete that succeeded, so the next user close is not
    // held back.
    refresh();
    outstanding_ = false;
    c->settings.ignored_remdrs = 0;
}

void TFRemdrs::updateActions() {
    const RemdrRow* r = current_row_data();
    ViewTxn1->setEnabled(r && r->txnid > 0);
    Redate1->setEnabled(r != nullptr);
    Delete1->setEnabled(r != nullptr);
}

void TFRemdrs::reject() {
    Core* c = core();
    // With no core the close goes through unconditionally.
    if (c && !reminder_list_may_close(*c, outstanding_)) return;
    ListWindow::reject();
}

void TFRemdrs::closeEvent(QCloseEvent* e) {
    // The window's own close button is the user's close; the program's closes (minimising
    // the main form, changing or closing the ledger) always go through.
    Core* c = core();
    // Only a spontaneous close, one coming from the window system, is checked, and not while the
    // core is terminating.
    if (e->spontaneous() && c && !c->terminating && !reminder_list_may_close(*c, outstanding_)) {
        e->ignore();
        return;
    }
    ListWindow::closeEvent(e);
}

TFRemdrs* remdr_list(Core& core) {
    // The constructor stores itself in FRemdrs, so the new window needs no variable here; the core
    // is reattached on every call.
    if (!FRemdrs) new TFRemdrs;
    FRemdrs->attach_core(&core);
    return FRemdrs;
}

}  // namespace mintor::forms
