// The account valuation window and the FX gain/loss dialog on a real ledger: a GBP ledger
// with euro and dollar accounts, rebalanced for the first quarter of 2024. The valuation
// needs each foreign currency's rate of the period end itself; its figures are worked out
// here from the amounts and rates; the difference is posted as one F transaction, after
// which the difference is gone and a second post for the same date is refused.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtMath>

#include "core/balances/rebalance.h"
#include "core/db/runstate.h"
#include "core/posting/txn_write.h"
#include "core/store/acctypes.h"
#include "core/store/postings.h"
#include "core/store/txnrows.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "forms/currencies/accvals.h"
#include "forms/currencies/fxgainloss.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/clpbd2.h"
#include "qwellib/amounts.h"
#include "support/ledger_invariants.h"
#include "support/store_test_support.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;
using forms_testing::on_next_modal;
using qwel::format_amount;

namespace {

// Builds a GBP-based ledger: EUR is added to the fixture's USD, and there are external accounts in
// all three currencies plus an empty euro account, counterparties, categories and a default pot.
// Four receipts and payments in the first quarter of 2024 are saved through entered(), and the
// ledger is rebalanced. EUR has rates for 30 and 31 March but USD only for 30 March, so
// show_account_values() refuses until a test adds USD's rate for the 31st. The valuation window,
// the FX gain/loss dialog and the clipboard form are created here; the clipboard form receives
// what Export1 writes. The account-picking hook is cleared in TearDown before the forms are
// deleted.
class ValuationForms : public store_testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();  // GBP the base currency, USD another
        sql("insert into ccy (id, \"NAME\", base) values ('EUR', 'Euro', 0)");
        open_forms_ini(folder + "FORMS.INI");
        vals = new TFAccVals;
        fx = new TFfxgainloss;
        clip = new TFClpBd2;
        vals->attach_core(&core());
        fx->attach_core(&core());

        current = add_acc(kTypeExternal, "Current account");
        euros = add_acc(kTypeExternal, "euro wallet", "EUR");  // lower case: sorted as the others
        dollars = add_acc(kTypeExternal, "Dollar account", "USD");
        add_acc(kTypeExternal, "Empty euro account", "EUR");  // no balance: not valued
        employer = add_acc(kTypeCounterparty, "Employer");
        shop = add_acc(kTypeCounterparty, "Shop");
        salary = add_acc(kTypeCategory, "Salary");
        holiday = add_acc(kTypeCategory, "Holiday");
        fx_ctgy = add_acc(kTypeCategory, "FX gains");
        core().settings.default_pot_id = add_acc(kTypePot, "Default pot");
        set_period(core(), {2024, 1, 1}, {2024, 3, 31});
        core().settings.last_gen_to = 20240331;

        entered('R', current, employer, salary, 100000, "GBP", 1.0, {2024, 1, 15});
        entered('R', euros, employer, holiday, 50000, "EUR", 1.25, {2024, 2, 1});
        entered('R', dollars, employer, holiday, 30000, "USD", 1.5, {2024, 2, 10});
        entered('P', euros, shop, holiday, 5000, "EUR", 1.2, {2024, 3, 5});
        // Two EUR rates, 1.05 and 1.1. Only the 31 March rate, 1.1, appears in the figures, so the
        // valuation takes the rate of the period end and not one from earlier.
        sql("insert into rate (ccycode, rdate, rate) values ('EUR', 20240330, 1.05)");
        sql("insert into rate (ccycode, rdate, rate) values ('EUR', 20240331, 1.1)");
        sql("insert into rate (ccycode, rdate, rate) values ('USD', 20240330, 1.6)");  // the day before To
        // Rebalanced once so the ledger starts with no rebalance pending; the first test sets the
        // flag again to check that refusal.
        ASSERT_TRUE(rebalance(core()));
        host.clear();
    }
    void TearDown() override {
        main_hooks().pick_account = nullptr;
        delete clip;
        delete fx;
        delete vals;
        close_forms_ini();
        StoreTest::TearDown();
    }
    // A payment or receipt saved as the input form saves it, valued at the rate given.
    void entered(char type, int ext, int cpty, int ctgy, qint64 amt, const QString& ccy, double rate, qwel::Date d) {
        TTxn t;
        init_txn(core(), t);
        t.type = QChar::fromLatin1(type);
        t.accid1 = ext;
        t.accid2 = cpty;
        t.accid4 = ctgy;
        t.amt = amt;
        t.ccy = ccy;
        t.rate = rate;
        // The base value is the amount over the rate, rounded. 50000 EUR at 1.25 gives 40000, and
        // 5000 EUR at 1.2 gives 4166.67, rounded to 4167.
        t.val = qRound64(double(amt) / rate);
        t.txndate = d;
        t.actualtxndate = d;
        ASSERT_TRUE(save_txn(core(), t));
    }
    // Flattens a RowsModel to one string per row, with cells joined by | and taken from the
    // model's text, so amounts compare as formatted.
    QStringList rows(RowsModel* m) {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c) cells << m->text(r, c);
            out << cells.join("|");
        }
        return out;
    }
    TFAccVals* vals = nullptr;
    TFfxgainloss* fx = nullptr;
    TFClpBd2* clip = nullptr;
    int current = 0, euros = 0, dollars = 0, employer = 0, shop = 0, salary = 0, holiday = 0, fx_ctgy = 0;
};

TEST_F(ValuationForms, AForeignCurrencyNeedsItsRateOfThePeriodEnd) {
    // USD's only rate is for 30 March, so valuation is refused before the window opens.
    EXPECT_FALSE(show_account_values(core()));
    EXPECT_EQ(host.messages(), QStringList{"Exchange rate not found for USD"}) << "a rate of the day before is not enough";
    EXPECT_FALSE(vals->isVisible());

    host.clear();
    // The USD rate is still missing, yet the message is Rebalance needed, so the rebalance check
    // comes before the rate check.
    set_rebalance_needed(core(), true);
    EXPECT_FALSE(show_account_values(core()));
    EXPECT_EQ(host.messages(), QStringList{"Rebalance needed"});
    EXPECT_FALSE(vals->isVisible());
}

TEST_F(ValuationForms, ValuesAtThePeriodEndAndPostsTheDifferenceOnce) {
    // Gives USD a 31 March rate, so every foreign account with a balance now has a period-end
    // rate.
    sql("insert into rate (ccycode, rdate, rate) values ('USD', 20240331, 1.6)");
    ASSERT_TRUE(show_account_values(core()));
    ASSERT_TRUE(vals->isVisible());
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(" | ").toStdString();
    EXPECT_EQ(vals->windowTitle(), "Account values  2024-01-01 to 2024-03-31");
    EXPECT_EQ(vals->PageControl1->currentWidget(), vals->TabSheet1);

    // the figures: each balance in its own currency, valued at the rate of 2024-03-31
    const qint64 eur_balance = 50000 - 5000, usd_balance = 30000, gbp_balance = 100000;
    // EUR: 45000 / 1.1 = 40909.09, rounded to 40909. USD: 30000 / 1.6 = 18750.
    const qint64 eur_value = qRound64(eur_balance / 1.1), usd_value = qRound64(usd_balance / 1.6);
    // Holiday holds the base values saved by entered(): 40000 + 20000 - 4167 = 55833. Internal is
    // then 100000 + 55833 = 155833.
    const qint64 holiday_value = qRound64(50000 / 1.25) + qRound64(30000 / 1.5) - qRound64(5000 / 1.2);
    const qint64 internal = 100000 + holiday_value;  // salary and holiday
    // The rows come sorted by name, and the empty euro account is absent. B/fd is 0.00 because all
    // four transactions fall inside the period.
    EXPECT_EQ(rows(vals->ExtQuery),
              (QStringList{"Current account|GBP|1.00000|0.00|" + format_amount(gbp_balance) + "|" + format_amount(gbp_balance),
                           "Dollar account|USD|1.60000|0.00|" + format_amount(usd_balance) + "|" + format_amount(usd_value),
                           "euro wallet|EUR|1.10000|0.00|" + format_amount(eur_balance) + "|" + format_amount(eur_value)}));
    EXPECT_EQ(rows(vals->IntQuery), (QStringList{"Holiday|0.00|" + format_amount(holiday_value), "Salary|0.00|1,000.00"}));
    EXPECT_EQ(vals->BaseValLbl->text(), format_amount(gbp_balance));
    EXPECT_EQ(vals->ForeignValLbl->text(), format_amount(eur_value + usd_value));
    EXPECT_EQ(vals->ExtTotLbl->text(), format_amount(gbp_balance + eur_value + usd_value));
    EXPECT_EQ(vals->IntTotLbl->text(), format_amount(internal));
    // External 100000 + 40909 + 18750 = 159659, less internal 155833, gives 3826, shown as 38.26
    // because amounts are held in hundredths.
    const qint64 difference = gbp_balance + eur_value + usd_value - internal;
    ASSERT_EQ(vals->values().difference, difference);
    EXPECT_EQ(vals->DiffLbl->text(), format_amount(difference));
    EXPECT_EQ(format_amount(difference), "38.26") << "worked out by hand: 1,596.59 - 1,558.33";
    EXPECT_TRUE(vals->PostBtn->isEnabled());

    // the shown tab's rows on the clipboard
    vals->Export1->trigger();
    QStringList lines = clip->export_lines();
    // Export1 writes the shown tab: four lines up to the column headings, then the three account
    // rows with euro wallet last.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "MINTOR External Account Values at 2024-03-31");
    EXPECT_EQ(lines[3], "Account name\tCcy  \tExch rate\tB/fd\tBalance\tValue");
    EXPECT_EQ(lines[6], "euro wallet\tEUR\t1.10000\t0.00\t450.00\t" + format_amount(eur_value));
    // With TabSheet2 shown, the export carries the internal rows instead: the same four heading
    // lines and the two categories with balances.
    vals->PageControl1->setCurrentWidget(vals->TabSheet2);
    vals->Export1->trigger();
    lines = clip->export_lines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "MINTOR Internal Account Values at 2024-03-31");
    EXPECT_EQ(lines[3], "Account name\tB/fd\tBalance (value)");

    // Post: no account chosen yet, then the category picked in the dialog
    main_hooks().pick_account = [this](int type2, int& id) {
        EXPECT_EQ(type2, kTypeCategory);
        id = fx_ctgy;
        return true;
    };
    const qint64 txns_before = sql_int("select count(*) from txn");
    bool shown = false;
    // Runs inside the dialog's modal loop. The first OK is refused for the empty category and the
    // dialog stays open; CtgyBtn fills the category through the hook; the second OK posts and
    // closes the dialog.
    on_next_modal([&](QWidget* w) {
        shown = true;
        EXPECT_EQ(w, fx);
        EXPECT_EQ(fx->windowTitle(), "Post FX Gain/Loss");
        EXPECT_EQ(fx->DateBx->text(), "2024-03-31");
        EXPECT_EQ(fx->AmtBx->text(), "38.26");
        EXPECT_EQ(fx->AmtBx->toolTip(), "positive = Gain, negative = Loss");
        EXPECT_EQ(fx->CtgyBx->text(), "");
        host.answer_yes();
        fx->OKBtn->click();
        EXPECT_EQ(host.questions(), QStringList{"Create FX Gain/Loss transaction - OK?"});
        EXPECT_EQ(host.messages(), QStringList{"Account not specified"});
        EXPECT_TRUE(fx->isVisible());
        fx->CtgyBtn->click();
        EXPECT_EQ(fx->CtgyBx->text(), "FX gains");
        host.answer_yes();
        fx->OKBtn->click();
        EXPECT_FALSE(fx->isVisible());
    });
    vals->PostBtn->click();
    ASSERT_TRUE(shown);
    ASSERT_EQ(sql_int("select count(*) from txn"), txns_before + 1);

    // one F transaction in the base currency, its value its amount, on the category alone
    const int id = int(sql_int("select max(id) from txn"));
    TTxn t;
    ASSERT_TRUE(read_txn(core(), id, t));
    EXPECT_EQ(t.type, QChar('F'));
    EXPECT_EQ(t.ccy, "GBP");
    EXPECT_EQ(t.amt, difference);
    EXPECT_EQ(t.val, difference);
    EXPECT_EQ(t.txndate, (qwel::Date{2024, 3, 31}));
    EXPECT_EQ(t.actualtxndate, (qwel::Date{2024, 3, 31}));
    EXPECT_EQ(t.narrative, "FX Gain/Loss");
    // The category is accid1 with no second account. Its single posting carries the whole
    // difference, which the ledger invariants accept.
    EXPECT_EQ(t.accid1, fx_ctgy);
    EXPECT_EQ(t.accid2, 0);
    EXPECT_EQ(sql_int("select count(*) from pstg where txnid = " + QString::number(id)), 1);
    TPstg p;
    ASSERT_TRUE(read_pstg(core(), id, fx_ctgy, p));
    EXPECT_EQ(p.amt, difference);
    EXPECT_EQ(p.val, difference);
    EXPECT_EQ(p.ccy, "GBP");
    EXPECT_EQ(p.pstgdate, (qwel::Date{2024, 3, 31}));
    EXPECT_EQ(p.txntype, QChar('F'));
    EXPECT_TRUE(testing_support::ledger_invariants_hold(core()));
    EXPECT_EQ(core().settings.fx_gain_loss_ctgy, fx_ctgy) << "offered next time";

    // rebalanced and valued again: nothing left to post
    EXPECT_FALSE(core().run.rebal_needed);
    // Posting rebalances and revalues. Internal rises by 3826 to 159659, matching the external
    // total, so the difference is 0 and Post is disabled.
    EXPECT_EQ(vals->values().difference, 0);
    EXPECT_EQ(vals->DiffLbl->text(), "0.00");
    EXPECT_EQ(vals->IntTotLbl->text(), format_amount(internal + difference));
    EXPECT_FALSE(vals->PostBtn->isEnabled());

    // a new rate for the same date makes a difference again, but that date has its post
    sql("update rate set rate = 1.0 where ccycode = 'EUR' and rdate = 20240331");
    host.clear();
    vals->Refresh1->trigger();
    // Revaluing EUR at 1.0 makes 45000 worth 45000. External 163750 less internal 159659 gives
    // 4091, which equals eur_balance - eur_value.
    EXPECT_EQ(vals->values().difference, eur_balance - eur_value);
    EXPECT_TRUE(vals->PostBtn->isEnabled());
    // The gain or loss for 31 March was already posted, so Post refuses with a message, adds no
    // transaction and never shows the dialog.
    vals->PostBtn->click();
    EXPECT_EQ(host.messages(), QStringList{"This FX gain/loss is included in that already posted on 2024-03-31"});
    EXPECT_EQ(sql_int("select count(*) from txn"), txns_before + 1);
    EXPECT_FALSE(fx->isVisible());
}

}  // namespace
