// The program's start over a real ledger and its main control form: the start-of-database
// tasks, the database panel, the recent-database menu, Esc and minimise, the Debug options,
// the accounts pop-up captions and the orderly close.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include "core/db/ledger_events.h"
#include "core/db/connection.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "forms/accounts/chdets.h"
#include "forms/accounts/channels.h"
#include "forms/common/clicklabel.h"
#include "forms/main/ctrl.h"
#include "forms/main/fcore.h"
#include "forms/posting/diary.h"
#include "forms/tools/notepad.h"
#include "forms/main/startup.h"
#include "qwellib/inifile.h"
#include "qwellib/text.h"
#include "tests/forms/forms_support.h"
#include "support/ledger_fixture.h"

using namespace mintor::forms;
using testing_support::LedgerTest;

namespace {
// This is the reminder given when the ledger has no base currency. The tests count it to check
// that one start says it exactly once.
const QString kNoBase = QStringLiteral("Use main menu \"Currencies\" to enter a Base Currency");
}

// Builds on LedgerTest's folder and ledger. It writes a program ini with SYSDBA, the test server
// password and ledger_path as DB00, so a start opens that ledger.
class ProgramTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        qwel::IniFile ini(folder + QStringLiteral("mintor.ini"));
        ini.write_string(QStringLiteral("main"), QStringLiteral("FBUSERNAME"), QStringLiteral("SYSDBA"));
        ini.write_string(QStringLiteral("main"), QStringLiteral("FBPASSWORD"), testing_support::fb_password());
        ini.write_string(QStringLiteral("main"), QStringLiteral("DB00"), ledger_path);
        ASSERT_TRUE(ini.save());
    }
    // Starts the program (on the ledger named, if any) and lets the start-of-database tasks run.
    void start(const QString& ledger = QString()) {
        // Each call makes a fresh Program. A failed start prints everything the host was told.
        program = std::make_unique<Program>();
        ASSERT_TRUE(program->start(folder, ledger)) << host.messages().join(QStringLiteral(" | ")).toStdString();
        ctrl = program->main_form();
        ctrl->show();
        // Timer1 runs the start-of-database tasks. It must be active right after start, and
        // waiting up to 10 s for it to stop means those tasks are done before the test looks at
        // the form.
        ASSERT_TRUE(ctrl->Timer1->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!ctrl->Timer1->isActive(), 10000);
        // core points into the program's core form, so it is valid only until program is reset.
        core = &program->core_form()->core;
    }
    void TearDown() override {
        // The program is destroyed here, before LedgerTest's own teardown runs.
        program.reset();
        LedgerTest::TearDown();
    }
    // Menu actions are looked up by object name under the main form, and an unknown name gives
    // null.
    QAction* action(const char* name) { return ctrl->findChild<QAction*>(QString::fromLatin1(name)); }

    std::unique_ptr<Program> program;
    TFCtrl* ctrl = nullptr;
    mintor::Core* core = nullptr;
};

TEST_F(ProgramTest, StartShowsTheLedgerOnceAndASecondStartIsRefused) {
    start();
    EXPECT_EQ(ctrl->dbvnlbl->text(), QStringLiteral("37"));
    EXPECT_EQ(host.messages().count(kNoBase), 1) << host.messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ctrl->dblbl->text(), ledger_path);
    // With no start date, the panel shows the all-zero date.
    EXPECT_EQ(ctrl->dbstartlbl1->text(), QStringLiteral("0000-00-00"));
    EXPECT_EQ(ctrl->dbendlbl2->text(), QStringLiteral("This database is current"));
    EXPECT_EQ(ctrl->ToLbl->text(), qwel::format_date(qwel::today()) + QStringLiteral(" (today)"));
    // the ledger ini had no GenTo of today: the figures are out of date
    EXPECT_EQ(ctrl->Panel3->text(), QStringLiteral(" Rebalance needed"));
    // The rebalance warning is painted yellow, RGB 255,255,0.
    EXPECT_EQ(ctrl->Panel3->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("LOCK.TXT")));
    EXPECT_NE(FChannels, nullptr) << "the channel windows are made once at start-up";
    EXPECT_NE(FChDets, nullptr);

    // A second Program in the same folder is refused while the first holds the lock, and it makes
    // no main form.
    Program second;
    EXPECT_FALSE(second.start(folder));
    EXPECT_TRUE(host.said(QStringLiteral("Program \"mintor\" is already running")));
    EXPECT_EQ(second.main_form(), nullptr);

    // the database name
    host.answer(QStringLiteral("Household 2026"));
    // Button2 asks for a name, answered by host.answer. The name is written both to the name box
    // and to the param row with pmid 4.
    ctrl->Button2->click();
    EXPECT_EQ(ctrl->dbnamebx->text(), QStringLiteral("Household 2026"));
    EXPECT_EQ(mintor::query_value(*core, QStringLiteral("select pmstr from param where pmid = 4")).toString(),
              QStringLiteral("Household 2026"));

    // closing: the ledger closed, both ini files saved
    ctrl->close();
    EXPECT_FALSE(mintor::database_open(*core));
    qwel::IniFile prog(folder + QStringLiteral("mintor.ini"));
    prog.load();
    EXPECT_EQ(prog.read_int(QStringLiteral("main"), QStringLiteral("WHICHDB"), -1), 0);
    qwel::IniFile db(folder + QStringLiteral("data/mintordb.ini"));
    db.load();
    EXPECT_EQ(db.read_int(QStringLiteral("main"), QStringLiteral("GenTo"), 0), qwel::date_to_int(qwel::today()));
}

TEST_F(ProgramTest, RecentDatabases) {
    start();
    host.clear();
    const QString gone = folder + QStringLiteral("gone/mintor.fdb");
    // Entries 3 and 5 name a ledger that does not exist. The empty entries 1, 2 and 4 must be
    // hidden in the menu.
    core->program.recent[3] = gone;
    core->program.recent[5] = gone;
    ctrl->DatabaseMenuPopup();
    EXPECT_TRUE(ctrl->dbfn[0]->isVisible());
    // Only the open ledger's entry is checked. Thisdb1 is hidden because the open ledger is
    // already in the list.
    EXPECT_TRUE(ctrl->dbfn[0]->isChecked());
    EXPECT_EQ(ctrl->dbfn[0]->text(), ledger_path);
    EXPECT_FALSE(ctrl->dbfn[1]->isVisible());
    EXPECT_TRUE(ctrl->dbfn[3]->isVisible());
    EXPECT_FALSE(ctrl->dbfn[3]->isChecked());
    EXPECT_FALSE(ctrl->Thisdb1->isVisible());  // the open ledger is in the list

    // This is the exact question asked for a missing file, with \r between its two lines.
    const QString question = QStringLiteral("File not found \"") + gone + QStringLiteral("\"\rRemove database name from list?");
    // No keeps entry 3. Yes on entry 5 removes every entry with that path, so entry 3 is emptied
    // too.
    host.answer_no();
    ctrl->dbfn[3]->trigger();
    EXPECT_EQ(core->program.recent[3], gone);
    host.answer_yes();
    ctrl->dbfn[5]->trigger();
    EXPECT_TRUE(core->program.recent[3].isEmpty());
    EXPECT_TRUE(core->program.recent[5].isEmpty());
    EXPECT_EQ(host.questions(), (QStringList{question, question}));

    // another ledger: the secondary forms close before the exchange, then the tasks run again
    QDir(folder).mkpath(QStringLiteral("other"));
    // The folder is opened to all because the database server runs as its own user and must reach
    // the copied ledger.
    chmod(QFile::encodeName(folder + QStringLiteral("other")).constData(), 0777);
    const QString other = folder + QStringLiteral("other/mintor.fdb");
    testing_support::copy_template(37, other);
    core->program.recent[1] = other;
    FNotepad->show_notepad();
    // a channel being edited belongs to the old ledger: its window must not stay open over the next
    mintor::exec_sql(*core, QStringLiteral("insert into channel (chnum, accid, chname, chsts, chtype) values (1, 0, "
                                           "'Card', 0, 'X')"));
    // Editing channel 1 puts FChDets in mode 'E', and after the switch it must be back in display
    // mode 'D'.
    view_channel(*core, 1);
    FChDets->Edit2->trigger();
    ASSERT_EQ(FChDets->mode(), QChar('E'));
    bool notepad_open_at_close = true, channel_open_at_close = true;
    // Visibility is recorded while the old ledger closes. Seeing them hidden there proves the
    // notepad and channel window closed before the exchange, not after it.
    const QMetaObject::Connection watch = QObject::connect(&core->events(), &mintor::LedgerEvents::ledger_closed, [&] {
        notepad_open_at_close = FNotepad->isVisible();
        channel_open_at_close = FChDets->isVisible();
    });
    host.set_default_answer(true);
    // The default answer yes covers every question the switch asks.
    ctrl->dbfn[1]->trigger();
    EXPECT_FALSE(notepad_open_at_close);
    EXPECT_FALSE(channel_open_at_close);
    EXPECT_EQ(FChDets->mode(), QChar('D'));
    EXPECT_EQ(core->current_path, other);
    EXPECT_EQ(ctrl->dblbl->text(), other);
    // Timer1 running again means the start-of-database tasks restart for the new ledger.
    EXPECT_TRUE(ctrl->Timer1->isActive());
    // The lambda holds locals by reference, so it must be disconnected before they go out of
    // scope.
    QObject::disconnect(watch);
}

TEST_F(ProgramTest, LedgerNamedAtStartIsOpenedAndRemembered) {
    QDir(folder).mkpath(QStringLiteral("demo"));
    chmod(QFile::encodeName(folder + QStringLiteral("demo")).constData(), 0777);
    const QString demo = folder + QStringLiteral("demo/demo.fdb");
    testing_support::copy_template(37, demo);
    // The named ledger is added after the existing entry, so it becomes recent[1] and which_db 1,
    // while DB00 keeps the first ledger.
    start(demo);
    EXPECT_EQ(ctrl->dblbl->text(), demo);
    EXPECT_EQ(core->program.recent[0], ledger_path);
    EXPECT_EQ(core->program.recent[1], demo);
    EXPECT_EQ(core->program.which_db, 1);
    ctrl->close();
    qwel::IniFile prog(folder + QStringLiteral("mintor.ini"));
    prog.load();
    EXPECT_EQ(prog.read_string(QStringLiteral("main"), QStringLiteral("DB01"), QString()), demo);
    EXPECT_EQ(prog.read_int(QStringLiteral("main"), QStringLiteral("WHICHDB"), -1), 1);
    // its settings beside it, the other ledger's untouched
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("demo/mintordb.ini")));
    QFile other(folder + QStringLiteral("data/mintordb.ini"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    // The first ledger's ini holds only an empty main section, so none of the demo's settings went
    // there.
    EXPECT_EQ(other.readAll(), QByteArray("[main]\n"));
    // The first program is dropped so that the next Program in this folder is not refused as a
    // second copy.
    program.reset();

    // a ledger that is not there: said, and the program stops rather than open another
    host.clear();
    host.set_default_answer(true);
    Program missing;
    // A named ledger that is missing makes start fail, with both messages, instead of falling back
    // to DB00.
    EXPECT_FALSE(missing.start(folder, folder + QStringLiteral("demo/nothing.fdb")));
    EXPECT_TRUE(host.said(qwel::dquote(folder + QStringLiteral("demo/nothing.fdb")) +
                          QStringLiteral("\rDatabase named at start not found")))
        << host.messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(host.said(QStringLiteral("No database found")));
    EXPECT_FALSE(mintor::database_open(missing.core_form()->core));
}

TEST_F(ProgramTest, EscAsksToExitOrMinimisesClosingTheOtherForms) {
    start();
    host.clear();
    // No to the exit question keeps the form open.
    host.answer_no();
    ctrl->Cancelbtn->click();
    EXPECT_EQ(host.questions(), QStringList{QStringLiteral("Exit program \"mintor\" - OK ?")});
    EXPECT_TRUE(ctrl->isVisible());

    // Esc is switched to minimise. ToolsMenuPopup then refreshes the radio checks from the
    // setting.
    action("Esctominimize1")->trigger();
    EXPECT_TRUE(core->settings.esc_to_minimize);
    ctrl->ToolsMenuPopup();
    EXPECT_TRUE(action("Esctominimize1")->isChecked());
    EXPECT_FALSE(action("Esctoclose1")->isChecked());
    FNotepad->show_notepad();
    ASSERT_TRUE(FNotepad->isVisible());
    // Esc now minimises without asking and closes the notepad, so the question count stays at 1.
    ctrl->Cancelbtn->click();
    EXPECT_TRUE(ctrl->isMinimized());
    EXPECT_FALSE(FNotepad->isVisible());
    EXPECT_EQ(host.questions().size(), 1);
}

TEST_F(ProgramTest, DebugOptionsAndFreeze) {
    start();
    host.clear();
    // the wash switch: off only after the confirmation, and the figures are flagged
    mintor::set_rebalance_needed(*core, false);
    // Choice 2 picks "No wash (debug)", and yes answers the confirmation that follows.
    host.answer(2);
    host.answer_yes();
    ctrl->Washmnu->trigger();
    EXPECT_FALSE(core->run.wash_ctgies);
    EXPECT_TRUE(core->run.rebal_needed);
    EXPECT_TRUE(host.flash_text.endsWith(QStringLiteral("Wash... = FALSE")));
    ctrl->ToolsMenuPopup();
    EXPECT_EQ(ctrl->Washmnu->text(), QStringLiteral("Wash Category Balances FALSE"));
    // ToolsMenuPopup rebuilds the captions from the current state, here the wash flag and the 1500
    // ms flash interval.
    EXPECT_EQ(ctrl->Interval1->text(), QStringLiteral("Flash interval = 1500ms"));
    EXPECT_EQ(host.questions(), (QStringList{QStringLiteral("Wash Category balance? [Wash (normal)/No wash (debug)]"),
                                             QStringLiteral("No wash - are you sure ?")}));

    // trace and simclick
    const bool trace = qwel::trace_on();
    ctrl->Trace1->trigger();
    EXPECT_NE(qwel::trace_on(), trace);
    qwel::set_trace(false);
    // Choice 2 leaves simclick off and unchecked.
    host.answer(2);
    ctrl->Simclick1->trigger();
    EXPECT_FALSE(program->core_form()->simclick_on);
    EXPECT_FALSE(ctrl->Simclick1->isChecked());

    // unfreezing an archive asks twice; no keeps it frozen
    core->params.end_date = qwel::Date{2020, 12, 31};
    core->settings.db_frozen = true;
    ctrl->DatabaseMenuPopup();
    EXPECT_TRUE(ctrl->Freeze1->isChecked());
    host.clear();
    host.answer_yes();
    host.answer_no();
    ctrl->Freeze1->trigger();
    EXPECT_TRUE(core->settings.db_frozen);
    EXPECT_TRUE(ctrl->Freeze1->isChecked());
    EXPECT_EQ(host.questions(), (QStringList{QStringLiteral("Allow changes to this archived database - are you sure ?"),
                                             QStringLiteral("... really really sure ?")}));
    core->params.end_date = qwel::Date{};

    // the diary entry form, and Rebalance now
    host.clear();
    action("Diaryentry1")->trigger();
    EXPECT_TRUE(host.messages().isEmpty());
    ASSERT_TRUE(mintor::forms::FDiary);
    EXPECT_TRUE(mintor::forms::FDiary->isVisible());
    mintor::forms::FDiary->close();
    // While a rebalance is in progress, the button only says so.
    core->run.rebal_in_progress = true;
    ctrl->rebalbtn->click();
    EXPECT_TRUE(host.said(QStringLiteral("Rebalance already in progress")));
    core->run.rebal_in_progress = false;
    // When no rebalance is needed, the button asks first, and no stops it.
    mintor::set_rebalance_needed(*core, false);
    host.answer_no();
    ctrl->rebalbtn->click();
    EXPECT_EQ(host.questions().back(), QStringLiteral("Rebalance not needed - continue anyway? ?"));
}

TEST_F(ProgramTest, AccountsPopupCaptions) {
    start();
    // Base GBP and balances in EUR drive the captions. External shows EUR as selected, internal
    // always GBP, counterparties all currencies.
    core->run.base_ccy = QStringLiteral("GBP");
    core->run.bals_ccy = QStringLiteral("EUR");
    struct Case {
        const char* item;  // the radio item chosen
        int type;
        const char* list;
        bool currency_enabled;
    };
    const Case cases[] = {
        {"External1", 1, "List Accounts  ( EUR selected)", true},
        {"Internal1", 6, "List Accounts  (always GBP)", false},
        {"Counterparties1", 4, "List Accounts  (all currencies)", true},
    };
    for (const Case& c : cases) {
        action(c.item)->trigger();
        EXPECT_EQ(ctrl->seltype(), c.type);
        ctrl->PopupMenu1Popup();
        EXPECT_EQ(ctrl->select1->text(), QString::fromLatin1(c.list));
        EXPECT_EQ(ctrl->currency1->isEnabled(), c.currency_enabled) << c.item;
        // Values are enabled only for external accounts, type 1.
        EXPECT_EQ(ctrl->values1->isEnabled(), c.type == 1) << c.item;
    }
    EXPECT_EQ(ctrl->balancesmovements1->text(), QStringLiteral("List Groups     (all currencies)"));
    EXPECT_EQ(ctrl->MenuItem2->text(), QStringLiteral("External  ( EUR selected)"));
    EXPECT_EQ(ctrl->MenuItem3->text(), QStringLiteral("Internal  (always GBP)"));
    EXPECT_EQ(ctrl->currency1->text(), QStringLiteral("Currency = EUR"));
    EXPECT_EQ(ctrl->values1->text(), QStringLiteral("Values ( at ") + ctrl->ToLbl->text() + QStringLiteral(" )"));
    EXPECT_EQ(ctrl->frzbefore->text(), QStringLiteral("Freeze"));

    // the account posting freeze date
    host.answer(qwel::Date{2024, 3, 31});
    ctrl->frzbefore->trigger();
    EXPECT_EQ(core->settings.freeze_before, 20240331);
    ctrl->PopupMenu1Popup();
    EXPECT_EQ(ctrl->frzbefore->text(), QStringLiteral("Freeze on/before 2024-03-31"));
    host.answer(2);
    ctrl->frzbefore->trigger();
    EXPECT_EQ(core->settings.freeze_before, 0);
}
