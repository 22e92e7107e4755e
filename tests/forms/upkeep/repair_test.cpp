// The healthcheck's log window driven through its widgets: a check from the main form's
// entry, a repair from its menu, the statistics, and Esc.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/db/dbstatus.h"
#include "core/db/sql.h"
#include "forms/common/mydbgridb.h"
#include "forms/main/mainhooks.h"
#include "forms/upkeep/repair.h"
#include "support/ledger_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor::forms;

// Each test starts from a fresh ledger with GBP as its base currency and one account whose
// closedate is 0, so a full healthcheck reports exactly one error it can auto-repair, as the first
// test's log shows.
class RepairWindow : public testing_support::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_forms_ini(folder + QStringLiteral("FORMS.INI"));
        open_ledger();
        // The currency row has to exist before check_base_ccy runs and before the account row
        // refers to GBP.
        sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
        mintor::check_base_ccy(core());
        // one fault: an account without a close date
        sql("insert into account (id, name, ccy, type2, btype, isgrp, grpid, closedate, opendate, bfdbal, bfdval, accwith) "
            "values (1, 'Bank', 'GBP', 1, 1, 0, 0, 0, 20240101, 0, 0, 0)");
        // The form is made only after the ledger is open, so attach_core binds it to the open
        // core; host.clear() then drops anything queued during setup, so each test's checks of
        // questions and messages see only its own.
        form = new TFRpr;
        form->attach_core(&core());
        host.clear();
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the form goes before the forms ini and the
        // ledger it used.
        delete form;
        close_forms_ini();
        LedgerTest::TearDown();
    }
    QString memo() const { return form->Memo1->toPlainText(); }
    TFRpr* form = nullptr;
};

TEST_F(RepairWindow, HealthcheckFromTheMainFormThenRepairFromTheMenu) {
    EXPECT_EQ(form->windowTitle(), "Repair");
    // Answers are queued before the call because the scope question is asked inside healthcheck();
    // index 1 picks "Full", while index 0 abandons the check (see the last test).
    host.answer(1);  // "Full"
    main_hooks().healthcheck();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Database Healthcheck - checking");
    EXPECT_TRUE(host.questions().contains("Full scan, or choose to skip some components? [Full/Choose]"));
    EXPECT_TRUE(memo().contains("Error (for auto-repair) : Obj 1 type 1 setting close date to 9999999 ..."));
    EXPECT_TRUE(memo().contains("1 error found for auto-repair"));
    EXPECT_EQ(form->Close1->text(), "Close");
    EXPECT_EQ(form->Button1->text(), "Close");
    EXPECT_TRUE(form->Panel1->text().isEmpty());

    // the main form's entry again: the log is there, nothing runs
    host.clear();
    // The window already holds a log, so a second entry from the main form only shows it and asks
    // nothing.
    main_hooks().healthcheck();
    EXPECT_TRUE(host.questions().isEmpty());

    // The confirmation is asked inside trigger(), so its yes must be queued first.
    host.answer_yes();  // "OK to Repair now?"
    form->Repair1->trigger();
    EXPECT_EQ(form->windowTitle(), "Database Healthcheck - repairing");
    EXPECT_TRUE(memo().contains("Error (repaired) : Obj 1 type 1 setting close date to 9999999 ..."));
    EXPECT_EQ(sql_int("select closedate from account where id = 1"), 99999999);

    // Recheck asks the scope question again; after the repair a full scan logs no "Error " line
    // and records a clean result.
    host.answer(1);
    form->Recheck1->trigger();
    EXPECT_FALSE(memo().contains("Error "));
    EXPECT_EQ(form->last_result(), mintor::HealthResult::Clean);
}

TEST_F(RepairWindow, StatisticsAndEsc) {
    // Statistics asks no question, so nothing is queued; it still shows the window with per-type
    // counts.
    form->Statistics1->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(memo().contains("ACCOUNT type  External Account 1"));
    EXPECT_TRUE(memo().contains("ACCOUNT type  0 not known 0"));
    EXPECT_TRUE(memo().contains("TXN 0"));
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(RepairWindow, CancelledScopeQuestionClosesTheWindow) {
    host.answer(0);
    form->Recheck1->trigger();
    EXPECT_TRUE(host.said("Healthcheck abandoned"));
    EXPECT_FALSE(form->isVisible());
}
