// The repeater list, the reminder list and the new-reminder dialog driven through their
// widgets on a real ledger: filters and the Freq column, deactivate, weed and further
// instances over the engine, a master's details through the details window's hook; the
// start-up check with its nag on the fourth close, re-dating with refused dates, deleting;
// a new reminder's date, days and refusals.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/repeaters/reminders.h"
#include "core/store/records.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/search.h"
#include "forms/reports/searchr.h"
#include "forms/repeaters/remdrs.h"
#include "forms/repeaters/rmdets.h"
#include "forms/repeaters/rptrs.h"
#include "support/repeater_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;
using forms_testing::on_next_modal;

namespace posting_testing {

namespace {

// Fixture over RepeaterTest's ledger: the forms ini is opened before the three forms are built and
// closed only after they are deleted, and each form is given the same core before any test drives
// it.
class RepeaterForms : public RepeaterTest {
protected:
    void SetUp() override {
        RepeaterTest::SetUp();
        open_forms_ini(folder + "FORMS.INI");
        rptrs = new TFRptrs;
        remdrs = new TFRemdrs;
        dets = new TFRmDets;
        rptrs->attach_core(&core());
        remdrs->attach_core(&core());
        dets->attach_core(&core());
    }
    void TearDown() override {
        // "Instances" made the search windows: both go, or the next test finds this one's
        delete FSearchR;
        delete FSearch;
        delete dets;
        delete remdrs;
        delete rptrs;
        // Tests install hook lambdas that capture their locals by reference; clearing both hooks
        // keeps a later test from calling into a finished test's stack.
        main_hooks().show_record_details = nullptr;
        main_hooks().show_txn_details = nullptr;
        close_forms_ini();
        RepeaterTest::TearDown();
    }
    // Collects column c of every row in the model's current order, so a whole column (after a
    // filter, a sort or a delete) is compared in one expectation.
    QStringList column(RowsModel* m, int c) {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->text(r, c);
        return out;
    }
    // Maps a record id to its grid row through the model, so tests select by id and not by
    // position.
    void go_to(QTableView* grid, RowsModel* m, int id) { go_to_grid_row(grid, m->row_of(id)); }
    TFRptrs* rptrs = nullptr;
    TFRemdrs* remdrs = nullptr;
    TFRmDets* dets = nullptr;
};

// Masters are given as letter, count and start; the weekly one also has type 'C' and amount
// 1234567 in hundredths, shown below as "Tfr" and "12,345.67", while the monthly one keeps the
// defaults "Payt/Purch" and 2500, shown as "25.00".
TEST_F(RepeaterForms, RepeaterListFiltersDeactivatesAndWeeds) {
    const TRptr monthly = master('M', 3, {2024, 1, 15});
    const TRptr weekly = master('W', 2, {2024, 1, 3}, QChar('C'), 1234567);
    generate(weekly.id, {2024, 1, 20});
    const QList<int> weekly_insts = ids(weekly.id);
    ASSERT_FALSE(weekly_insts.isEmpty());

    rptrs->show_rptr_list();
    EXPECT_EQ(rptrs->windowTitle(), "Repeating transactions");
    EXPECT_TRUE(rptrs->Active1->isChecked());
    EXPECT_EQ(rptrs->Filter1->title(), "FILTER");
    // Freq joins count and letter: ('M', 3) reads "3M" and ('W', 2) reads "2W".
    EXPECT_EQ(column(rptrs->Query1, 1), (QStringList{"3M", "2W"}));
    EXPECT_EQ(column(rptrs->Query1, 2), (QStringList{"Payt/Purch", "Tfr"}));
    EXPECT_EQ(column(rptrs->Query1, 3), (QStringList{"25.00", "12,345.67"}));
    // Start dates show as yyyymmdd digits, so 2024-01-15 reads "20240115".
    EXPECT_EQ(column(rptrs->Query1, 6), (QStringList{"20240115", "20240103"}));
    EXPECT_EQ(column(rptrs->Query1, 8), (QStringList{"ACTIVE", "ACTIVE"}));
    EXPECT_EQ(rptrs->Panel1->text(), "2 items  ");
    // Weed1's enabled state is read only after Filter1Popup has prepared the filter menu, as it
    // would be when the menu opens.
    rptrs->Filter1Popup();
    EXPECT_FALSE(rptrs->Weed1->isEnabled()) << "weeding only over all masters";

    // deactivating the weekly one: it leaves the active list
    go_to(rptrs->DBGrid1, rptrs->Query1, weekly.id);
    // updateActions follows each go_to, so the actions reflect the row just selected.
    rptrs->updateActions();
    EXPECT_TRUE(rptrs->Deactivate1->isEnabled());
    rptrs->Deactivate1->trigger();
    EXPECT_FALSE(reread(weekly.id).rptactive);
    // The active-only filter is still on, so the deactivated weekly master drops out and only the
    // monthly id is left.
    EXPECT_EQ(column(rptrs->Query1, 0), QStringList{QString::number(monthly.id)});

    // The title's case shows the filter: "FILTER" while only active masters show, "Filter" once
    // all are listed. An inactive master has an empty status cell.
    rptrs->All1->trigger();
    EXPECT_EQ(rptrs->Filter1->title(), "Filter");
    EXPECT_EQ(column(rptrs->Query1, 8), (QStringList{"ACTIVE", ""}));
    go_to(rptrs->DBGrid1, rptrs->Query1, weekly.id);
    rptrs->updateActions();
    // A master that is already inactive cannot be deactivated again.
    EXPECT_FALSE(rptrs->Deactivate1->isEnabled());
    rptrs->Filter1Popup();
    ASSERT_TRUE(rptrs->Weed1->isEnabled());

    // Answers are queued in order: the first weed is refused and leaves both rptr rows, the second
    // is accepted, so the same question is recorded twice.
    host.clear();
    host.answer_no();
    rptrs->Weed1->trigger();
    EXPECT_EQ(sql_int("select count(*) from rptr"), 2);
    host.answer_yes();
    rptrs->Weed1->trigger();
    EXPECT_EQ(host.questions(), (QStringList(2, "OK to delete all inactive Masters?\r(their Instances will be "
                                                "retained as stand-alone transactions)")));
    EXPECT_EQ(host.messages(), QStringList{"Weeded OK"});
    EXPECT_EQ(column(rptrs->Query1, 0), QStringList{QString::number(monthly.id)});
    EXPECT_EQ(ids(weekly.id), weekly_insts) << "the weeded master's instances stay";
    EXPECT_TRUE(reread(monthly.id).rptactive);
}

// Generating to 2024-02-01 from a 2024-01-15 monthly start gives instances numbered 1 and 2.
TEST_F(RepeaterForms, DetailsAndFurtherInstancesOfAMaster) {
    const TRptr m = master('M', 1, {2024, 1, 15});
    generate(m.id, {2024, 2, 1});
    ASSERT_EQ(numbers(m.id), (QList<int>{1, 2}));
    rptrs->show_rptr_list();
    go_to(rptrs->DBGrid1, rptrs->Query1, m.id);

    host.clear();
    // With no show_record_details hook the action only reports that it is unsupported. With the
    // hook, it receives a record built from the master: id 0, masterid set, and the master's
    // amount and start date.
    rptrs->Details1->trigger();
    EXPECT_EQ(host.messages(), QStringList{"Details : this facility not currently supported"});
    TTxn shown;
    main_hooks().show_record_details = [&](const TTxn& rec) { shown = rec; };
    rptrs->Details1->trigger();
    EXPECT_EQ(shown.masterid, m.id);
    EXPECT_EQ(shown.id, 0);
    EXPECT_EQ(shown.amt, 2500);
    EXPECT_EQ(shown.txndate, (Date{2024, 1, 15}));

    // the instances listed, then two more generated on request
    host.clear();
    // Two answers are queued: yes to the question, then "2" for how many more. The search window
    // lists the two existing instances, and two more are numbered 3 and 4, with gento moving to 4.
    host.answer_yes();
    host.answer(QString("2"));
    rptrs->Instances1->trigger();
    // FSearchR is a global that Instances creates, which is why TearDown deletes it.
    ASSERT_NE(FSearchR, nullptr);
    EXPECT_TRUE(FSearchR->isVisible());
    EXPECT_EQ(FSearchR->Query1->rowCount(), 2);
    EXPECT_EQ(host.questions().value(0), "Generate further instances ?");
    EXPECT_EQ(numbers(m.id), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(reread(m.id).gento, 4);
}

// rmdays 5 dates each instance's reminder five days before it: 2024-01-15 gives 2024-01-10 and
// 2024-02-15 gives 2024-02-10. Both are long past, so both are due.
TEST_F(RepeaterForms, StartUpCheckNagsOnTheFourthCloseAndDeletingStopsIt) {
    TRptr m = master('M', 1, {2024, 1, 15});
    m.rmdays = 5;
    ASSERT_TRUE(write_rptr(core(), m));
    generate(m.id, {2024, 1, 20});  // reminders for 2024-01-15 and 2024-02-15, both long due
    // A free reminder (txnid 0) dated 2999 is never due, so only ViewAll shows it.
    insert_reminder(core(), 0, "Far away", {2999, 1, 1}, 0);
    core().settings.ignored_remdrs = 0;
    host.clear();

    remdrs->check_reminders_at_start();
    EXPECT_TRUE(remdrs->isVisible());
    EXPECT_EQ(host.messages(), QStringList{"You have outstanding reminder(s)"});
    EXPECT_TRUE(remdrs->outstanding());
    EXPECT_EQ(remdrs->row_count(), 2) << "the future one is not due";
    EXPECT_EQ(column(remdrs->Query1, 0), (QStringList{"2024-01-10", "2024-02-10"}));
    EXPECT_EQ(column(remdrs->Query1, 1), (QStringList{"2024-01-15", "2024-02-15"}));
    EXPECT_EQ(column(remdrs->Query1, 2), (QStringList{"Shop", "Shop"}));
    EXPECT_EQ(column(remdrs->Query1, 3), (QStringList{"Food", "Food"}));
    EXPECT_EQ(column(remdrs->Query1, 4), (QStringList{"Rent", "Rent"}));
    remdrs->ViewAll1->trigger();
    EXPECT_EQ(remdrs->row_count(), 3);
    EXPECT_EQ(remdrs->Filter1->title(), "Filter");
    remdrs->ViewCurrent1->trigger();
    EXPECT_EQ(remdrs->Filter1->title(), "FILTER");

    host.clear();
    // While reminders are outstanding, the first three closes hide the list silently, and
    // show_remdr_list reopens it each time. The fourth close is refused with the nag, and the
    // ignore counter goes back to 0.
    for (int close = 1; close <= 3; ++close) {
        SCOPED_TRACE(close);
        remdrs->Close1->trigger();
        EXPECT_FALSE(remdrs->isVisible());
        remdrs->show_remdr_list();
    }
    EXPECT_TRUE(host.messages().isEmpty());
    remdrs->Close1->trigger();
    EXPECT_TRUE(remdrs->isVisible()) << "the fourth close is refused";
    EXPECT_EQ(host.messages(), QStringList{"OI, STOP IGNORING YOUR REMINDERS !"});
    EXPECT_EQ(core().settings.ignored_remdrs, 0);

    // deleting a reminder clears the outstanding flag: closes are no longer counted
    host.clear();
    // The "no" answer keeps both rows; the "yes" removes one.
    host.answer_no();
    remdrs->Delete1->trigger();
    EXPECT_EQ(remdrs->row_count(), 2);
    host.answer_yes();
    remdrs->Delete1->trigger();
    EXPECT_EQ(host.questions(), (QStringList(2, "Delete reminder - OK ?")));
    EXPECT_EQ(remdrs->row_count(), 1);
    EXPECT_FALSE(remdrs->outstanding());
    // Five closes, more than the four that nagged before, leave the counter at 0 once nothing is
    // outstanding.
    for (int close = 0; close < 5; ++close) {
        remdrs->Close1->trigger();
        EXPECT_FALSE(remdrs->isVisible());
        remdrs->show_remdr_list();
    }
    EXPECT_EQ(core().settings.ignored_remdrs, 0);

    // the next start with nothing due: the list shows, no message, the count back to 0
    sql("delete from remdr where rmdate < 29990101");
    core().settings.ignored_remdrs = 2;
    host.clear();
    remdrs->check_reminders_at_start();
    EXPECT_TRUE(remdrs->isVisible());
    EXPECT_TRUE(host.messages().isEmpty());
    EXPECT_FALSE(remdrs->outstanding());
    EXPECT_EQ(core().settings.ignored_remdrs, 0);
}

// The master's single instance falls on 2024-01-15, with a reminder three days before; ViewAll is
// chosen so the free 2024-03-10 reminder is listed too.
TEST_F(RepeaterForms, RedateRefusesImpossibleDatesAndViewGoesToTheTransaction) {
    const int free_id = insert_reminder(core(), 0, "Free", {2024, 3, 10}, 0);
    TRptr m = master('M', 1, {2024, 1, 15});
    m.rmdays = 3;
    ASSERT_TRUE(write_rptr(core(), m));
    generate(m.id, {2024, 1, 1});
    const int inst = ids(m.id).value(0);
    remdrs->ViewAll1->trigger();
    remdrs->show_remdr_list();
    ASSERT_EQ(remdrs->row_count(), 2);

    go_to(remdrs->DBGrid1, remdrs->Query1, free_id);
    remdrs->updateActions();
    EXPECT_FALSE(remdrs->ViewTxn1->isEnabled()) << "a free reminder has no transaction";
    // viewed starts at -1, so reading 0 proves the hook was called with the free reminder's empty
    // transaction id.
    int viewed = -1;
    main_hooks().show_txn_details = [&](int id) { viewed = id; };
    remdrs->DBGrid1->doubleClicked(remdrs->DBGrid1->currentIndex());
    EXPECT_EQ(viewed, 0) << "the double click still asks, and the details window says not found";

    host.clear();
    // Both 2024-02-30 and an empty Date are refused with "Invalid date", and the stored rmdate,
    // kept as yyyymmdd, stays at 20240310.
    host.answer(Date{2024, 2, 30});
    remdrs->Redate1->trigger();
    host.answer(Date{});
    remdrs->Redate1->trigger();
    EXPECT_EQ(host.messages(), (QStringList{"Invalid date", "Invalid date"}));
    EXPECT_EQ(sql_int("select rmdate from remdr where id=" + QString::number(free_id)), 20240310);
    host.answer(Date{2024, 1, 2});
    remdrs->Redate1->trigger();
    EXPECT_EQ(sql_int("select rmdate from remdr where id=" + QString::number(free_id)), 20240102);
    EXPECT_EQ(remdrs->current_id(), free_id) << "the list stays on the reminder";

    // The instance's reminder is found through its txnid; ViewTxn1 then passes that transaction id
    // to the hook.
    const int inst_remdr = int(sql_int("select id from remdr where txnid=" + QString::number(inst)));
    go_to(remdrs->DBGrid1, remdrs->Query1, inst_remdr);
    remdrs->updateActions();
    ASSERT_TRUE(remdrs->ViewTxn1->isEnabled());
    remdrs->ViewTxn1->trigger();
    EXPECT_EQ(viewed, inst);
}

// on_next_modal runs its lambda when the next modal window opens, here the dialog opened by
// new_reminder. The defaults checked are: Days mode, 31 days, and focus on Cancel (or a window
// that is not active in a headless run).
TEST_F(RepeaterForms, NewReminderValidatesWhatIsTyped) {
    bool ran = false;
    on_next_modal([&](QWidget* w) {
        ran = true;
        EXPECT_EQ(w, dets);
        EXPECT_EQ(dets->windowTitle(), "New Reminder");
        EXPECT_TRUE(dets->CancelBtn->hasFocus() || !dets->isActiveWindow());
        EXPECT_TRUE(dets->DaysRB->isChecked());
        EXPECT_EQ(dets->DaysBx->text(), "31");
        const struct {
            QString date, days, message;
        } refused[] = {
            {"", "10", "Invalid date \"\""},
            {"2023-02-29", "10", "Invalid date \"2023-02-29\""},
            {"2024-3-1x", "10", "Invalid date \"2024-3-1x\""},
            {"2024-03-10", "ten", "Invalid integer \"ten\""},
            {"2024-03-10", "-1", "Days before must be 0 or more"},
        };
        // Each refused pair is typed and OK is clicked: exactly one message appears and the dialog
        // stays open. 2023-02-29 fails because 2023 is not a leap year.
        for (const auto& r : refused) {
            SCOPED_TRACE(r.message.toStdString());
            host.clear();
            dets->TgDateBx->setText(r.date);
            dets->DaysBx->setText(r.days);
            dets->OKBtn->click();
            EXPECT_EQ(host.messages(), QStringList{r.message});
            EXPECT_TRUE(dets->isVisible());
        }
        // None of the refused attempts stored a row.
        EXPECT_EQ(sql_int("select count(*) from remdr"), 0);
        // more than the column holds cannot be typed
        dets->TextBx->setText(QString());
        // insert is subject to the box's limit, so 300 characters are cut to at most
        // kReminderTextBytes, measured in UTF-8 bytes.
        dets->TextBx->insert(QString(300, 'x'));
        EXPECT_LE(dets->TextBx->text().toUtf8().size(), kReminderTextBytes);
        dets->TextBx->setText("Car tax");
        dets->TgDateBx->setText("2024-03-10");
        dets->DaysBx->setText("10");
        host.clear();
        dets->OKBtn->click();
    });
    const int id = new_reminder(core());
    ASSERT_TRUE(ran);
    ASSERT_GT(id, 0);
    // The target date 2024-03-10 minus 10 days crosses into leap-year February: 2024-02-29.
    EXPECT_EQ(sql_int("select rmdate from remdr where id=" + QString::number(id)), 20240229);
    EXPECT_EQ(sql_int("select tgdate from remdr where id=" + QString::number(id)), 20240310);
    EXPECT_EQ(sql_int("select count(*) from remdr where text = 'Car tax'"), 1);

    // "on date" greys the days; the reminder falls on the target date
    on_next_modal([&](QWidget*) {
        EXPECT_TRUE(dets->TgDateBx->text().isEmpty()) << "a cleared record";
        dets->OnDateRB->setChecked(true);
        EXPECT_FALSE(dets->DaysBx->isEnabled());
        dets->DaysRB->setChecked(true);
        EXPECT_TRUE(dets->DaysBx->isEnabled());
        dets->OnDateRB->setChecked(true);
        dets->DaysBx->setText("junk");
        dets->TgDateBx->setText("2024-05-01");
        dets->OKBtn->click();
    });
    const int on_date = new_reminder(core());
    // Ids grow with each new reminder.
    ASSERT_GT(on_date, id);
    EXPECT_EQ(sql_int("select rmdate from remdr where id=" + QString::number(on_date)), 20240501);

    // Cancel stores nothing; "New" in the list goes to the new reminder
    on_next_modal([&](QWidget*) { dets->CancelBtn->click(); });
    EXPECT_EQ(new_reminder(core()), 0);
    EXPECT_EQ(sql_int("select count(*) from remdr"), 2);
    remdrs->ViewAll1->trigger();
    remdrs->show_remdr_list();
    // New1 in the list opens the same dialog. The cancelled attempt left no row, so the new id
    // follows on_date, and the list moves its current row to it.
    on_next_modal([&](QWidget*) {
        dets->TgDateBx->setText("2024-04-01");
        dets->DaysBx->setText("0");
        dets->OKBtn->click();
    });
    remdrs->New1->trigger();
    const int newest = int(sql_int("select max(id) from remdr"));
    EXPECT_EQ(newest, on_date + 1);
    EXPECT_EQ(remdrs->current_id(), newest);
}

}  // namespace

}  // namespace posting_testing
