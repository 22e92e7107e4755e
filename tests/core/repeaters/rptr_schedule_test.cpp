// A repeater's schedule by the engine's rules: the instances in a span, and the next one due
// on or after a day, with the count, the end date and the month ends the engine steps.
#include <gtest/gtest.h>

#include <QStringList>

#include "core/repeaters/rptr_schedule.h"

using namespace mintor;

namespace {

TEST(RepeaterSchedule, TheEngineRulesDecideWhichInstancesFallInASpan) {
    TRptr m;
    m.freq = 'M';
    m.rptinc = 1;
    m.startdate = {2023, 1, 31};
    const auto dates = [](const std::vector<ScheduledInstance>& v) {
        QStringList out;
        for (const ScheduledInstance& s : v) out << QString::number(s.n) + ":" + qwel::format_date(s.date);
        return out;
    };
    // month ends as the engine steps them
    EXPECT_EQ(dates(scheduled_instances(m, {2023, 2, 1}, {2023, 5, 1})),
              (QStringList{"2:2023-03-03", "3:2023-03-31", "4:2023-05-01"}));
    // from a later instance number only
    EXPECT_EQ(dates(scheduled_instances(m, {2023, 2, 1}, {2023, 5, 1}, 4)), QStringList{"4:2023-05-01"});
    // a count and an end date stop it
    m.rptct = 3;
    EXPECT_EQ(dates(scheduled_instances(m, {2023, 1, 1}, {2023, 12, 31})),
              (QStringList{"1:2023-01-31", "2:2023-03-03", "3:2023-03-31"}));
    m.rptct = 0;
    m.enddate = {2023, 4, 30};
    EXPECT_EQ(dates(scheduled_instances(m, {2023, 3, 15}, {2023, 12, 31})), QStringList{"3:2023-03-31"});
    // no repetition
    m.freq = ' ';
    EXPECT_TRUE(scheduled_instances(m, {2023, 1, 1}, {2023, 12, 31}).empty());
    m.freq = 'W';
    m.rptinc = 0;
    EXPECT_TRUE(scheduled_instances(m, {2023, 1, 1}, {2023, 12, 31}).empty());
}

TEST(RepeaterSchedule, NextDueIsTheFirstInstanceOnOrAfterTheDayUntilTheScheduleEnds) {
    TRptr m;
    m.freq = 'W';
    m.rptinc = 2;
    m.startdate = {2024, 1, 1};
    const auto next = [&m](qwel::Date day) {
        const auto s = next_due(m, day);
        return s ? QString::number(s->n) + ":" + qwel::format_date(s->date) : QStringLiteral("none");
    };
    // before the start: the first; on an instance's day: that one; between two: the later
    EXPECT_EQ(next({2023, 6, 1}), "1:2024-01-01");
    EXPECT_EQ(next({2024, 1, 15}), "2:2024-01-15");
    EXPECT_EQ(next({2024, 1, 16}), "3:2024-01-29");
    // the count ends it: nothing after the last instance
    m.rptct = 3;
    EXPECT_EQ(next({2024, 1, 29}), "3:2024-01-29");
    EXPECT_EQ(next({2024, 1, 30}), "none");
    // so does the end date
    m.rptct = 0;
    m.enddate = {2024, 2, 11};
    EXPECT_EQ(next({2024, 1, 30}), "none");
    m.enddate = {2024, 2, 12};
    EXPECT_EQ(next({2024, 1, 30}), "4:2024-02-12");
    // a monthly one from the 31st steps as the engine does
    m = TRptr{};
    m.freq = 'M';
    m.rptinc = 1;
    m.startdate = {2023, 1, 31};
    EXPECT_EQ(next({2023, 2, 1}), "2:2023-03-03");
    // no repetition, no next
    m.freq = ' ';
    EXPECT_EQ(next({2023, 2, 1}), "none");
}

}  // namespace
