// A repeater's schedule (see rptr_schedule.h).
#include "core/repeaters/rptr_schedule.h"

#include "core/store/repeaters_store.h"
#include "core/store/rptr_record.h"

namespace mintor {

using namespace qwel;

namespace {

// Walks the instances from first_n in order while the schedule lasts, handing each to take
// until it returns false. Instance dates never go backwards; a damaged row cannot make the
// walk go on for ever.
template <typename Take>
void walk(const TRptr& m, int first_n, Take take) {
    if (!is_repeating_freq(m.freq) || m.rptinc < 1 || is_null_date(m.startdate)) return;
    constexpr int kMaxSteps = 100000;
    for (int n = qMax(first_n, 1), steps = 0; steps < kMaxSteps; ++n, ++steps) {
        if (m.rptct > 0 && n > m.rptct) return;
        const Date d = instance_date(m, n);
        if (!is_null_date(m.enddate) && compare_date(d, m.enddate) > 0) return;
        if (!take(ScheduledInstance{n, d})) return;
    }
}

}  // namespace

std::vector<ScheduledInstance> scheduled_instances(const TRptr& m, Date from, Date to, int first_n) {
    std::vector<ScheduledInstance> out;
    walk(m, first_n, [&](const ScheduledInstance& s) {
        if (compare_date(s.date, to) > 0) return false;
        if (compare_date(s.date, from) >= 0) out.push_back(s);
        return true;
    });
    return out;
}

std::optional<ScheduledInstance> next_due(const TRptr& m, Date on_or_after) {
    std::optional<ScheduledInstance> found;
    walk(m, 1, [&](const ScheduledInstance& s) {
        if (compare_date(s.date, on_or_after) < 0) return true;
        found = s;
        return false;
    });
    return found;
}

}  // namespace mintor
