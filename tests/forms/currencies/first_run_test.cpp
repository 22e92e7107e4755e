// A fresh ledger's first run through the real program and its windows alone: the start-up
// message names the main menu's "Currencies", which opens the currency list; "New" there
// enters the base currency (with its default pot); a foreign currency follows; the accounts
// pop-up's "Currency = " item chooses it, and its rates open from the list. The next start
// says nothing of a missing base currency.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/store/accounts.h"
#include "forms/common/rows_model.h"
#include "forms/currencies/ccies.h"
#include "forms/currencies/ccydets.h"
#include "forms/currencies/rates.h"
#include "forms/main/ctrl.h"
#include "forms/main/fcore.h"
#include "forms/main/startup.h"
#include "qwellib/inifile.h"
#include "support/ledger_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;
using forms_testing::on_next_modal;

namespace {

const QString kNoBase = QStringLiteral("Use main menu \"Currencies\" to enter a Base Currency");

class FirstRun : public testing_support::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        qwel::IniFile ini(folder + "mintor.ini");
        ini.write_string("main", "FBUSERNAME", "SYSDBA");
        ini.write_string("main", "FBPASSWORD", testing_support::fb_password());
        ini.write_string("main", "DB00", ledger_path);
        ASSERT_TRUE(ini.save());
    }
    void TearDown() override {
        program.reset();
        LedgerTest::TearDown();
    }
    void start() {
        program = std::make_unique<Program>();
        ASSERT_TRUE(program->start(folder)) << host.messages().join(" | ").toStdString();
        ctrl = program->main_form();
        ctrl->show();
        QTRY_VERIFY_WITH_TIMEOUT(!ctrl->Timer1->isActive(), 10000);
        books = &program->core_form()->core;
    }
    // Enters a currency through the list's "New" and the details dialog.
    void enter_currency(const QString& code, const QString& name) {
        on_next_modal([=](QWidget* w) {
            ASSERT_EQ(w, Fccydets);
            QTest::keyClicks(Fccydets->CodeBx, code);
            QTest::keyClicks(Fccydets->NameBx, name);
            QTest::keyClick(Fccydets->NameBx, Qt::Key_Return);  // Enter is OK
        });
        Fccies->New1->trigger();
    }
    std::unique_ptr<Program> program;
    TFCtrl* ctrl = nullptr;
    Core* books = nullptr;
};

TEST_F(FirstRun, TheBaseCurrencyIsEnteredThroughTheWindowTheMessageNames) {
    start();
    EXPECT_EQ(host.messages().count(kNoBase), 1);
    ASSERT_NE(Fccies, nullptr) << "made at start-up";
    ASSERT_NE(Fccydets, nullptr);
    EXPECT_TRUE(books->run.base_ccy.isEmpty());

    ctrl->findChild<QAction*>("Currencies1")->trigger();
    ASSERT_TRUE(Fccies->isVisible());
    EXPECT_TRUE(Fccies->Label1->isVisible());

    on_next_modal([](QWidget*) {
        EXPECT_TRUE(Fccydets->BaseLbl->isVisible());
        EXPECT_EQ(Fccydets->BaseLbl->text(), "This currency will be the Base Currency");
        EXPECT_TRUE(Fccydets->CodeBx->hasFocus());
        QTest::keyClicks(Fccydets->CodeBx, "gbp");
        QTest::keyClick(Fccydets->CodeBx, Qt::Key_Tab);
        QTest::keyClicks(Fccydets->NameBx, "Pound sterling");
        QTest::keyClick(Fccydets->NameBx, Qt::Key_Return);
    });
    Fccies->New1->trigger();
    EXPECT_FALSE(Fccydets->isVisible());
    EXPECT_EQ(books->run.base_ccy, "GBP");
    Tacc pot;
    ASSERT_TRUE(read_acc(*books, books->settings.default_pot_id, pot));
    EXPECT_EQ(pot.name, "Default pot");
    EXPECT_FALSE(Fccies->Label1->isVisible());

    enter_currency("eur", "Euro");
    EXPECT_EQ(Fccies->Query1->rowCount(), 2);

    // the accounts pop-up's currency item chooses the currency the lists work in
    books->run.bals_ccy = "GBP";
    on_next_modal([](QWidget* w) {
        ASSERT_EQ(w, Fccies);
        go_to_grid_row(Fccies->DBGrid1, Fccies->Query1->row_of(QStringLiteral("EUR")));
        QTest::keyClick(Fccies->DBGrid1, Qt::Key_Return);
    });
    ctrl->currency1->trigger();
    EXPECT_EQ(books->run.bals_ccy, "EUR");
    ctrl->PopupMenu1->hide();
    ctrl->PopupMenu1Popup();
    EXPECT_EQ(ctrl->currency1->text(), "Currency = EUR");

    // the list again, and the euro's rates from it
    ctrl->findChild<QAction*>("Currencies1")->trigger();
    go_to_grid_row(Fccies->DBGrid1, Fccies->Query1->row_of(QStringLiteral("EUR")));
    Fccies->Rates1->trigger();
    ASSERT_NE(FRates, nullptr);
    EXPECT_TRUE(FRates->isVisible());
    EXPECT_EQ(FRates->windowTitle(), "Exchange rates for currency EUR");

    // started again: the base currency is known from the ledger
    program.reset();
    host.clear();
    start();
    EXPECT_EQ(books->run.base_ccy, "GBP");
    EXPECT_FALSE(host.messages().contains(kNoBase)) << host.messages().join(" | ").toStdString();
}

}  // namespace
