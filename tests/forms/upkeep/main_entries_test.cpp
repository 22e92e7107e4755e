// The healthcheck and the statistics reached from the main form's Database menu, with the
// program started on a ledger a user has kept for a while: the Repair window opens, the check
// finds no error, and nothing asks to repair.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "core/db/connection.h"
#include "core/db/transactions.h"
#include "forms/main/ctrl.h"
#include "forms/main/startup.h"
#include "forms/upkeep/repair.h"
#include "qwellib/inifile.h"
#include "support/ledger_fixture.h"
#include "support/random_ledger.h"
#include "tests/forms/forms_support.h"

using namespace mintor::forms;

namespace {

// The setup writes mintor.ini with the Firebird user, password and ledger path. It then builds a
// ledger from 80 random operations with seed 11 and closes it, so Program::start opens it the way
// a user would. It waits up to 10 seconds for the main form's Timer1 to stop before clearing the
// host.
class MainFormHealthcheck : public testing_support::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        qwel::IniFile ini(folder + QStringLiteral("mintor.ini"));
        ini.write_string(QStringLiteral("main"), QStringLiteral("FBUSERNAME"), QStringLiteral("SYSDBA"));
        ini.write_string(QStringLiteral("main"), QStringLiteral("FBPASSWORD"), testing_support::fb_password());
        ini.write_string(QStringLiteral("main"), QStringLiteral("DB00"), ledger_path);
        ASSERT_TRUE(ini.save());
        // a ledger kept through the program's own operations
        open_ledger();
        testing_support::RandomLedger gen(core(), host, 11);
        gen.setup();
        gen.run(80);
        mintor::commit_work(core());
        mintor::close_database(core());
        host.clear();

        program = std::make_unique<Program>();
        ASSERT_TRUE(program->start(folder)) << host.messages().join(QStringLiteral(" | ")).toStdString();
        ctrl = program->main_form();
        ctrl->show();
        QTRY_VERIFY_WITH_TIMEOUT(!ctrl->Timer1->isActive(), 10000);
        host.clear();
    }
    void TearDown() override {
        // The program is destroyed first, then the base fixture tears down.
        program.reset();
        LedgerTest::TearDown();
    }
    // Finds a menu action by object name among the main form's children; returns null when there
    // is none.
    QAction* action(const char* name) { return ctrl->findChild<QAction*>(QString::fromLatin1(name)); }

    std::unique_ptr<Program> program;
    TFCtrl* ctrl = nullptr;
};

TEST_F(MainFormHealthcheck, DatabaseMenuOpensTheRepairWindowOnACleanCheck) {
    ASSERT_NE(FRpr, nullptr) << "the Repair window is made when the ledger opens";
    ASSERT_NE(action("Healthcheck1"), nullptr);
    EXPECT_EQ(action("Healthcheck1")->text(), QStringLiteral("&Healthcheck"));
    // The answer picks the second choice, the full check.
    host.answer(1);  // "Full"
    action("Healthcheck1")->trigger();
    EXPECT_TRUE(FRpr->isVisible());
    EXPECT_EQ(FRpr->windowTitle(), QStringLiteral("Database Healthcheck - checking"));
    const QString log = FRpr->Memo1->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("\nScan completed at "))) << log.toStdString();
    const mintor::ScanCounts counts = FRpr->run().log.run_counts();
    // Both kinds of errors, automatic and manual, must count zero. With none found, no question
    // asks to repair.
    EXPECT_EQ(counts.auto_errors + counts.manual_errors, 0) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("\nError ")));
    EXPECT_FALSE(host.questions().contains(QStringLiteral("OK to Repair now?")));

    // Statistics writes into the same Repair window's log.
    action("Statistics1")->trigger();
    EXPECT_TRUE(FRpr->Memo1->toPlainText().contains(QStringLiteral("ACCOUNT type  External Account ")));
}

}  // namespace
