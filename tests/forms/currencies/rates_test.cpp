// The rates window and the rate entry dialog on a real ledger: the caption and panel, entry
// with its refusals and the date offered again, the rate then found for its exact date by
// the lookup, deleting a rate and the export.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/store/rates.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "forms/currencies/ratedets.h"
#include "forms/currencies/rates.h"
#include "forms/tools/clpbd2.h"
#include "support/store_test_support.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;
using forms_testing::on_next_modal;

namespace {

// The fixture builds the rates window, the rate entry dialog and the clipboard window over the
// StoreTest ledger. Only the rates window and the dialog are attached to the core.
class RateForms : public store_testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();  // GBP the base currency, USD another
        open_forms_ini(folder + "FORMS.INI");
        rates = new TFRates;
        dets = new TFratedets;
        clip = new TFClpBd2;
        rates->attach_core(&core());
        dets->attach_core(&core());
        // last_date_text is static, so a date typed in one dialog is offered again by the next
        // one, as checked near the end of the first test. Clearing it keeps an earlier test's date
        // out of the empty DateBx that the first dialog expects.
        TFratedets::last_date_text.clear();
    }
    void TearDown() override {
        // The forms are deleted in the reverse order of their creation, and before the forms ini
        // is closed.
        delete clip;
        delete dets;
        delete rates;
        close_forms_ini();
        StoreTest::TearDown();
    }
    // Returns the displayed texts of column c of the rates list, top row first. After the two
    // inserts below, column(0) gives the dates oldest first.
    QStringList column(int c) {
        QStringList out;
        for (int r = 0; r < rates->Query1->rowCount(); ++r) out << rates->Query1->text(r, c);
        return out;
    }
    TFRates* rates = nullptr;
    TFratedets* dets = nullptr;
    TFClpBd2* clip = nullptr;
};

TEST_F(RateForms, EnteredRateIsFoundForItsExactDate) {
    // rdate is stored as a yyyymmdd integer. The rows are inserted newest first, so the expected
    // order shows the list sorts by date rather than by insertion.
    sql("insert into rate (ccycode, rdate, rate) values ('USD', 20240102, 1.27)");
    sql("insert into rate (ccycode, rdate, rate) values ('USD', 20231231, 1.275)");
    ASSERT_TRUE(show_rates(core(), "USD"));
    EXPECT_EQ(rates->windowTitle(), "Exchange rates for currency USD");
    EXPECT_EQ(rates->Panel1->text(), " \"Rate\" is the amount of USD per 1 GBP");
    EXPECT_EQ(column(0), (QStringList{"2023-12-31", "2024-01-02"}));
    // Rates are shown with five decimals, so 1.275 reads "1.27500" and 1.27 reads "1.27000".
    EXPECT_EQ(column(1), (QStringList{"1.27500", "1.27000"}));
    EXPECT_EQ(rates->current_date(), (qwel::Date{2024, 1, 2})) << "on the latest rate";
    // Opening the rates window also switches bals_ccy to the currency it shows.
    EXPECT_EQ(core().run.bals_ccy, "USD");

    bool shown = false;
    // The callback runs while New1's trigger is blocked in the modal dialog. shown proves that it
    // ran at all.
    on_next_modal([&](QWidget* w) {
        shown = true;
        EXPECT_EQ(w, dets);
        EXPECT_EQ(dets->windowTitle(), "USD Exchange Rate details");
        EXPECT_EQ(dets->Label3->text(), "USD per 1 GBP");
        EXPECT_EQ(dets->DateBx->text(), "") << "nothing typed yet this run";
        // Each OK below fails one check in turn: a comma separator, a zero rate, then 30 February.
        // The dialog stays open after each refusal, and only the fourth OK closes it.
        dets->RateBx->setText("1,2625");
        dets->DateBx->setText("2024-03-01");
        dets->OKBtn->click();
        EXPECT_EQ(host.messages(),
                  QStringList{"Invalid rate \"1,2625\" - type the rate with a point as its decimal separator and no "
                              "commas (eg 1.25)"});
        EXPECT_TRUE(dets->isVisible());
        dets->RateBx->setText("0");
        dets->OKBtn->click();
        EXPECT_EQ(host.messages().last(), "Rate must be > 0");
        dets->RateBx->setText("1.2625");
        dets->DateBx->setText("2024-02-30");
        dets->OKBtn->click();
        EXPECT_EQ(host.messages().last(), "Invalid date \"2024-02-30\"");
        // Three refusals still leave just the two inserted rows.
        EXPECT_EQ(sql_int("select count(*) from rate"), 2) << "nothing written by a refusal";
        dets->DateBx->setText("2024-03-01");
        dets->OKBtn->click();
        EXPECT_FALSE(dets->isVisible());
    });
    // Comparing the commit count before and after the entry shows the accepted rate was committed
    // and not merely written.
    const int commits = core().commit_count;
    rates->New1->trigger();
    ASSERT_TRUE(shown);
    EXPECT_GT(core().commit_count, commits);
    EXPECT_EQ(column(0), (QStringList{"2023-12-31", "2024-01-02", "2024-03-01"}));
    EXPECT_EQ(rates->current_date(), (qwel::Date{2024, 3, 1})) << "on the rate entered";

    // the lookup takes it on its day without a word, and offers it as the closest after it
    host.clear();
    // A rate on the exact date is returned without any question or message.
    EXPECT_EQ(get_rate(core(), "USD", {2024, 3, 1}), 1.2625);
    EXPECT_TRUE(host.events().empty());
    // The answer 2 is queued before the lookup. 2024-03-02 has no rate, so the lookup asks, and
    // the second choice "Use closest" returns 2024-03-01's rate.
    host.answer(2);  // Use closest
    EXPECT_EQ(get_rate(core(), "USD", {2024, 3, 2}), 1.2625);
    EXPECT_EQ(host.questions(),
              QStringList{"No USD rate found for 2024-03-02, closest is 2024-03-01 [Enter new/Use closest]"});

    // the date typed last is offered again; Cancel stores nothing
    on_next_modal([&](QWidget*) {
        // The date typed in the previous dialog is offered again, but the rate box starts empty.
        EXPECT_EQ(dets->DateBx->text(), "2024-03-01");
        EXPECT_EQ(dets->RateBx->text(), "");
        dets->CancelBtn->click();
    });
    rates->New1->trigger();
    EXPECT_EQ(sql_int("select count(*) from rate"), 3);
}

TEST_F(RateForms, TheBaseCurrencyHasNoRatesWindow) {
    // For the base currency show_rates refuses with a message, leaves the window hidden and leaves
    // bals_ccy unchanged.
    EXPECT_FALSE(show_rates(core(), "GBP"));
    EXPECT_EQ(host.messages(), QStringList{"Rate for base currency is always 1.00000"});
    EXPECT_FALSE(rates->isVisible());
    EXPECT_EQ(core().run.bals_ccy, "GBP");
}

TEST_F(RateForms, DeleteAndExport) {
    sql("insert into rate (ccycode, rdate, rate) values ('USD', 20240102, 1.27)");
    sql("insert into rate (ccycode, rdate, rate) values ('USD', 20240301, 1.2625)");
    sql("insert into rate (ccycode, rdate, rate) values ('EUR', 20240301, 1.17)");
    ASSERT_TRUE(show_rates(core(), "USD"));

    rates->Export1->trigger();
    // The export goes through the clipboard window. Its six lines are a title, an export-time
    // line, a third line, the header, and one line per USD rate; the EUR rate is not exported.
    const QStringList lines = clip->export_lines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "MINTOR2 Exchange rates for currency USD");
    EXPECT_TRUE(lines[1].startsWith("(exported at "));
    EXPECT_EQ(lines[3], "Date\tRate");
    EXPECT_EQ(lines[4], "2024-01-02\t1.27000");
    EXPECT_EQ(lines[5], "2024-03-01\t1.26250");

    // Row 0 is the 2024-01-02 rate, because the list runs oldest first. Answering no keeps all
    // three rows. Answering yes then deletes only that row, leaving the 2024-03-01 USD rate and
    // the EUR rate.
    go_to_grid_row(rates->DBGrid1, 0);
    host.answer_no();
    rates->DeleteRate1->trigger();
    EXPECT_EQ(host.questions(), QStringList{"Delete rate - OK?"});
    EXPECT_EQ(sql_int("select count(*) from rate"), 3);
    host.answer_yes();
    rates->DeleteRate1->trigger();
    EXPECT_EQ(sql_int("select count(*) from rate where ccycode = 'USD'"), 1);
    EXPECT_EQ(sql_int("select count(*) from rate where ccycode = 'USD' and rdate = 20240301"), 1);
    EXPECT_EQ(sql_int("select count(*) from rate where ccycode = 'EUR'"), 1);
    // The list is refreshed after the delete and shows the single remaining USD rate.
    EXPECT_EQ(rates->Query1->rowCount(), 1);
}

}  // namespace
