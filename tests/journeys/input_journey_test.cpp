// A month of a household's bookkeeping entered through the transaction input form, opened
// from the main form's "New" each time: the salary received, card payments, a supermarket bill
// split between two categories, a transfer to savings, the card repaid, the rent as a monthly
// repeater and euros bought for a holiday. Then the postings lists of the current account and
// the card show the running balance after each day.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "forms/balances/pstgs.h"
#include "forms/main/ctrl.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/acc_box.h"
#include "forms/posting/txnip3.h"
#include "qwellib/dates.h"
#include "support/ledger_invariants.h"
#include "tests/journeys/journey_fixture.h"
#include "tests/journeys/starter_accounts_step.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {
namespace {

class InputJourney : public Journey {
protected:
    static void type_acc(AccBox* box, const QString& text) {
        // Enter in a box that already shows the account saves the form, as it should
        if (!text.isEmpty() && box->id() > 0 && box->account_name().startsWith(text, Qt::CaseInsensitive)) return;
        box->Ed->setText(text);
        QTest::keyClick(box->Ed, Qt::Key_Return);
    }
    // Opens the form with the main form's "New", lets fill complete it, and clicks the add
    // button; the id saved (0 when the form did not save).
    int enter(std::function<void(TFtxnip3*)> fill) {
        const int before = main_hooks().last_txn_id;
        on_next_modal([fill](QWidget* w) {
            auto* f = qobject_cast<TFtxnip3*>(w);
            ASSERT_NE(f, nullptr);
            fill(f);
            f->AddBtn->click();
            if (f->isVisible()) f->CancelBtn->click();
        });
        trigger(main_form(), "New1");
        const int id = main_hooks().last_txn_id;
        return id != before ? id : 0;
    }
    static void basics(TFtxnip3* f, QRadioButton* type, qwel::Date d, const QString& amount, const QString& from,
                       const QString& cpty, const QString& to, const QString& description) {
        type->setChecked(true);
        f->ActualCB->setChecked(true);
        f->ActualEd->setText(qwel::format_date(d));
        f->PostingCB->setChecked(false);
        f->AmountEd->setText(amount);
        type_acc(f->ExtAccBox, from);
        if (!cpty.isEmpty()) type_acc(f->CptyBox, cpty);
        type_acc(f->IntAccBox, to);
        f->DescEd->setText(description);
    }
    // The running balances the statement shows, one per day, after the brought-forward line.
    static QStringList balances(TFPstgs* list) {
        QStringList out;
        const int col = list->Query1->column_of(PstgCol::RunningBal);
        for (int r = 0; col >= 0 && r < list->Query1->rowCount(); ++r) {
            const QString v = list->Query1->data(list->Query1->index(r, col), Qt::DisplayRole).toString();
            if (!v.isEmpty()) out << v;
        }
        return out;
    }
};

TEST_F(InputJourney, AMonthOfBookkeepingEnteredThroughTheForm) {
    enter_currency("GBP", "Pound sterling");
    const StarterAccounts a = make_starter_accounts(main_form(), books(), host);
    ASSERT_GT(a.acme, 0);
    const int savings = account(kTypeExternal, "Savings account");
    const int salary = account(kTypeCategory, "Salary");
    const int rent = account(kTypeCategory, "Rent");
    const int travel = account(kTypeCategory, "Travel");
    const int landlord = account(kTypeCounterparty, "Landlord");
    const int bureau = account(kTypeCounterparty, "Bureau de change");
    const int pizza = account(kTypeCounterparty, "Pizza place");
    const qwel::Date d0 = qwel::days_before(qwel::today(), 20);
    auto day = [&](int n) { return qwel::days_before(qwel::today(), 20 - n); };
    enter_currency("EUR", "Euro");
    enter_rate("EUR", day(8), "1.15");
    books().run.bals_ccy = "GBP";
    const int euros = account(kTypeExternal, "Euro cash", "EUR");
    set_period(books(), qwel::days_before(d0, 10), qwel::step_months(qwel::today(), 1));
    host.clear();

    // the salary
    EXPECT_GT(enter([&](TFtxnip3* f) {
        basics(f, f->ReceiptRB, day(1), "2,500.00", "Current", "Acme", "Salary", "Salary");
    }), 0) << host.messages().join(" | ").toStdString();
    // two card payments
    EXPECT_GT(enter([&](TFtxnip3* f) {
        basics(f, f->PaymentRB, day(2), "45.60", "Visa", "Tesco", "Groceries", "Weekly shop");
    }), 0);
    EXPECT_GT(enter([&](TFtxnip3* f) {
        basics(f, f->PaymentRB, day(3), "23.40", "Visa", "Pizza", "Eating", "Pizza");
    }), 0);
    // the supermarket bill split between groceries and eating out
    EXPECT_GT(enter([&](TFtxnip3* f) {
        basics(f, f->PaymentRB, day(4), "120.00", "Current", "Tesco", "Groceries", "Big shop");
        f->PageControl1->setCurrentWidget(f->SplitTab);
        f->SplitAmt1Ed->setText("80.00");
        type_acc(f->SplitAcc2Box, "Eating out");
        f->CalculateBtn->click();
    }), 0);
    // savings, then the card repaid
    EXPECT_GT(enter([&](TFtxnip3* f) {
        basics(f, f->TransferRB, day(5), "500.00", "Current", QString(), "Savings", "To savings");
    }), 0);
    EXPECT_GT(enter([&](TFtxnip3* f) {
        basics(f, f->TransferRB, day(6), "69.00", "Current", QString(), "Visa", "Card repayment");
    }), 0);
    // the rent, every month from now on until the day itself (one instance this month)
    EXPECT_GT(enter([&](TFtxnip3* f) {
        basics(f, f->PaymentRB, day(7), "800.00", "Current", "Landlord", "Rent", "Rent");
        f->PageControl1->setCurrentWidget(f->RepeatTab);
        f->UntilEd->setText(qwel::format_date(day(7)));
    }), 0);
    // euros for the holiday: 100.00 at 1.15
    EXPECT_GT(enter([&](TFtxnip3* f) {
        basics(f, f->PaymentRB, day(8), "100.00", "Current", "Bureau", "Travel", "Euros");
        f->FxRB->setChecked(true);
        f->PageControl1->setCurrentWidget(f->FxTab);
        type_acc(f->FxAccBox, "Euro");
        f->RateEd->setText("1.15");
        f->CalcFgnBtn->click();
        EXPECT_EQ(f->FxAmountEd->text(), "115.00");
    }), 0);
    EXPECT_TRUE(testing_support::ledger_invariants_hold(books()));
    EXPECT_EQ(query_int64(books(), "select count(*) from txn"), 10) << host.messages().join(" | ").toStdString();
    EXPECT_EQ(query_int64(books(), "select count(*) from rptr"), 1);

    (void)salary;
    (void)rent;
    (void)travel;
    (void)landlord;
    (void)bureau;
    (void)pizza;

    // the statements
    main_hooks().open_postings(a.current);
    auto* list = static_cast<TFPstgs*>(window("FPstgs"));
    ASSERT_NE(list, nullptr);
    click(list, "PeriodPlusRB");
    click(list, "Button2");
    EXPECT_EQ(balances(list), (QStringList{"0.00", "2,500.00", "2,380.00", "1,880.00", "1,811.00", "1,011.00", "911.00"}));
    main_hooks().open_postings(a.visa);
    click(list, "PeriodPlusRB");
    click(list, "Button2");
    EXPECT_EQ(balances(list), (QStringList{"0.00", "-45.60", "-69.00", "0.00"}));
    main_hooks().open_postings(savings);
    click(list, "Button2");
    EXPECT_EQ(balances(list).last(), "500.00");
    books().run.bals_ccy = "EUR";
    main_hooks().open_postings(euros);
    click(list, "Button2");
    EXPECT_EQ(balances(list).last(), "115.00");
}

}  // namespace
}  // namespace journeys
