// Reminders: the day a reminder falls on, storing a free reminder with its refusals, the due
// and all lists, re-dating and deleting, and the nag of the start-up check; then the
// repeater list's rows and weeding over masters the engine generated.
#include <gtest/gtest.h>

#include "core/repeaters/reminders.h"
#include "core/repeaters/repeater_delete.h"
#include "core/repeaters/rptr_list.h"
#include "support/repeater_fixture.h"

using namespace mintor;

namespace posting_testing {

namespace {

class RemindersTest : public RepeaterTest {
protected:
    QList<int> rmdates() { return ints("select rmdate from remdr order by id"); }
};

// reminder_date counts calendar days back from the target, so February's length and the year end
// are taken into account. Each case is also stored as a free reminder (txnid 0) with both of its
// dates.
TEST_F(RemindersTest, ReminderFallsDaysBeforeTheTargetByTheCalendar) {
    struct Case {
        Date target;
        int days;
        Date expected;
    };
    const Case cases[] = {
        {{2024, 3, 10}, 10, {2024, 2, 29}},  // across a leap day
        {{2023, 3, 10}, 10, {2023, 2, 28}},
        {{2024, 3, 10}, 0, {2024, 3, 10}},   // "on date"
        {{2024, 1, 5}, 31, {2023, 12, 5}},   // across the year end
        {{2024, 3, 1}, 3, {2024, 2, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((qwel::format_date(c.target) + " - " + QString::number(c.days)).toStdString());
        EXPECT_EQ(reminder_date(c.target, c.days), c.expected);
        const int id = insert_reminder(core(), 0, "Pay the council", c.target, c.days);
        ASSERT_GT(id, 0);
        EXPECT_EQ(sql_int("select rmdate from remdr where id=" + QString::number(id)), date_to_int(c.expected));
        EXPECT_EQ(sql_int("select tgdate from remdr where id=" + QString::number(id)), date_to_int(c.target));
        EXPECT_EQ(sql_int("select txnid from remdr where id=" + QString::number(id)), 0);
    }
    // Five inserts into an empty remdr table give ids 1 to 5 in order.
    EXPECT_EQ(ints("select id from remdr order by id"), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(host.messages().isEmpty());
}

// Each case must give exactly its one message and store nothing. The table rejects the null date,
// Feb 29 of a non-leap year, April 31, month 13, negative days and text over 255 bytes.
TEST_F(RemindersTest, ImpossibleDatesNegativeDaysAndOverlongTextsAreRefused) {
    struct Case {
        Date target;
        int days;
        QString text;
        QString message;
    };
    const Case cases[] = {
        {{}, 0, "x", "Invalid target date"},
        {{2023, 2, 29}, 0, "x", "Invalid target date"},
        {{2024, 4, 31}, 5, "x", "Invalid target date"},
        {{2024, 13, 1}, 5, "x", "Invalid target date"},
        {{2024, 3, 1}, -2, "x", "Days before must be 0 or more"},
        {{2024, 3, 1}, 0, QString(256, 'a'), "Reminder text is too long (at most 255 bytes)"},
        // 128 two-byte letters are 256 bytes: counted as the column counts them
        {{2024, 3, 1}, 0, QString(128, QChar(0xE9)), "Reminder text is too long (at most 255 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        host.clear();
        EXPECT_EQ(insert_reminder(core(), 0, c.text, c.target, c.days), 0);
        EXPECT_EQ(host.messages(), QStringList{c.message});
    }
    EXPECT_EQ(sql_int("select count(*) from remdr"), 0);
    EXPECT_GT(insert_reminder(core(), 0, QString(255, 'a'), {2024, 3, 1}, 0), 0) << "the full width is accepted";
    EXPECT_GT(insert_reminder(core(), 0, "it's due", {2024, 3, 1}, 0), 0);
    // The stored text has its apostrophe intact. The doubled quote belongs to the SQL of the
    // query.
    EXPECT_EQ(sql_int("select count(*) from remdr where text = 'it''s due'"), 1);
}

// A monthly master from 2024-01-15 with 5 reminder days yields reminders on 01-10, 02-10 and
// 03-10. Together with free reminders on 02-01 and 06-01, three are due by 2024-02-10: 01-10,
// 02-01 and 02-10 itself.
TEST_F(RemindersTest, CurrentListsOnlyRemindersDueByTodayWithTheirTransaction) {
    // a monthly payment with reminders 5 days ahead, and two free reminders
    TRptr m = master('M', 1, {2024, 1, 15});
    m.rmdays = 5;
    ASSERT_TRUE(write_rptr(core(), m));
    generate(m.id, {2024, 2, 20});  // instances 2024-01-15, 02-15, 03-15
    ASSERT_EQ(dates(m.id), (QList<int>{20240115, 20240215, 20240315}));
    insert_reminder(core(), 0, "Renew passport", {2024, 2, 1}, 0);
    insert_reminder(core(), 0, "Later", {2024, 6, 1}, 0);

    // With true only reminders due by the given day are listed, ordered by date. With false all
    // five are listed.
    const std::vector<RemdrRow> due = remdr_rows(core(), true, {2024, 2, 10});
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].rmdate, 20240110);
    EXPECT_EQ(due[0].tgdate, 20240115);
    EXPECT_EQ(due[0].cpty, "Shop");
    EXPECT_EQ(due[0].ctgy, "Food");
    EXPECT_EQ(due[0].text.trimmed(), "Rent");
    EXPECT_GT(due[0].txnid, 0);
    EXPECT_EQ(due[1].tgdate, 20240201);
    EXPECT_EQ(due[1].txnid, 0);
    EXPECT_EQ(due[1].text.trimmed(), "Renew passport");
    EXPECT_EQ(due[2].rmdate, 20240210) << "due on the day itself";
    EXPECT_EQ(remdr_rows(core(), false, {2024, 2, 10}).size(), 5u);

    // re-dated into the future it leaves the current list; a null or impossible date is refused
    host.clear();
    EXPECT_FALSE(redate_reminder(core(), due[1].id, Date{}));
    EXPECT_FALSE(redate_reminder(core(), due[1].id, Date{2024, 2, 30}));
    EXPECT_EQ(host.messages(), (QStringList{"Invalid date", "Invalid date"}));
    // Moved to 02-11, the free reminder falls after 02-10 and leaves the due list, which drops
    // from 3 to 2.
    ASSERT_TRUE(redate_reminder(core(), due[1].id, {2024, 2, 11}));
    EXPECT_EQ(remdr_rows(core(), true, {2024, 2, 10}).size(), 2u);
    ASSERT_TRUE(delete_reminder(core(), due[0].id));
    EXPECT_EQ(remdr_rows(core(), true, {2024, 2, 10}).size(), 1u);
    EXPECT_EQ(sql_int("select count(*) from txn" + where(m.id)), 3) << "the transaction stays";
}

// Each close with reminders outstanding adds one to ignored_remdrs. The first three closes are
// allowed; the fourth is refused once with the nag and resets the count to 0, so the next close is
// allowed again.
TEST_F(RemindersTest, FourthCloseWithRemindersOutstandingIsRefusedOnce) {
    core().settings.ignored_remdrs = 0;
    for (int close = 1; close <= 3; ++close) {
        SCOPED_TRACE(close);
        EXPECT_TRUE(reminder_list_may_close(core(), true));
        EXPECT_EQ(core().settings.ignored_remdrs, close);
    }
    EXPECT_FALSE(reminder_list_may_close(core(), true));
    EXPECT_EQ(host.messages(), QStringList{"OI, STOP IGNORING YOUR REMINDERS !"});
    EXPECT_EQ(core().settings.ignored_remdrs, 0) << "the count starts again";
    EXPECT_TRUE(reminder_list_may_close(core(), true));
    // nothing outstanding: closes are not counted
    core().settings.ignored_remdrs = 2;
    // Closes with nothing outstanding leave the count at 2 untouched.
    for (int close = 0; close < 5; ++close) EXPECT_TRUE(reminder_list_may_close(core(), false));
    EXPECT_EQ(core().settings.ignored_remdrs, 2);
}

// The gone master generates two instances and is then deactivated. The shop is renamed, and the
// list shows the new name.
TEST_F(RemindersTest, RepeaterListRowsAndWeedingKeepTheInstances) {
    const TRptr monthly = master('M', 1, {2024, 1, 15});
    TRptr fortnight = master('W', 2, {2024, 1, 3}, QChar('C'), 1000);
    // `rptr_freq_text` joins the increment and the frequency letter, so this master reads "3M" and
    // the fortnightly one "2W".
    TRptr gone = master('M', 3, {2024, 1, 31}, QChar('R'), 99999);
    generate(gone.id, {2024, 3, 31});
    ASSERT_EQ(numbers(gone.id), (QList<int>{1, 2}));
    ASSERT_TRUE(deactivate_rptr(core(), gone.id));
    sql("update account set name = 'Gone' where id = " + QString::number(shop));

    const std::vector<RptrListRow> all = rptr_list_rows(core(), false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(rptr_freq_text(all[0]), "1M");
    EXPECT_EQ(rptr_freq_text(all[1]), "2W");
    EXPECT_EQ(rptr_freq_text(all[2]), "3M");
    EXPECT_EQ(all[2].amt, 99999);
    EXPECT_EQ(all[2].startdate, 20240131);
    EXPECT_EQ(all[0].accname2, "Gone");
    EXPECT_EQ(all[1].accname4, "") << "a transfer has no category";
    EXPECT_FALSE(all[2].rptactive);
    const std::vector<RptrListRow> active = rptr_list_rows(core(), true);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].id, monthly.id);
    EXPECT_EQ(active[1].id, fortnight.id);

    // Weeding removes only the one inactive master. Its generated instances keep their numbers,
    // and a second weed finds nothing to remove.
    EXPECT_EQ(weed_inactive_rptrs(core()), 1);
    EXPECT_EQ(sql_int("select count(*) from rptr"), 2);
    EXPECT_EQ(sql_int("select count(*) from rptr where id = " + QString::number(gone.id)), 0);
    EXPECT_EQ(numbers(gone.id), (QList<int>{1, 2})) << "instances stay as they were";
    EXPECT_EQ(weed_inactive_rptrs(core()), 0);
}

}  // namespace

}  // namespace posting_testing
