/*
 * Builds and runs the program's main control window (TFCtrl). It holds a top strip with the
 * period, a status caption and "Rebalance now", a ledger panel with the name and the start and end
 * dates, the home view, a status bar, a menu bar and an accounts pop-up; most menu items hand
 * their work to the main hooks through call_hook. The attached core drives what is shown:
 * attach_core registers refresh_view as the core's on_view_changed callback, refresh_view copies
 * the core's MainFormView onto the labels, and the home view is redrawn only when a fingerprint of
 * the ledger's state changes. Switching database closes the other forms, switches the core,
 * refreshes the form, emits database_changed and starts the one-shot Timer1 for the
 * start-of-database tasks, while Timer2 checks for a change of day every half second. Menus set
 * their ticks from the core's settings just before they show, and closing the window closes the
 * database, saves the program ini and quits the application.
 */
#include "forms/main/ctrl.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/db/config.h"
#include "core/db/connection.h"
#include "core/db/core.h"
#include "core/db/dbstatus.h"
#include "core/db/params.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/db/flow_options.h"
#include "forms/common/run_hook.h"
#include "forms/tools/about.h"
#include "forms/common/clicklabel.h"
#include "forms/common/placement.h"
#include "forms/main/fcore.h"
#include "forms/tools/flash.h"
#include "forms/main/home_view.h"
#include "forms/main/mainhooks.h"
#include "forms/common/mydbgridb.h"
#include "forms/tools/notepad.h"
#include "forms/common/uitext.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

// The constructor sets this only when it is still empty, and the destructor clears it only when it
// points at the instance being destroyed, so it always names the first control window still alive.
TFCtrl* FCtrl = nullptr;

namespace {
// Put between the parts of a message text to start a new line in the dialog.
const QString kCR = QStringLiteral("\r");

// A caption sitting to the left of a field in the ledger grid, right-aligned so it reads up
// against that field.
QLabel* caption_label(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A raised, styled frame whose object name is set so that it can be found by name.
QFrame* panel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

}  // namespace

// The panels, menus and pop-up are built before the timers and before FORMS.INI is opened, so
// every widget exists when the saved geometry is applied.
TFCtrl::TFCtrl(const QString& program_folder, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FCtrl"));
    setWindowTitle(app_title());
    if (!FCtrl) FCtrl = this;
    build_panels();
    build_menus();
    build_popup();

    // Single-shot and not started here: change_database starts it after a successful switch, so
    // the start-of-database tasks run half a second after control returns to the event loop.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TFCtrl::Timer1Timer);
    // Repeats every 500 ms for the window's whole life; Timer2Timer does nothing until a database
    // is open.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);
    connect(Timer2, &QTimer::timeout, this, &TFCtrl::Timer2Timer);
    Timer2->start();

    // A floor size of 900 by 560, set before restore_form_geometry applies whatever FORMS.INI
    // kept.
    resize(sizeHint().expandedTo(QSize(900, 560)));
    // No separator is added, so program_folder has to end with one for the name to land inside
    // that folder.
    open_forms_ini(program_folder + QStringLiteral("FORMS.INI"));
    restore_form_geometry(this);
    // the other windows open over the one they come from, clear of the strip along the top
    set_main_window(this, TopStrip);
}

// The core's callback is cleared first so that the core can no longer call refresh_view on a form
// that is being destroyed; the geometry is saved before FORMS.INI is closed, because saving needs
// the file open.
TFCtrl::~TFCtrl() {
    if (core_) core_->on_view_changed = nullptr;
    set_main_window(nullptr, nullptr);
    save_form_geometry(this);
    close_forms_ini();
    if (FCtrl == this) FCtrl = nullptr;
}

// Lays out, from top to bottom, the top strip, the ledger panel, the home view (the only row that
// stretches) and the status bar, then wires the buttons and the clickable date labels.
void TFCtrl::build_panels() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(6, 6, 6, 6);

    // along the top: the period, the status and "Rebalance now", never covered by other windows
    TopStrip = new QWidget(central);
    TopStrip->setObjectName(QStringLiteral("TopStrip"));
    auto* strip = new QHBoxLayout(TopStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    // Panel2 holds the period's from and to labels, which refresh_view fills, and the Change
    // button that opens the period form.
    Panel2 = panel(TopStrip, "Panel2");
    auto* p = new QHBoxLayout(Panel2);
    p->setContentsMargins(6, 2, 6, 2);
    p->addWidget(new QLabel(QStringLiteral("Period  from"), Panel2));
    FromLbl = new QLabel(Panel2);
    FromLbl->setObjectName(QStringLiteral("FromLbl"));
    p->addWidget(FromLbl);
    p->addSpacing(8);
    p->addWidget(new QLabel(QStringLiteral("to"), Panel2));
    ToLbl = new QLabel(Panel2);
    ToLbl->setObjectName(QStringLiteral("ToLbl"));
    p->addWidget(ToLbl);
    p->addSpacing(8);
    Button1 = new QPushButton(QStringLiteral("Change"), Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Change the period"));
    p->addWidget(Button1);
    strip->addWidget(Panel2);
    // Panel3 is a label drawn as a sunken panel; refresh_view gives it the core's caption and
    // colour, and it stays silver until a core is attached.
    Panel3 = new QLabel(TopStrip);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::StyledPanel);
    Panel3->setFrameShadow(QFrame::Sunken);
    Panel3->setMinimumHeight(28);
    Panel3->setMinimumWidth(160);
    paint_background(Panel3, kSilver);
    // A stretch factor of 1 makes Panel3 take all the width the period panel and the button leave
    // free.
    strip->addWidget(Panel3, 1);
    rebalbtn = new QPushButton(QStringLiteral("Rebalance now"), TopStrip);
    rebalbtn->setObjectName(QStringLiteral("rebalbtn"));
    strip->addWidget(rebalbtn);
    v->addWidget(TopStrip);

    // the ledger: its name and its start and end dates (location and version: the status bar)
    Panel1 = panel(central, "Panel1");
    // Columns 3 and 7 are empty 12-pixel spacers between the groups, and the stretch on column 11
    // keeps every field packed to the left.
    auto* g = new QGridLayout(Panel1);
    g->setContentsMargins(6, 2, 6, 2);
    g->addWidget(caption_label(Panel1, QStringLiteral("Database")), 0, 0);
    dbnamebx = new QLineEdit(Panel1);
    dbnamebx->setObjectName(QStringLiteral("dbnamebx"));
    dbnamebx->setReadOnly(true);
    dbnamebx->setMinimumWidth(200);
    g->addWidget(dbnamebx, 0, 1);
    Button2 = new QPushButton(QStringLiteral("Edit"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setToolTip(QStringLiteral("Change database name"));
    g->addWidget(Button2, 0, 2);
    g->setColumnMinimumWidth(3, 12);
    g->addWidget(caption_label(Panel1, QStringLiteral("Start")), 0, 4);
    // Clicking it opens the start-date editor, but only while a core is attached and its database
    // is open (see the lambdas at the end).
    dbstartlbl1 = new ClickLabel(Panel1);
    dbstartlbl1->setObjectName(QStringLiteral("dbstartlbl1"));
    dbstartlbl1->setToolTip(QStringLiteral("Click to change the database start date"));
    dbstartlbl1->setCursor(Qt::PointingHandCursor);
    g->addWidget(dbstartlbl1, 0, 5);
    // The second start label shows the view's dbstartlbl2 passed through display_text, while the
    // first shows dbstartlbl1 exactly as the view holds it.
    dbstartlbl2 = new QLabel(Panel1);
    dbstartlbl2->setObjectName(QStringLiteral("dbstartlbl2"));
    g->addWidget(dbstartlbl2, 0, 6);
    g->setColumnMinimumWidth(7, 12);
    g->addWidget(caption_label(Panel1, QStringLiteral("End")), 0, 8);
    dbendlbl1 = new ClickLabel(Panel1);
    dbendlbl1->setObjectName(QStringLiteral("dbendlbl1"));
    dbendlbl1->setToolTip(QStringLiteral("Click to change the database end date"));
    dbendlbl1->setCursor(Qt::PointingHandCursor);
    g->addWidget(dbendlbl1, 0, 9);
    dbendlbl2 = new QLabel(Panel1);
    dbendlbl2->setObjectName(QStringLiteral("dbendlbl2"));
    g->addWidget(dbendlbl2, 0, 10);
    g->setColumnStretch(11, 1);
    // Both date labels are underlined so they look like links, matching their pointing-hand cursor
    // and the click they accept.
    for (QLabel* l : {static_cast<QLabel*>(dbstartlbl1), static_cast<QLabel*>(dbendlbl1)}) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
    v->addWidget(Panel1);

    HomeView = new THomeView(central);
    // room for its two lists, whatever size FORMS.INI kept from before it was there
    HomeView->setMinimumSize(720, 240);
    v->addWidget(HomeView, 1);

    // where a person looks for the file and the version: the status bar
    QStatusBar* bar = statusBar();
    // The location label takes all the spare width, and the version sits at the right as a
    // permanent widget; Timer1Timer fills the version once a database is open.
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    bar->addWidget(new QLabel(QStringLiteral("Location"), bar));
    dblbl = new QLabel(bar);
    dblbl->setObjectName(QStringLiteral("dblbl"));
    // Selectable, so the ledger's path can be copied out of the status bar.
    dblbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dblbl->setToolTip(QStringLiteral("The ledger file"));
    bar->addWidget(dblbl, 1);
    bar->addPermanentWidget(new QLabel(QStringLiteral("Version"), bar));
    dbvnlbl = new QLabel(bar);
    dbvnlbl->setObjectName(QStringLiteral("dbvnlbl"));
    dbvnlbl->setToolTip(QStringLiteral("The ledger's schema version"));
    bar->addPermanentWidget(dbvnlbl);

    // The Cancel button is never shown: the window-wide Escape shortcut clicks it, so Esc always
    // goes through CancelbtnClick and its minimise or exit choice.
    Cancelbtn = new QPushButton(QStringLiteral("Cancel"), central);
    Cancelbtn->setObjectName(QStringLiteral("Cancelbtn"));
    Cancelbtn->hide();
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, Cancelbtn, &QPushButton::click);

    connect(Cancelbtn, &QPushButton::clicked, this, &TFCtrl::CancelbtnClick);
    connect(Button1, &QPushButton::clicked, this, &TFCtrl::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFCtrl::Button2Click);
    connect(rebalbtn, &QPushButton::clicked, this, &TFCtrl::rebalbtnClick);
    // Each date click checks both that a core is attached and that its database is open, because
    // the labels are live even while no ledger is loaded.
    connect(dbstartlbl1, &ClickLabel::clicked, this, [this] {
        if (core_ && database_open(*core_)) edit_db_start_date(*core_);
    });
    connect(dbendlbl1, &ClickLabel::clicked, this, [this] {
        if (core_ && database_open(*core_)) edit_db_end_date(*core_);
    });
}

// Adds a menu entry and sets its object name from the given name, so the entry can be found by
// name.
QAction* TFCtrl::item(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Connects an action so that its trigger runs the given function through call_hook under the name
// what; the function is moved into the lambda, which then owns it.
void TFCtrl::hook(QAction* a, const QString& what, std::function<void()> run) {
    connect(a, &QAction::triggered, this, [what, run = std::move(run)] { call_hook(run, what); });
}

void TFCtrl::build_menus() {
    // The lambdas capture h by reference, so they read the hooks, and last_txn_id, at the moment
    // they are triggered rather than when the menus are built.
    MainHooks& h = main_hooks();
    QMenuBar* bar = menuBar();

    Close1 = bar->addMenu(QStringLiteral("&Close"));
    Close1->setObjectName(QStringLiteral("Close1"));
    // Exit program goes through close(), so closeEvent runs and closes the database and saves the
    // ini.
    connect(item(Close1, "Minimize1", QStringLiteral("Minimize")), &QAction::triggered, this, &QWidget::showMinimized);
    connect(item(Close1, "Exitprogram1", QStringLiteral("Exit program")), &QAction::triggered, this, &QWidget::close);

    // Currencies, Accounts, Analysis and About are plain actions on the menu bar with no drop-down
    // menu under them.
    QAction* currencies = bar->addAction(QStringLiteral("&Currencies"));
    currencies->setObjectName(QStringLiteral("Currencies1"));
    connect(currencies, &QAction::triggered, this, [&h] { call_hook(h.currencies, QStringLiteral("Currencies")); });

    QAction* accounts = bar->addAction(QStringLiteral("&Accounts"));
    accounts->setObjectName(QStringLiteral("Accounts1"));
    // The action is also added to the window itself, so that Ctrl+Q works as a window shortcut and
    // not only through the menu bar.
    accounts->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    addAction(accounts);
    connect(accounts, &QAction::triggered, this, [this] {
        // The cursor position is stored so that popup_again can reopen the pop-up at the same spot
        // after an item that only changes its settings.
        popup_anchor_ = QCursor::pos();
        PopupMenu1->popup(popup_anchor_);
    });

    Transactions1 = bar->addMenu(QStringLiteral("&Transactions"));
    Transactions1->setObjectName(QStringLiteral("Transactions1"));
    QAction* new_txn = item(Transactions1, "New1", QStringLiteral("New"));
    // one key from the main form to a new entry
    new_txn->setShortcuts({QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_N)});
    connect(new_txn, &QAction::triggered, this, &TFCtrl::NewTxnClick);
    connect(item(Transactions1, "Templates1", QStringLiteral("Templates")), &QAction::triggered, this,
            [&h] { call_hook(h.templates, QStringLiteral("Templates")); });
    connect(item(Transactions1, "Lastinput1", QStringLiteral("Last input")), &QAction::triggered, this,
            &TFCtrl::LastinputClick);
    // Opens the details of h.last_txn_id as it stands at the click, which NewTxnClick and
    // LastinputClick keep up to date.
    connect(item(Transactions1, "Lastedited1", QStringLiteral("Last edited")), &QAction::triggered, this,
            [&h] { call_hook(h.show_txn_details, QStringLiteral("Last edited"), h.last_txn_id); });
    connect(item(Transactions1, "Search1", QStringLiteral("&Search")), &QAction::triggered, this,
            [&h] { call_hook(h.txn_search, QStringLiteral("Search")); });
    connect(item(Transactions1, "Dayswheninput1", QStringLiteral("Days when input")), &QAction::triggered, this,
            [&h] { call_hook(h.input_days, QStringLiteral("Days when input")); });
    connect(item(Transactions1, "Journal1", QStringLiteral("&Journal")), &QAction::triggered, this,
            [&h] { call_hook(h.journal, QStringLiteral("Journal")); });
    connect(item(Transactions1, "Repeaters1", QStringLiteral("&Repeaters")), &QAction::triggered, this,
            [&h] { call_hook(h.repeaters, QStringLiteral("Repeaters")); });
    connect(item(Transactions1, "Reminders1", QStringLiteral("Reminders")), &QAction::triggered, this,
            [&h] { call_hook(h.reminders, QStringLiteral("Reminders")); });
    connect(item(Transactions1, "Diaryentry1", QStringLiteral("Diary entry")), &QAction::triggered, this,
            [&h] { call_hook(h.diary_entry, QStringLiteral("Diary entry")); });
    // statement import (0: the window asks for the account)
    connect(item(Transactions1, "ImportStatement1", QStringLiteral("Import statement...")), &QAction::triggered, this,
            [&h] { call_hook(h.import_statement, QStringLiteral("Import statement"), 0); });

    QAction* analysis = bar->addAction(QStringLiteral("A&nalysis"));
    analysis->setObjectName(QStringLiteral("Analysis1"));
    connect(analysis, &QAction::triggered, this, [&h] { call_hook(h.analysis, QStringLiteral("Analysis")); });

    Database1 = bar->addMenu(QStringLiteral("&Database"));
    Database1->setObjectName(QStringLiteral("Database1"));
    // Ten hidden, checkable placeholders for the recent databases; DatabaseMenuPopup gives them
    // their text, shows the ones in use and ticks the current one each time the menu opens.
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = "dbfn" + QByteArray::number(i);
        dbfn[size_t(i)] = item(Database1, name.constData(), QString());
        dbfn[size_t(i)]->setCheckable(true);
        dbfn[size_t(i)]->setVisible(false);
        // The slot number is captured by value, so each entry opens its own slot of
        // program.recent.
        connect(dbfn[size_t(i)], &QAction::triggered, this, [this, i] { dbfnClick(i); });
    }
    Browse1 = item(Database1, "Browse1", QStringLiteral("Browse"));
    connect(Browse1, &QAction::triggered, this, &TFCtrl::BrowseClick);
    Database1->addSeparator();
    Thisdb1 = item(Database1, "Thisdb1", QStringLiteral("This db"));
    connect(item(Database1, "Statistics1", QStringLiteral("Statistics")), &QAction::triggered, this,
            [&h] { call_hook(h.statistics, QStringLiteral("Statistics")); });
    connect(item(Database1, "Healthcheck1", QStringLiteral("&Healthcheck")), &QAction::triggered, this,
            [&h] { call_hook(h.healthcheck, QStringLiteral("Healthcheck")); });
    // Without an archive hook the user is told the feature is not supported; a repair is run only
    // when the archive hook reports success and a repair hook exists.
    connect(item(Database1, "Archive1", QStringLiteral("&Archive")), &QAction::triggered, this, [&h] {
        if (!h.archive) {
            not_supported(QStringLiteral("Archive"));
            return;
        }
        if (h.archive() && h.repair) h.repair();
    });
    // Its tick is set from what set_db_frozen returns (see FreezeClick), not from the click alone.
    Freeze1 = item(Database1, "Freeze1", QStringLiteral("Freeze"));
    Freeze1->setCheckable(true);
    connect(Freeze1, &QAction::triggered, this, &TFCtrl::FreezeClick);
    AutoRebalance1 = item(Database1, "AutoRebalance1", QStringLiteral("Rebalance automatically"));
    AutoRebalance1->setCheckable(true);
    AutoRebalance1->setToolTip(QStringLiteral("Rebalance after each change, so that the figures shown are always current"));
    // The tick is reset from the setting after the change, so with no core attached it falls back
    // to unticked.
    connect(AutoRebalance1, &QAction::triggered, this, [this](bool on) {
        if (core_) core_->settings.auto_rebalance = on;
        AutoRebalance1->setChecked(core_ && core_->settings.auto_rebalance);
    });
    connect(Database1, &QMenu::aboutToShow, this, &TFCtrl::DatabaseMenuPopup);

    Tools1 = bar->addMenu(QStringLiteral("T&ools"));
    Tools1->setObjectName(QStringLiteral("Tools1"));
    connect(item(Tools1, "Notepad1", QStringLiteral("&Notepad")), &QAction::triggered, this, [] {
        if (FNotepad) FNotepad->show_notepad();
    });
    // Opens the date dialog on today's date with no caption and does nothing with the date that is
    // picked.
    connect(item(Tools1, "Calendar1", QStringLiteral("&Calendar")), &QAction::triggered, this, [] {
        Date d = today();
        ask_date(QString(), d);
    });
    FlashMenu = Tools1->addMenu(QStringLiteral("Flash messages"));
    FlashMenu->setObjectName(QStringLiteral("Flashmessages1"));
    Lastmessage1 = item(FlashMenu, "Lastmessage1", QStringLiteral("Last message"));
    connect(Lastmessage1, &QAction::triggered, this, [] { flash_last(); });
    Interval1 = item(FlashMenu, "Interval1", QStringLiteral("Interval"));
    connect(Interval1, &QAction::triggered, this, [] { flash_set_interval(); });
    connect(item(FlashMenu, "Test1", QStringLiteral("Test")), &QAction::triggered, this, [] { flash_test(); });

    Debug1 = Tools1->addMenu(QStringLiteral("&Debug"));
    Debug1->setObjectName(QStringLiteral("Debug1"));
    // Marks the account paths to be rebuilt with set_reset_paths, then runs the rebalance hook,
    // but only after the user confirms and only while a core is attached.
    connect(item(Debug1, "Rebalrebuild1", QStringLiteral("&Rebalance + rebuild hierarchy")), &QAction::triggered,
            this, [this, &h] {
                if (!core_ || !ask_ok(QStringLiteral("Rebuild account paths + Rebalance"))) return;
                set_reset_paths(*core_);
                call_hook(h.rebalance, QStringLiteral("Rebalance"));
            });
    connect(item(Debug1, "Reopentables1", QStringLiteral("Re-&open tables")), &QAction::triggered, this,
            [] { ask_ok(QStringLiteral("Re-open tables")); });
    connect(item(Debug1, "Hourglassoff1", QStringLiteral("Hourglass off")), &QAction::triggered, this,
            [] { busy_reset(); });
    // Forces a commit, wrapped in run_undoable, only after confirmation and only while a database
    // is open.
    connect(item(Debug1, "Commit1", QStringLiteral("Commit database transaction")), &QAction::triggered, this,
            [this] {
                if (!core_ || !database_open(*core_)) return;
                if (ask_ok(QStringLiteral("Force commit of any database updates")))
                    run_undoable(*core_, [this] { commit_work(*core_); });
            });
    connect(item(Debug1, "Resetflash1", QStringLiteral("Reset flash messaging")), &QAction::triggered, this,
            [] { flash_reset(); });
    connect(item(Debug1, "Testmessage1", QStringLiteral("Test message")), &QAction::triggered, this,
            [] { show_msg(QStringLiteral("Msg window is modal which kills Minimize button grr")); });
    // Starts ticked; SimclickClick later keeps the tick in step with FCore's flag.
    Simclick1 = item(Debug1, "Simclick1", QStringLiteral("Simclick ?"));
    Simclick1->setCheckable(true);
    Simclick1->setChecked(true);
    connect(Simclick1, &QAction::triggered, this, &TFCtrl::SimclickClick);
    Washmnu = item(Debug1, "Washmnu", QStringLiteral("Wash Category Balances ?"));
    Washmnu->setCheckable(true);
    connect(Washmnu, &QAction::triggered, this, &TFCtrl::WashClick);
    Trace1 = item(Debug1, "Trace1", QStringLiteral("Trace messages ?"));
    Trace1->setCheckable(true);
    connect(Trace1, &QAction::triggered, this, &TFCtrl::TraceClick);

    Options1 = Tools1->addMenu(QStringLiteral("Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    // The two Esc options act as a pair: each one sets esc_to_minimize to true or to false, then
    // ToolsMenuPopup ticks exactly one of them.
    Esctominimize1 = item(Options1, "Esctominimize1", QStringLiteral("ESC to minimize"));
    Esctoclose1 = item(Options1, "Esctoclose1", QStringLiteral("ESC to close program"));
    for (QAction* a : {Esctominimize1, Esctoclose1}) a->setCheckable(true);
    connect(Esctominimize1, &QAction::triggered, this, [this] {
        if (core_) core_->settings.esc_to_minimize = true;
        ToolsMenuPopup();
    });
    connect(Esctoclose1, &QAction::triggered, this, [this] {
        if (core_) core_->settings.esc_to_minimize = false;
        ToolsMenuPopup();
    });
    Options1->addSeparator();
    DialogsAtPointer1 = item(Options1, "DialogsAtPointer1", QStringLiteral("Open dialogs at the mouse pointer"));
    DialogsAtPointer1->setCheckable(true);
    DialogsAtPointer1->setToolTip(QStringLiteral("Off: windows and dialogs open centred over the window they come from"));
    // Saves the choice and applies it at once: NearPointer when it is on, OverOrigin when it is
    // off.
    connect(DialogsAtPointer1, &QAction::triggered, this, [this](bool on) {
        set_dialogs_at_pointer(on);
        set_placement(on ? Placement::NearPointer : Placement::OverOrigin);
    });
    DetailsAfterAdd1 = item(Options1, "DetailsAfterAdd1", QStringLiteral("Show the transaction details after Add"));
    DetailsAfterAdd1->setCheckable(true);
    DetailsAfterAdd1->setToolTip(QStringLiteral("Transactions > New: after Add, show the new transaction's details"));
    connect(DetailsAfterAdd1, &QAction::triggered, this, [this](bool on) {
        set_details_after_add(on);
    });
    // The tick and text of each Tools item are refreshed from the current state every time the
    // menu opens.
    connect(Tools1, &QMenu::aboutToShow, this, &TFCtrl::ToolsMenuPopup);

    QAction* about = bar->addAction(QStringLiteral("A&bout"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, [] {
        if (FAbout1) FAbout1->show_about();
    });
}

void TFCtrl::build_popup() {
    MainHooks& h = main_hooks();
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // A QActionGroup is exclusive by default, so exactly one of the three account kinds is ticked
    // at any time.
    auto* types = new QActionGroup(this);
    External1 = item(PopupMenu1, "External1", QStringLiteral("External (owed by/to me)"));
    Internal1 = item(PopupMenu1, "Internal1", QStringLiteral("Internal"));
    Counterparties1 = item(PopupMenu1, "Counterparties1", QStringLiteral("Counterparties"));
    // The numbers 1, 6 and 4 become seltype_, which the list, group, search and new-account hooks
    // receive as the kind of account.
    const std::pair<QAction*, int> type_items[] = {{External1, 1}, {Internal1, 6}, {Counterparties1, 4}};
    for (auto [a, type] : type_items) {
        a->setCheckable(true);
        types->addAction(a);
        // Choosing a kind closes the menu, so the kind is stored and the menu is reopened at the
        // same spot with captions that match it.
        connect(a, &QAction::triggered, this, [this, type] {
            seltype_ = type;
            popup_again();
        });
    }
    External1->setChecked(true);
    currency1 = item(PopupMenu1, "currency1", QStringLiteral("Currency = "));
    connect(currency1, &QAction::triggered, this, &TFCtrl::CurrencyClick);
    PopupMenu1->addSeparator();
    select1 = item(PopupMenu1, "select1", QStringLiteral("List Accounts  "));
    connect(select1, &QAction::triggered, this, [this, &h] { call_hook(h.list_accounts, QStringLiteral("List accounts"), seltype_); });
    balancesmovements1 = item(PopupMenu1, "balancesmovements1", QStringLiteral("List Groups     "));
    connect(balancesmovements1, &QAction::triggered, this,
            [this, &h] { call_hook(h.balances_view, QStringLiteral("List groups"), seltype_); });
    QMenu* hierarchy = PopupMenu1->addMenu(QStringLiteral("Hierarchy"));
    hierarchy->setObjectName(QStringLiteral("Hierarchy1"));
    // The hierarchy entries pass 1 (external) and 6 (internal) directly to HierarchyClick,
    // whatever seltype_ is.
    MenuItem2 = item(hierarchy, "MenuItem2", QStringLiteral("External  "));
    MenuItem3 = item(hierarchy, "MenuItem3", QStringLiteral("Internal  "));
    connect(MenuItem2, &QAction::triggered, this, [this] { HierarchyClick(1); });
    connect(MenuItem3, &QAction::triggered, this, [this] { HierarchyClick(6); });
    connect(item(PopupMenu1, "Search2", QStringLiteral("Search")), &QAction::triggered, this,
            [this, &h] { call_hook(h.acc_search, QStringLiteral("Search"), seltype_); });
    values1 = item(PopupMenu1, "values1", QStringLiteral("Values"));
    connect(values1, &QAction::triggered, this, [&h] { call_hook(h.acc_values, QStringLiteral("Values")); });
    QMenu* add = PopupMenu1->addMenu(QStringLiteral("New"));
    add->setObjectName(QStringLiteral("New2"));
    connect(item(add, "Newaccount1", QStringLiteral("New account")), &QAction::triggered, this,
            [this, &h] { call_hook(h.new_account, QStringLiteral("New account"), seltype_); });
    connect(item(add, "Newgroup1", QStringLiteral("New group")), &QAction::triggered, this,
            [&h] { call_hook(h.new_group, QStringLiteral("New group")); });
    connect(item(PopupMenu1, "Diary1", QStringLiteral("Diary")), &QAction::triggered, this,
            [&h] { call_hook(h.diary_postings, QStringLiteral("Diary")); });
    connect(item(PopupMenu1, "Seekaccount1", QStringLiteral("Seek account by id")), &QAction::triggered, this,
            &TFCtrl::SeekAccountClick);
    frzbefore = item(PopupMenu1, "frzbefore", QStringLiteral("Freeze"));
    connect(frzbefore, &QAction::triggered, this, &TFCtrl::frzbeforeClick);
    // PopupMenu1Popup rewrites the captions and enables items to match seltype_ and the core just
    // before the menu shows.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFCtrl::PopupMenu1Popup);
}


// ---- the core's state on the form

void TFCtrl::attach_core(Core* core) {
    // The previous core's callback is cleared first so it stops calling into this form; the new
    // core then calls refresh_view whenever its view changes.
    if (core_) core_->on_view_changed = nullptr;
    core_ = core;
    if (core_) core_->on_view_changed = [this] { refresh_view(); };
    // The saved placement preference is applied only when a core is attached; with a null core the
    // placement is left as it was.
    if (core_) set_placement(dialogs_at_pointer() ? Placement::NearPointer : Placement::OverOrigin);
    // Clearing the fingerprint makes the refresh_view below always redraw the home view for the
    // new core.
    home_state_.clear();
    HomeView->attach_core(core_);
    refresh_view();
}

// Copies each field of the core's MainFormView onto its widget, resets the option ticks, and
// leaves the home view to refresh_home_when_changed; without a core it does nothing.
void TFCtrl::refresh_view() {
    if (!core_) return;
    const MainFormView& v = core_->view;
    FromLbl->setText(v.from_lbl);
    ToLbl->setText(v.to_lbl);
    Panel3->setText(v.panel3_caption);
    paint_background(Panel3, v.panel3_colour);
    dblbl->setText(v.dblbl);
    dbnamebx->setText(v.dbnamebx);
    dbstartlbl1->setText(v.dbstartlbl1);
    dbstartlbl2->setText(display_text(v.dbstartlbl2));
    dbendlbl1->setText(v.dbendlbl1);
    dbendlbl2->setText(display_text(v.dbendlbl2));
    // the ticks of the options follow the settings the ledger was opened with
    DetailsAfterAdd1->setChecked(details_after_add());
    DialogsAtPointer1->setChecked(placement() == Placement::NearPointer);
    refresh_home_when_changed();
}

// Builds a fingerprint of the location, the open flag, the base currency, the period, the
// rebalance flag, today's date and the commit count, joined with '|', and refreshes the home view
// only when it differs from the last one. A commit raises commit_count and midnight changes the
// date, so either one yields a new string and a redraw.
void TFCtrl::refresh_home_when_changed() {
    // Nothing is refreshed while a rebalance runs; the fingerprint is left alone, so the next call
    // after the rebalance still sees the change.
    if (!core_ || core_->run.rebal_in_progress) return;
    const RunState& r = core_->run;
    const QString state = QStringList{core_->view.dblbl, QString::number(database_open(*core_)), r.base_ccy,
                                      QString::number(r.from_int), QString::number(r.to_int),
                                      QString::number(r.rebal_needed), format_date(today()),
                                      QString::number(core_->commit_count)}
                              .join(QLatin1Char('|'));
    if (state == home_state_) return;
    home_state_ = state;
    HomeView->refresh();
}

// ---- start-of-database tasks and the day change

void TFCtrl::Timer1Timer() {
    // Stopped explicitly so that the start-of-database tasks run once for each start, even though
    // the timer is single-shot.
    Timer1->stop();
    MainHooks& h = main_hooks();
    // The reminder check and the raising of the reminders window run even when no database is
    // open; the steps that follow need an open database.
    if (h.reminder_check) h.reminder_check();
    bring_reminders_front();
    if (!core_ || !database_open(*core_)) return;
    show_rebal_state(*core_);
    // The base currency was checked (and a missing one reported) by the open just before.
    if (core_->settings.period_type > 0 && h.period_reset) h.period_reset();
    // The schema version label is filled only here, that is, half a second after a database is
    // opened or switched.
    dbvnlbl->setText(QString::number(core_->params.dbvn));
}

void TFCtrl::Timer2Timer() {
    // When the date rolls over while a database is open, the rebalance state is shown again for
    // the new day.
    if (core_ && database_open(*core_) && day_changed(*core_)) show_rebal_state(*core_);
}

// Raises and activates the reminders window, but only when the hook supplies one and it is
// visible, so that it stays in front of the main form.
void TFCtrl::bring_reminders_front() {
    MainHooks& h = main_hooks();
    QWidget* r = h.reminders_form ? h.reminders_form() : nullptr;
    if (r && r->isVisible()) {
        r->raise();
        r->activateWindow();
    }
}

void TFCtrl::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Skipped while the core is terminating, so that showing the window during shutdown does not
    // pull the reminders forward.
    if (core_ && !core_->terminating) bring_reminders_front();
}

// ---- closing, Esc and minimise

void TFCtrl::closeEvent(QCloseEvent* e) {
    // closed_ makes the notepad close, the database close and the ini save run only once, however
    // many close events arrive.
    if (!closed_) {
        closed_ = true;
        if (FNotepad) FNotepad->close();
        if (core_) {
            close_database(*core_);
            save_program_ini(*core_);
        }
    }
    // The event is always accepted and the whole application quits, so other open windows cannot
    // keep the program running.
    e->accept();
    QCoreApplication::quit();
}

void TFCtrl::CancelbtnClick() {
    // With esc_to_minimize set, Esc only minimises the window; otherwise it asks before closing
    // the program.
    if (core_ && core_->settings.esc_to_minimize) {
        showMinimized();
        return;
    }
    if (ask_yes(QStringLiteral("Exit program ") + dquote(app_title()) + QStringLiteral(" - OK ?"))) close();
}

void TFCtrl::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // back to the main form after work elsewhere: the home view as the ledger is now
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) refresh_home_when_changed();
    // Only a change of window state that leaves the window minimised goes on; minimising_ stops a
    // second pass from starting while the first is still closing windows.
    if (e->type() != QEvent::WindowStateChange || !isMinimized() || minimising_) return;
    minimising_ = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The main window itself, the flash window, hidden windows and open menus are passed over;
        // every other visible top-level window is closed.
        if (w == this || w == FFlash || !w->isVisible() || qobject_cast<QMenu*>(w)) continue;
        w->close();
    }
    minimising_ = false;
}

// A minimised form is restored before it is closed, so it closes from its normal state.
void TFCtrl::close_other_forms() {
    for (QWidget* w : closable_forms()) {
        if (!w->isVisible()) continue;
        if (w->isMinimized()) w->showNormal();
        w->close();
    }
}

// ---- panels and buttons

void TFCtrl::Button1Click() {
    // After the period form, the rebalance state is shown again, since the new period may change
    // it.
    if (!core_) return;
    call_hook(main_hooks().period_form, QStringLiteral("Period"));
    show_rebal_state(*core_);
}

void TFCtrl::Button2Click() {
    if (!core_ || !database_open(*core_)) return;
    edit_db_name(*core_);
}

void TFCtrl::rebalbtnClick() {
    if (!core_) return;
    // A rebalance already running is reported and not started again; when none is needed, the user
    // must agree before it runs.
    if (core_->run.rebal_in_progress) {
        show_msg(QStringLiteral("Rebalance already in progress"));
        return;
    }
    if (core_->run.rebal_needed || ask_continue(QStringLiteral("Rebalance not needed")))
        call_hook(main_hooks().rebalance, QStringLiteral("Rebalance"));
}

// ---- main menu

void TFCtrl::NewTxnClick() {
    MainHooks& h = main_hooks();
    // Without a new-transaction hook the user is told it is not supported.
    if (!h.new_txn) {
        not_supported(QStringLiteral("New transaction"));
        return;
    }
    int id = 0;
    // The hook returns false when nothing is to be saved; id is 0 or the new transaction's id.
    if (!h.new_txn(id) || !core_) return;
    // The new entries are committed inside run_undoable; when that fails, the home view and the
    // last id are left as they were.
    if (!run_undoable(*core_, [this] { commit_work(*core_); })) return;
    HomeView->refresh();
    // id 0: the entries went on with "Add and new" and ended without a plain Add
    if (id <= 0) return;
    h.last_txn_id = id;
    if (details_after_add())
        call_hook(h.show_txn_details, QStringLiteral("Transaction details"), id);
}

void TFCtrl::LastinputClick() {
    MainHooks& h = main_hooks();
    // With no transaction remembered yet, the highest txn id is read from the database, so "Last
    // input" shows the newest transaction.
    if (h.last_txn_id == 0 && core_ && database_open(*core_))
        run_undoable(*core_, [&] {
            h.last_txn_id = int(query_int64(*core_, QStringLiteral("select max(id) as maxid from txn")));
        });
    call_hook(h.show_txn_details, QStringLiteral("Last input"), h.last_txn_id);
}

// With no core, the recent entries and "This db" are hidden; otherwise the ticks and texts are
// rebuilt from the core each time the menu opens.
void TFCtrl::DatabaseMenuPopup() {
    if (!core_) {
        for (QAction* a : dbfn) a->setVisible(false);
        Thisdb1->setVisible(false);
        return;
    }
    Freeze1->setChecked(core_->settings.db_frozen);
    AutoRebalance1->setChecked(core_->settings.auto_rebalance);
    // double_ampersands keeps an '&' in a file path from being read as a shortcut marker in the
    // menu text.
    Thisdb1->setText(double_ampersands(QStringLiteral("This database = ") + core_->db().databaseName()));
    Thisdb1->setVisible(true);
    for (int i = 0; i < 10; ++i) {
        const QString& path = core_->program.recent[size_t(i)];
        QAction* a = dbfn[size_t(i)];
        a->setVisible(!path.isEmpty());
        a->setText(double_ampersands(path));
        // An empty slot never counts as current; when a slot's path equals current_path, that slot
        // is ticked and "This db" is hidden, since the list already shows the current database.
        const bool current = !path.isEmpty() && path == core_->current_path;
        a->setChecked(current);
        if (current) Thisdb1->setVisible(false);
    }
}

// The other forms close before the switch so none of them holds data from the old database; the
// view is refreshed and database_changed is emitted whether or not the switch worked, and Timer1
// starts only when it did.
void TFCtrl::change_database(const QString& path) {
    if (!core_) return;
    core_->database_path = path;
    close_other_forms();
    const bool ok = switch_database(*core_);
    refresh_view();
    emit database_changed(ok);
    if (ok) Timer1->start();
}

void TFCtrl::dbfnClick(int slot) {
    if (!core_) return;
    const QString path = core_->program.recent[size_t(slot)];
    if (path.isEmpty()) return;
    // A recent path that still exists is opened; a missing one can be dropped from the list if the
    // user agrees.
    if (QFile::exists(path)) {
        change_database(path);
        return;
    }
    if (ask_yes(QStringLiteral("File not found ") + dquote(path) + kCR + QStringLiteral("Remove database name from list?")))
        drop_recent(*core_, path);
}

void TFCtrl::BrowseClick() {
    if (!core_) return;
    set_folder_title(QStringLiteral("Select folder containing mintor.fdb"));
    // The folder starts as the current database's folder, so "C:/data/mintor.fdb" gives "C:/data",
    // or as the program folder when no database is current.
    QString folder = core_->current_path.isEmpty() ? core_->program_folder : core_->current_path.section(QLatin1Char('/'), 0, -2);
    if (!pick_folder(folder)) return;
    // The file name is appended directly to the picked folder, with no separator added.
    const QString path = folder + QStringLiteral("mintor.fdb");
    if (!QFile::exists(path)) {
        show_msg(QStringLiteral("File not found") + kCR + path);
        return;
    }
    change_database(path);
}

void TFCtrl::FreezeClick() {
    if (!core_) {
        Freeze1->setChecked(false);
        return;
    }
    // The tick shows what set_db_frozen returns, so a freeze or thaw that does not take effect
    // leaves the tick matching the real state.
    Freeze1->setChecked(set_db_frozen(*core_, Freeze1->isChecked()));
}

void TFCtrl::ToolsMenuPopup() {
    Trace1->setChecked(trace_on());
    Interval1->setText(QStringLiteral("Flash interval = ") + QString::number(flash_interval()) + QStringLiteral("ms"));
    const bool esc_min = core_ && core_->settings.esc_to_minimize;
    Esctominimize1->setChecked(esc_min);
    Esctoclose1->setChecked(!esc_min);
    DialogsAtPointer1->setChecked(placement() == Placement::NearPointer);
    DetailsAfterAdd1->setEnabled(core_ != nullptr);
    DetailsAfterAdd1->setChecked(details_after_add());
    // With no core attached, washing is shown as on.
    const bool wash = !core_ || core_->run.wash_ctgies;
    Washmnu->setText(QStringLiteral("Wash Category Balances ") + bool_text(wash));
    Washmnu->setChecked(wash);
    // "Last message" is enabled only when a flash message has been shown.
    Lastmessage1->setEnabled(!flash_last_text().isEmpty());
}

void TFCtrl::SimclickClick() {
    const int c = ask_choice(QStringLiteral("simclick : simulates a mouse click on a form's background") + kCR +
                                 QStringLiteral(" when opening the form"),
                             QStringLiteral("simclick ON"), QStringLiteral("simclick OFF"));
    // The starting state is FCore's flag when FCore exists, otherwise the menu tick; an answer of
    // 1 turns it on, 2 turns it off, and 0 keeps it with no notice shown.
    bool on = FCore ? FCore->simclick_on : Simclick1->isChecked();
    if (c == 1) on = true;
    if (c == 2) on = false;
    if (FCore) FCore->simclick_on = on;
    Simclick1->setChecked(on);
    if (c != 0) flash_notice(QStringLiteral("Simclick ?") + QStringLiteral(" = ") + bool_text(on));
}

void TFCtrl::WashClick() {
    if (!core_) return;
    show_msg(QStringLiteral("Prior to the current period, Category balances are normally washed to the default Pot.") +
             kCR + QStringLiteral("Switch this off for debugging, so that Categories retain their balances at all times"));
    const bool before = core_->run.wash_ctgies;
    const int c = ask_choice(QStringLiteral("Wash Category balance?"), QStringLiteral("Wash (normal)"),
                             QStringLiteral("No wash (debug)"));
    if (c == 1) core_->run.wash_ctgies = true;
    // Turning washing off needs a second confirmation; turning it on does not.
    if (c == 2 && ask_sure(QStringLiteral("No wash"))) core_->run.wash_ctgies = false;
    // the figures no longer match the switch
    if (core_->run.wash_ctgies != before) set_rebalance_needed(*core_, true);
    // The notice shows the wash state after the choice, whether or not it changed.
    flash_notice(QStringLiteral("Wash... = ") + bool_text(core_->run.wash_ctgies));
    ToolsMenuPopup();
}

void TFCtrl::TraceClick() {
    // Flips the trace switch, then reads it back so that the tick and the notice show the state
    // that actually holds.
    set_trace(!trace_on());
    Trace1->setChecked(trace_on());
    flash_notice(QStringLiteral("Trace messages = ") + bool_text(trace_on()));
}

// ---- accounts pop-up

void TFCtrl::popup_again() {
    // The reopening is deferred to the event loop so that it happens after the menu that was just
    // triggered has finished closing.
    QTimer::singleShot(0, this, [this] { PopupMenu1->popup(popup_anchor_); });
}

// The suffix follows seltype_: with "EUR" selected it reads "( EUR selected)", counterparties
// always read "(all currencies)", and internal reads "(always " plus the base currency.
void TFCtrl::PopupMenu1Popup() {
    const QString ccy = core_ ? core_->run.bals_ccy : QString();
    const QString base = core_ ? core_->run.base_ccy : QString();
    const QString selected = QStringLiteral("( ") + ccy + QStringLiteral(" selected)");
    const QString always = QStringLiteral("(always ") + base + QStringLiteral(")");
    QString suffix = selected;
    if (seltype_ == 4) suffix = QStringLiteral("(all currencies)");
    if (seltype_ == 6) suffix = always;
    External1->setChecked(seltype_ == 1);
    Internal1->setChecked(seltype_ == 6);
    Counterparties1->setChecked(seltype_ == 4);
    values1->setText(QStringLiteral("Values ( at ") + ToLbl->text() + QStringLiteral(" )"));
    values1->setEnabled(seltype_ == 1);
    // freeze_before holds a date as an integer, with 0 meaning no freeze, which shows the caption
    // as plain "Freeze".
    const int frz = core_ ? core_->settings.freeze_before : 0;
    frzbefore->setText(frz == 0 ? QStringLiteral("Freeze")
                                : QStringLiteral("Freeze") + QStringLiteral(" on/before ") + format_date_int(frz));
    select1->setText(QStringLiteral("List Accounts  ") + suffix);
    balancesmovements1->setText(QStringLiteral("List Groups     ") + suffix);
    MenuItem2->setText(QStringLiteral("External  ") + selected);
    MenuItem3->setText(QStringLiteral("Internal  ") + always);
    currency1->setText(QStringLiteral("Currency = ") + ccy);
    // Currency applies only to the external and counterparty lists; Values only to the external
    // list.
    currency1->setEnabled(seltype_ == 1 || seltype_ == 4);
}

void TFCtrl::CurrencyClick() {
    MainHooks& h = main_hooks();
    if (!h.pick_currency) {
        not_supported(QStringLiteral("Currency"));
        return;
    }
    QString ccy = core_ ? core_->run.bals_ccy : QString();
    // pick_currency edits ccy in place, and only a confirmed pick changes bals_ccy; the pop-up
    // reopens either way so its captions show the outcome.
    if (h.pick_currency(ccy) && core_) core_->run.bals_ccy = ccy;
    popup_again();
}

bool TFCtrl::warn_rebalance_outstanding() {
    // Returns true at once when no core is attached or no rebalance is outstanding; otherwise the
    // user decides whether to go on.
    if (!core_ || !core_->run.rebal_needed) return true;
    return ask_continue(QStringLiteral("Some accounts may not be visible because a Rebalance is outstanding"));
}

void TFCtrl::HierarchyClick(int type) {
    MainHooks& h = main_hooks();
    if (!warn_rebalance_outstanding()) return;
    if (!h.balances_view) {
        not_supported(QStringLiteral("Hierarchy"));
        return;
    }
    if (type == 6 && core_) {
        // internal accounts are always in the base currency
        const QString saved = core_->run.bals_ccy;
        core_->run.bals_ccy = core_->run.base_ccy;
        h.balances_view(type);
        core_->run.bals_ccy = saved;
        return;
    }
    h.balances_view(type);
}

void TFCtrl::SeekAccountClick() {
    QString text;
    if (!ask_text2(QStringLiteral("Account id search"), QStringLiteral("Enter account id"), text)) return;
    int id = 0;
    // A text that does not parse as a whole number stops here, and the account details are never
    // opened.
    if (!parse_int_msg(text, id)) return;
    call_hook(main_hooks().acc_details, QStringLiteral("Account details"), id);
}

void TFCtrl::frzbeforeClick() {
    if (!core_) return;
    int& frz = core_->settings.freeze_before;
    if (frz != 0) {
        // With a freeze date already set, answer 0 cancels, 1 (Change) goes on to the date prompt
        // and 2 (Clear) sets the date back to 0.
        const int c = ask_choice(QStringLiteral("Freeze account postings on/before ") + format_date_int(frz),
                                 QStringLiteral("Change"), QStringLiteral("Clear"));
        if (c == 0) return;
        if (c == 2) {
            frz = 0;
            return;
        }
    }
    // The date prompt starts on the current freeze date, or on today when there is none; a
    // cancelled prompt or a null date leaves the setting unchanged.
    Date d = frz != 0 ? int_to_date(frz) : today();
    if (!ask_date(QStringLiteral("Freeze account postings on/before "), d) || is_null_date(d)) return;
    frz = date_to_int(d);
    flash_notice(QStringLiteral("Account postings frozen on/before ") + format_date(d));
}

}  // namespace mintor::forms
