#pragma once
// A repeater's schedule: which instances the engine would write in a span of days, by its
// own rules (instance_date from the start date, the end date, the count), whether or not
// they have been generated yet. What is due soon, and when a repeater next falls, are read
// from here.

#include <optional>
#include <vector>

#include "core/store/records.h"
#include "qwellib/dates.h"

namespace mintor {

struct ScheduledInstance {
    int n = 0;         // instance number
    qwel::Date date;   // instance_date(master, n)
};

// The instances numbered first_n upward dated from .. to (both inclusive), in order: the
// schedule ends, as generation does, at the first instance after the end date or beyond the
// count. Nothing for a blank (or unknown) freq or a step below 1. Whether the master is
// active is the caller's concern.
std::vector<ScheduledInstance> scheduled_instances(const TRptr& master, qwel::Date from, qwel::Date to,
                                                   int first_n = 1);

// A repeater's next due instance: the first of its schedule dated on or after the day,
// generated or not (the repeater list's "Next due"); none when the schedule has ended before
// the day (end date, count) or it does not repeat. Whether it is active is the caller's concern.
std::optional<ScheduledInstance> next_due(const TRptr& master, qwel::Date on_or_after);

}  // namespace mintor
