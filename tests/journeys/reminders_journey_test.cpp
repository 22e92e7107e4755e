// The rent repeater and its reminders: at the next start the reminder list comes up with its
// message, the user leaves it alone until the program refuses to close it, deletes the one
// dealt with so the nagging stops; then the repeater list from the main menu: the rent is
// stopped and weeded away, its rent payments staying in the books. And the reminded rent
// entered: the user jumps from the reminder to the transaction, edits it through the input
// form, enters the supermarket bill, makes a template of it in its details window and enters
// the next bill from the template.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/repeaters/repeaters.h"
#include "core/store/acctypes.h"
#include "core/store/repeaters_store.h"
#include "forms/main/ctrl.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/acc_box.h"
#include "forms/posting/dptxn.h"
#include "forms/posting/ttemplates.h"
#include "forms/posting/txnip3.h"
#include "forms/repeaters/remdrs.h"
#include "forms/repeaters/rptrs.h"
#include "tests/journeys/journey_fixture.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {
namespace {

class RemindersJourney : public Journey {
protected:
    // The main form's start-of-database tasks, as at the next start of the program.
    void next_start() {
        main_form()->Timer1->start();
        QTRY_VERIFY_WITH_TIMEOUT(!main_form()->Timer1->isActive(), 10000);
    }
    qint64 count(const QString& sql) { return query_int64(books(), sql); }
    // The monthly rent from 40 days ago, each payment reminded a week ahead.
    TRptr rent_repeater(int current, int landlord, int rent) {
        TRptr m;
        m.freq = QLatin1Char('M');
        m.rptinc = 1;
        m.startdate = qwel::days_before(qwel::today(), 40);
        m.type = QLatin1Char('P');
        m.amt = 115000;
        m.ccy = QStringLiteral("GBP");
        m.narrative = QStringLiteral("Rent");
        m.accid1 = current;
        m.accid2 = landlord;
        m.accid4 = rent;
        m.rptactive = true;
        m.rmdays = 7;
        EXPECT_TRUE(insert_rptr(books(), m));
        books().run.horizon = qwel::today();
        EXPECT_GT(gen_rptr_insts(books(), m), 0);
        commit_work(books());
        return m;
    }
    // An account typed into a box of the input form, Enter taking the first that fits.
    static void type_acc(AccBox* box, const QString& text) {
        box->Ed->setText(text);
        QTest::keyClick(box->Ed, Qt::Key_Return);
    }
};

TEST_F(RemindersJourney, TheRentReminderNagsUntilDealtWithAndTheRepeaterIsWeeded) {
    enter_currency("GBP", "Pound sterling");
    const int current = account(kTypeExternal, "Current account");
    const int rent = account(kTypeCategory, "Rent");
    const int landlord = account(kTypeCounterparty, "Parkside Lettings");
    // the monthly rent from 40 days ago, each payment reminded a week ahead
    TRptr m;
    m.freq = QLatin1Char('M');
    m.rptinc = 1;
    m.startdate = qwel::days_before(qwel::today(), 40);
    m.type = QLatin1Char('P');
    m.amt = 115000;
    m.ccy = QStringLiteral("GBP");
    m.narrative = QStringLiteral("Rent");
    m.accid1 = current;
    m.accid2 = landlord;
    m.accid4 = rent;
    m.rptactive = true;
    m.rmdays = 7;
    ASSERT_TRUE(insert_rptr(books(), m));
    books().run.horizon = qwel::today();
    ASSERT_GT(gen_rptr_insts(books(), m), 0);
    commit_work(books());
    const qint64 rents = count("select count(*) from txn where masterid = " + QString::number(m.id));
    ASSERT_GE(rents, 2);
    host.clear();

    next_start();
    auto* list = qobject_cast<TFRemdrs*>(window("FRemdrs"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(host.messages(), QStringList{"You have outstanding reminder(s)"});
    auto* grid = in<QTableView>(list, "DBGrid1");
    const int due = grid->model()->rowCount();
    ASSERT_GE(due, 1);
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "Parkside Lettings");
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), "Rent");

    // left alone: three closes go through, the fourth is refused
    host.clear();
    for (int close = 1; close <= 3; ++close) {
        trigger(list, "Close1");
        EXPECT_FALSE(list->isVisible()) << close;
        trigger(main_form(), "Reminders1");
        ASSERT_TRUE(list->isVisible());
    }
    trigger(list, "Close1");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(host.messages(), QStringList{"OI, STOP IGNORING YOUR REMINDERS !"});

    // the first rent dealt with: its reminder deleted, and the list closes freely
    host.clear();
    host.answer_yes();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    trigger(list, "Delete1");
    EXPECT_EQ(grid->model()->rowCount(), due - 1);
    for (int close = 0; close < 5; ++close) {
        trigger(list, "Close1");
        EXPECT_FALSE(list->isVisible());
        trigger(main_form(), "Reminders1");
    }
    EXPECT_EQ(books().settings.ignored_remdrs, 0);
    trigger(list, "Close1");

    // the repeater list: the rent is stopped, then weeded away over all masters
    trigger(main_form(), "Repeaters1");
    auto* rptrs = qobject_cast<TFRptrs*>(window("FRptrs"));
    ASSERT_NE(rptrs, nullptr);
    ASSERT_TRUE(rptrs->isVisible());
    EXPECT_EQ(in<QLabel>(rptrs, "Panel1")->text(), "1 items  ");
    rptrs->updateActions();
    trigger(rptrs, "Deactivate1");
    EXPECT_EQ(in<QLabel>(rptrs, "Panel1")->text(), "0 items  ");
    trigger(rptrs, "All1");
    EXPECT_EQ(in<QLabel>(rptrs, "Panel1")->text(), "1 items  ");
    rptrs->Filter1Popup();
    host.clear();
    host.answer_yes();
    trigger(rptrs, "Weed1");
    EXPECT_EQ(host.messages(), QStringList{"Weeded OK"});
    EXPECT_EQ(in<QLabel>(rptrs, "Panel1")->text(), "0 items  ");
    EXPECT_EQ(count("select count(*) from rptr"), 0);
    EXPECT_EQ(count("select count(*) from txn where masterid = " + QString::number(m.id)), rents)
        << "the rent payments stay in the books";
    trigger(rptrs, "Close1");
    EXPECT_FALSE(rptrs->isVisible());
}

TEST_F(RemindersJourney, TheRemindedRentIsEnteredAndTheSupermarketBillBecomesATemplate) {
    enter_currency("GBP", "Pound sterling");
    const int current = account(kTypeExternal, "Current account");
    const int rent = account(kTypeCategory, "Rent");
    const int food = account(kTypeCategory, "Groceries");
    const int landlord = account(kTypeCounterparty, "Parkside Lettings");
    const int shop = account(kTypeCounterparty, "Supermarket");
    const TRptr m = rent_repeater(current, landlord, rent);
    host.clear();

    // the next start: the reminder list, and from the reminder the rent payment it reminds of
    next_start();
    auto* list = qobject_cast<TFRemdrs*>(window("FRemdrs"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    auto* grid = in<QTableView>(list, "DBGrid1");
    ASSERT_GE(grid->model()->rowCount(), 1);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    trigger(list, "ViewTxn1");
    auto* details = qobject_cast<Tfdptxn*>(window("Fdptxn"));
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->isVisible());
    const int reminded = details->record().id;
    EXPECT_EQ(details->record().masterid, m.id);
    EXPECT_EQ(details->record().accid2, landlord);
    EXPECT_EQ(count("select count(*) from remdr where txnid = " + QString::number(reminded)), 1);

    // the rent went up: the instance edited through the input form from its details
    host.clear();
    host.answer_yes();  // "Update existing transaction - OK ?"
    host.set_default_answer(false);
    bool edited = false;
    on_next_modal([&](QWidget* w) {
        auto* f = qobject_cast<TFtxnip3*>(w);
        ASSERT_NE(f, nullptr);
        edited = true;
        EXPECT_EQ(f->windowTitle(), "Edit transaction");
        EXPECT_EQ(f->AmountEd->text(), "1,150.00");
        f->AmountEd->setText("1,175.00");
        f->AddBtn->click();
        if (f->isVisible()) f->CancelBtn->click();
    });
    trigger(details, "EditFull1");
    EXPECT_TRUE(edited);
    EXPECT_EQ(count("select amt from txn where id = " + QString::number(reminded)), 117500)
        << host.messages().join(" | ").toStdString();
    EXPECT_TRUE(host.questions().contains("Update existing transaction - OK ?"));
    EXPECT_EQ(details->record().id, reminded) << "the details show the edited rent";
    EXPECT_EQ(details->record().amt, 117500);
    trigger(details, "Close1");
    trigger(list, "Close1");

    // the supermarket bill through the input form, from the main form's "New"
    const qwel::Date shopping = qwel::days_before(qwel::today(), 2);
    host.clear();
    on_next_modal([&](QWidget* w) {
        auto* f = qobject_cast<TFtxnip3*>(w);
        ASSERT_NE(f, nullptr);
        f->PaymentRB->setChecked(true);
        f->ActualCB->setChecked(true);
        f->ActualEd->setText(qwel::format_date(shopping));
        f->PostingCB->setChecked(false);
        f->AmountEd->setText("87.34");
        type_acc(f->ExtAccBox, "Current");
        type_acc(f->CptyBox, "Supermarket");
        type_acc(f->IntAccBox, "Groceries");
        f->DescEd->setText("Weekly shop");
        f->AddBtn->click();
        if (f->isVisible()) f->CancelBtn->click();
    });
    trigger(main_form(), "New1");
    const int bill = main_hooks().last_txn_id;
    ASSERT_GT(bill, reminded) << host.messages().join(" | ").toStdString();
    const QString bill_row = "select count(*) from txn where narrative = 'Weekly shop' and amt = 8734 and accid1 = " +
                             QString::number(current) + " and accid2 = " + QString::number(shop) +
                             " and accid4 = " + QString::number(food) + " and txndate = " +
                             QString::number(qwel::date_to_int(shopping));
    EXPECT_EQ(count(bill_row), 1);

    // its details, and a template made from them
    trigger(main_form(), "Lastinput1");
    ASSERT_TRUE(details->isVisible());
    EXPECT_EQ(details->record().id, bill);
    trigger(details, "Templates1");
    auto* templates = qobject_cast<TFttemplates*>(window("Fttemplates"));
    ASSERT_NE(templates, nullptr);
    ASSERT_TRUE(templates->isVisible());
    host.clear();
    host.answer_yes();                                  // "Make template from transaction #<id> ?"
    host.answer(QStringLiteral("Supermarket weekly"));  // "Template name"
    trigger(templates, "New1");
    EXPECT_EQ(count("select count(*) from ttemplate where txnid = " + QString::number(bill) +
                    " and ttname = 'Supermarket weekly'"),
              1)
        << host.messages().join(" | ").toStdString();
    EXPECT_FALSE(templates->New1->isEnabled());
    trigger(details, "Close1");

    // next week's shop from the template: the input form comes up as the bill, with the date
    // of the last transaction entered
    auto* tgrid = in<QTableView>(templates, "DBGrid1");
    ASSERT_EQ(tgrid->model()->rowCount(), 1);
    EXPECT_EQ(tgrid->model()->index(0, 0).data().toString(), "Supermarket weekly");
    tgrid->setCurrentIndex(tgrid->model()->index(0, 0));
    host.clear();
    bool used = false;
    on_next_modal([&](QWidget* w) {
        auto* f = qobject_cast<TFtxnip3*>(w);
        ASSERT_NE(f, nullptr);
        used = true;
        EXPECT_EQ(f->ActualEd->text(), qwel::format_date(shopping));
        EXPECT_EQ(f->AmountEd->text(), "87.34");
        EXPECT_EQ(f->DescEd->text(), "Weekly shop");
        f->AddBtn->click();
        if (f->isVisible()) f->CancelBtn->click();
    });
    trigger(templates, "UseTemplate1");
    EXPECT_TRUE(used);
    EXPECT_EQ(count(bill_row), 2) << host.messages().join(" | ").toStdString();
    const int second = main_hooks().last_txn_id;
    EXPECT_GT(second, bill);
    EXPECT_FALSE(templates->isVisible()) << "the templates window closes once used";
    ASSERT_TRUE(details->isVisible()) << "the new entry's details";
    EXPECT_EQ(details->record().id, second);
    EXPECT_EQ(count("select count(*) from ttemplate"), 1) << "the template stays";
}

}  // namespace
}  // namespace journeys
