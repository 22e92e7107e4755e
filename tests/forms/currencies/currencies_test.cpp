// The currency list and the currency details dialog driven through their widgets on a fresh
// ledger: the first currency becomes the base currency with its default pot, the refusals
// and their words, editing a name, the chooser, and deleting with and without rows held in
// the currency.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/db/dbstatus.h"
#include "core/db/sql.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/currencies.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "forms/currencies/ccies.h"
#include "forms/currencies/ccydets.h"
#include "forms/currencies/rates.h"
#include "forms/main/mainhooks.h"
#include "support/ledger_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;
using forms_testing::on_next_modal;

namespace {

// The grid's rows, each row's cells joined with "|".
QStringList grid_rows(QTableView* grid) {
    // Drives the currency list, the details dialog and the rates window through their widgets.
    // grid_rows() reads a grid back as strings, and go_to() moves the list's current row to a
    // given code. Each test starts from a fresh ledger with no currency; the fixture creates the
    // three forms and opens FORMS.INI. The tests either seed ccy, rate and account rows by SQL and
    // then call check_base_ccy(), or create currencies through the dialog. Modal dialogs are
    // worked from inside on_next_modal callbacks, and refusals are checked against the host's
    // record by their exact words.
    QStringList out;
    QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        // Reads each cell's display data as a string, so the base marker and empty cells come out
        // as the grid shows them.
        for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
        out << cells.join("|");
    }
    return out;
}

void go_to(TFccies* list, const QString& code) {
    // row_of gives a negative row when the code is absent; the assertion then returns from go_to
    // before the grid is moved.
    const int row = list->Query1->row_of(code);
    ASSERT_GE(row, 0) << code.toStdString();
    go_to_grid_row(list->DBGrid1, row);
}

class CurrencyForms : public testing_support::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_ledger();  // a fresh ledger: no currency yet
        open_forms_ini(folder + "FORMS.INI");
        list = new TFccies;
        dets = new TFccydets;
        rates = new TFRates;
        list->attach_core(&core());
        dets->attach_core(&core());
        rates->attach_core(&core());
        host.clear();
    }
    void TearDown() override {
        delete rates;
        delete dets;
        delete list;
        close_forms_ini();
        LedgerTest::TearDown();
    }
    TFccies* list = nullptr;
    TFccydets* dets = nullptr;
    TFRates* rates = nullptr;
};

TEST_F(CurrencyForms, TheFirstCurrencyIsTheBaseAndBringsTheDefaultPot) {
    list->show_currencies();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), "Currencies");
    EXPECT_TRUE(list->Label1->isVisible()) << "what to do on a ledger with no base currency";
    EXPECT_TRUE(grid_rows(list->DBGrid1).isEmpty());
    EXPECT_FALSE(list->OKBtn->isVisible());

    const int commits = core().commit_count;
    bool shown = false;
    // Runs in the dialog's modal loop. A two-character code is refused and nothing is written;
    // then a lower-case gbp is accepted and the dialog closes.
    on_next_modal([&](QWidget*) {
        shown = true;
        EXPECT_EQ(dets->windowTitle(), "Currency details");
        EXPECT_TRUE(dets->BaseLbl->isVisible());
        EXPECT_EQ(dets->BaseLbl->text(), "This currency will be the Base Currency");
        EXPECT_FALSE(dets->CodeBx->isReadOnly());
        // not three letters: refused with its words, the dialog stays with what was typed
        QTest::keyClicks(dets->CodeBx, "g1");
        EXPECT_EQ(dets->CodeBx->text(), "G1") << "shown in capitals as typed";
        QTest::keyClicks(dets->NameBx, "Pound sterling");
        dets->OKBtn->click();
        EXPECT_EQ(host.messages(), QStringList{"Currency code must be three letters (eg GBP, EUR, USD)"});
        EXPECT_TRUE(dets->isVisible());
        EXPECT_EQ(sql_int("select count(*) from ccy"), 0);
        // Set without typing, and still in lower case; the row checked below shows it is saved as
        // GBP.
        dets->CodeBx->setText("gbp");
        dets->OKBtn->click();
        EXPECT_FALSE(dets->isVisible());
    });
    list->New1->trigger();
    ASSERT_TRUE(shown);
    // Only the refusal was shown; the accepted save adds no message.
    EXPECT_EQ(host.messages().size(), 1);

    EXPECT_EQ(sql_int("select count(*) from ccy where id = 'GBP' and base = 1 and \"NAME\" = 'Pound sterling'"), 1);
    EXPECT_EQ(core().run.base_ccy, "GBP");
    EXPECT_EQ(core().run.bals_ccy, "GBP") << "the currency saved is the selected one";
    Tacc pot;
    ASSERT_TRUE(read_acc(core(), core().settings.default_pot_id, pot));
    EXPECT_EQ(pot.name, "Default pot");
    EXPECT_EQ(pot.type2, kTypePot);
    EXPECT_EQ(pot.ccy, "GBP");
    EXPECT_GT(core().commit_count, commits) << "committed";
    // The third column marks the base currency with **, and the list shows the new row once the
    // dialog closes.
    EXPECT_EQ(grid_rows(list->DBGrid1), QStringList{"GBP|Pound sterling|**"});
    EXPECT_FALSE(list->Label1->isVisible());

    // the next currency is not the base, and one that exists is refused
    host.clear();
    on_next_modal([&](QWidget*) {
        EXPECT_FALSE(dets->BaseLbl->isVisible());
        dets->CodeBx->setText("GBP");
        dets->NameBx->setText("Again");
        dets->OKBtn->click();
        EXPECT_EQ(host.messages(), QStringList{"Currency GBP already exists"});
        dets->CodeBx->setText("usd");
        dets->NameBx->setText("US dollar");
        dets->OKBtn->click();
    });
    list->New1->trigger();
    EXPECT_EQ(grid_rows(list->DBGrid1), (QStringList{"GBP|Pound sterling|**", "USD|US dollar|"}));
    EXPECT_EQ(list->current_code(), "USD") << "positioned on the selected currency";
    EXPECT_EQ(core().run.bals_ccy, "USD");
    EXPECT_EQ(core().run.base_ccy, "GBP");
    // Still one account: only the first currency, the base, brought a default pot.
    EXPECT_EQ(sql_int("select count(*) from account"), 1) << "one default pot";
}

TEST_F(CurrencyForms, EditingChangesTheNameOnlyWithinItsColumn) {
    sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
    sql("insert into ccy (id, \"NAME\", base) values ('EUR', 'Euro', 0)");
    check_base_ccy(core());
    list->show_currencies();

    go_to(list, "GBP");
    on_next_modal([&](QWidget*) {
        EXPECT_EQ(dets->CodeBx->text(), "GBP");
        EXPECT_TRUE(dets->CodeBx->isReadOnly()) << "the code is the currency's key";
        EXPECT_TRUE(dets->BaseLbl->isVisible());
        EXPECT_EQ(dets->BaseLbl->text(), "This currency is the Base Currency");
        dets->CancelBtn->click();
    });
    list->Details1->trigger();

    go_to(list, "EUR");
    on_next_modal([&](QWidget*) {
        EXPECT_FALSE(dets->BaseLbl->isVisible());
        EXPECT_EQ(dets->NameBx->text(), "Euro");
        dets->NameBx->clear();
        // the box takes 20 bytes: an accented letter counts two
        // typed one letter at a time (as the keyboard does, accented letters included)
        for (QChar ch : QString::fromUtf8("Euro \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9")) dets->NameBx->insert(ch);
        // "Euro " is 5 bytes and each é takes 2. Seven of them make 19 bytes; the eighth would
        // make 21 and is refused.
        EXPECT_EQ(dets->NameBx->text().toUtf8().size(), 19);
        for (QChar ch : QStringLiteral("xy")) dets->NameBx->insert(ch);
        // The x brings the name to 20 bytes, and the y would make 21 and is refused, leaving "Euro
        // ééééééé" followed by x.
        EXPECT_EQ(dets->NameBx->text().toUtf8().size(), 20);
        dets->OKBtn->click();
    });
    list->Details1->trigger();
    EXPECT_TRUE(host.messages().isEmpty());
    QString name;
    ASSERT_TRUE(read_ccy(core(), "EUR", name));
    EXPECT_EQ(name, QString::fromUtf8("Euro \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9x"));
    EXPECT_EQ(list->current_code(), "EUR");
    // Renaming EUR leaves GBP as the base.
    EXPECT_EQ(sql_int("select base from ccy where id = 'GBP'"), 1);
    EXPECT_EQ(core().run.bals_ccy, "EUR");
}

TEST_F(CurrencyForms, DeleteIsRefusedWhileTheCurrencyIsUsedAndTakesItsRates) {
    sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
    sql("insert into ccy (id, \"NAME\", base) values ('EUR', 'Euro', 0)");
    sql("insert into rate (ccycode, rdate, rate) values ('EUR', 20240301, 1.17)");
    sql("insert into account (id, name, ccy, type2) values (40, 'Euro wallet', 'EUR', 1)");
    check_base_ccy(core());
    core().run.bals_ccy = "EUR";
    list->show_currencies();
    go_to(list, "EUR");

    // The confirmation comes before the account check, so both the question and the refusal are
    // recorded.
    host.answer_yes();
    list->Delete1->trigger();
    EXPECT_EQ(host.questions(), QStringList{"OK to delete currency EUR ?"});
    EXPECT_EQ(host.messages(), QStringList{"Cannot delete currency EUR - account(s) exist for it"});
    EXPECT_EQ(grid_rows(list->DBGrid1).size(), 2);

    sql("delete from account where id = 40");
    host.clear();
    host.answer_yes();
    list->Delete1->trigger();
    EXPECT_TRUE(host.messages().isEmpty());
    EXPECT_EQ(grid_rows(list->DBGrid1), QStringList{"GBP|Pound|**"});
    // Deleting EUR also removes its one rate row.
    EXPECT_EQ(sql_int("select count(*) from rate"), 0);
    EXPECT_EQ(core().run.bals_ccy, "GBP") << "the lists no longer work in a currency that is gone";
}

TEST_F(CurrencyForms, TheChooserTakesTheRowClicked) {
    sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
    sql("insert into ccy (id, \"NAME\", base) values ('EUR', 'Euro', 0)");
    sql("insert into ccy (id, \"NAME\", base) values ('USD', 'Dollar', 0)");
    check_base_ccy(core());

    on_next_modal([&](QWidget* w) {
        EXPECT_EQ(w, list);
        EXPECT_TRUE(list->OKBtn->isVisible());
        EXPECT_EQ(list->current_code(), "GBP") << "on the selected currency";
        const int row = list->Query1->row_of(QStringLiteral("USD"));
        // Clicks the centre of USD's name cell; a single click takes the row and closes the
        // chooser.
        const QRect r = list->DBGrid1->visualRect(list->Query1->index(row, 1));
        QTest::mouseClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    });
    QString ccy = "GBP";
    // choose_ccy returns true and writes the chosen code into ccy. When cancelled, it returns
    // false and leaves ccy as it was passed.
    ASSERT_TRUE(choose_ccy(core(), ccy));
    EXPECT_EQ(ccy, "USD");
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(list->OKBtn->isVisible()) << "the list is a list again";

    on_next_modal([&](QWidget*) { list->CancelBtn->click(); });
    ccy = "GBP";
    EXPECT_FALSE(choose_ccy(core(), ccy));
    EXPECT_EQ(ccy, "GBP");

    // the list itself: a double click opens the rates, which the base currency has none of
    list->show_currencies();
    go_to(list, "GBP");
    // A double click and Return both open the rates for the current row. GBP, the base, gets a
    // message instead.
    emit list->DBGrid1->doubleClicked(list->DBGrid1->currentIndex());
    EXPECT_EQ(host.messages(), QStringList{"Rate for base currency is always 1.00000"});
    EXPECT_FALSE(rates->isVisible());
    go_to(list, "EUR");
    QTest::keyClick(list->DBGrid1, Qt::Key_Return);
    EXPECT_TRUE(rates->isVisible());
    EXPECT_EQ(rates->windowTitle(), "Exchange rates for currency EUR");
    EXPECT_EQ(core().run.bals_ccy, "EUR") << "opening a currency's rates selects it";
}

}  // namespace
