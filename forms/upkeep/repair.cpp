/*
 * Builds the repair window and connects it to the core's healthcheck run. The view and log
 * callbacks in run_ write the title, Memo1, Panel1 and the running state, so the core drives the
 * display while start() or StatisticsClick() calls healthcheck(), repair_db() or db_statistics()
 * with run_. The constructor also installs the main form's hooks, which reach the window through
 * FRpr, and the destructor removes them. Every start path does nothing while run_.running is set.
 * Close, Esc and the window's close box cancel a running run before they can close the window.
 */
#include "forms/upkeep/repair.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/upkeep/archive.h"
#include "core/db/sql.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/common/uitext.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

TFRpr* FRpr = nullptr;

TFRpr::TFRpr(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Set unconditionally and first, so the hooks installed below, which look up FRpr, reach this
    // window.
    FRpr = this;
    setObjectName(QStringLiteral("FRpr"));
    setWindowTitle(QStringLiteral("Repair"));
    resize(760, 520);

    MainMenu1 = named_widget<QMenuBar>(this, "MainMenu1");
    // Adds a top-level menu-bar action with an object name and connects it to the given member
    // slot.
    auto item = [this](const char* name, const QString& caption, void (TFRpr::*slot)()) {
        QAction* a = MainMenu1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    Close1 = item("Close1", QStringLiteral("Close"), &TFRpr::CloseClick);
    Recheck1 = item("Recheck1", QStringLiteral("Recheck"), &TFRpr::RecheckClick);
    Repair1 = item("Repair1", QStringLiteral("Repair"), &TFRpr::RepairClick);
    Statistics1 = item("Statistics1", QStringLiteral("Statistics"), &TFRpr::StatisticsClick);

    Panel1 = named_widget<QLabel>(this, "Panel1");
    Panel1->setAutoFillBackground(true);
    Panel1->setMinimumHeight(26);
    Panel1->setContentsMargins(8, 2, 8, 2);
    paint_background(Panel1, kSilver);
    Button1 = named_widget<QPushButton>(this, "Button1", QStringLiteral("Close"));
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TFRpr::CloseClick);

    Memo1 = named_widget<QPlainTextEdit>(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* top = new QHBoxLayout;
    top->addWidget(Panel1, 1);
    top->addWidget(Button1);
    auto* v = new QVBoxLayout(this);
    v->setMenuBar(MainMenu1);
    v->addLayout(top);
    v->addWidget(Memo1, 1);

    // The run reaches the window only through these callbacks.
    HealthView& view = run_.view;
    view.caption = [this](const QString& c) { setWindowTitle(c); };
    view.clear = [this] { Memo1->clear(); };
    // The window is placed near the pointer only when it is hidden, so a visible window stays
    // where it is, but it is always raised.
    view.show = [this] {
        if (!isVisible()) show_near_pointer(this);
        raise();
    };
    view.close = [this] { close(); };
    view.panel_colour = [this](unsigned rgb) { paint_background(Panel1, rgb); };
    view.panel_text = [this](const QString& t) { Panel1->setText(t); };
    view.running = [this](bool on) { set_running(on); };
    // Each log line is appended to Memo1 as the run produces it.
    run_.log.on_line = [this](const QString& line) {
        Memo1->appendPlainText(line);
        return true;
    };

    // The hooks capture nothing and read FRpr at each call, so they do nothing while it is null.
    MainHooks& h = main_hooks();
    h.healthcheck = [] {
        if (FRpr) FRpr->show_healthcheck();
    };
    h.statistics = [] {
        if (FRpr) FRpr->StatisticsClick();
    };
    h.repair = [] {
        if (FRpr) FRpr->repair_after_archive();
    };
    // Archive does not use the window: it works on the program's core and gives false when there
    // is none.
    h.archive = [] {
        Core* c = app_core();
        return c && archive(*c);
    };
    life_ = std::make_unique<WindowLife>(this);
}

TFRpr::~TFRpr() {
    MainHooks& h = main_hooks();
    h.healthcheck = nullptr;
    h.statistics = nullptr;
    h.repair = nullptr;
    h.archive = nullptr;
    if (FRpr == this) FRpr = nullptr;
}

// An attached core takes precedence over app_core(), which may be null; every caller checks the
// result for null.
Core* TFRpr::core() const { return core_ ? core_ : app_core(); }

// During a run, Close1 and Button1 read "Cancel" and the other three items are disabled, so no
// second run can be started from the menu.
void TFRpr::set_running(bool on) {
    const QString caption = on ? QStringLiteral("Cancel") : QStringLiteral("Close");
    Close1->setText(caption);
    Button1->setText(caption);
    Recheck1->setEnabled(!on);
    Repair1->setEnabled(!on);
    Statistics1->setEnabled(!on);
}

void TFRpr::start(bool repair) {
    Core* c = core();
    if (!c || run_.running) return;
    // The result is kept for last_result(). Once the call returns, the log is scrolled to its last
    // line.
    last_ = repair ? repair_db(*c, run_) : healthcheck(*c, run_);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TFRpr::show_healthcheck() {
    show_near_pointer(this);
    raise();
    // A check starts only when the log is empty, so reopening the window shows the earlier log;
    // Recheck runs a fresh one.
    if (Memo1->document()->isEmpty()) start(false);
}

void TFRpr::CloseClick() {
    // set_running(false) restores the captions and menu items right after the cancel.
    if (run_.running) {
        run_.cancel();
        set_running(false);
        return;
    }
    close();
}

void TFRpr::RecheckClick() { start(false); }
void TFRpr::RepairClick() { start(true); }

void TFRpr::repair_after_archive() {
    // Sets run_.confirmed before starting, so this repair begins as already confirmed.
    run_.confirmed = true;
    show_near_pointer(this);
    start(true);
}

void TFRpr::StatisticsClick() {
    Core* c = core();
    if (!c || run_.running) return;
    // A DbError from the statistics is shown as a message and is not passed out of the slot.
    try {
        db_statistics(*c, run_);
    } catch (const DbError& e) {
        qwel::show_msg(e.report());
    }
}

// Esc goes through CloseClick, so during a run it cancels the run rather than closing the window.
void TFRpr::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        CloseClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFRpr::closeEvent(QCloseEvent* e) {
    if (run_.running) {  // the first press only stops the run
        run_.cancel();
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

}  // namespace mintor::forms
