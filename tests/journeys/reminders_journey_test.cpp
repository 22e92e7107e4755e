// The rent repeater and its reminders: at the next start the reminder list comes up with its
// message, the user leaves it alone until the program refuses to close it, deletes the one
// dealt with so the nagging stops; then the repeater list from the main menu: the rent is
// stopped and weeded away, its rent payments staying in the books.
#include <QLabel>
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
    rptrs->PopupMenu1Popup();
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

}  // namespace
}  // namespace journeys
