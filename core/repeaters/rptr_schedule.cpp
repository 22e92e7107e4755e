// A repeater's schedule (see rptr_schedule.h).
#include "core/repeaters/rptr_schedule.h"

#include "core/store/repeaters_store.h"
#include "core/store/rptr_record.h"

namespace mintor {

using namespace qwel;

std::vector<ScheduledInstance> scheduled_instances(const TRptr& m, Date from, Date to, int first_n) {
    std::vector<ScheduledInstance> out;
    if (!is_repeating_freq(m.freq) || m.rptinc < 1 || is_null_date(m.startdate)) return out;
    // instance dates never go backwards, so the walk ends at the first one past the span; a
    // damaged row cannot make it walk for ever
    constexpr int kMaxSteps = 100000;
    for (int n = qMax(first_n, 1), steps = 0; steps < kMaxSteps; ++n, ++steps) {
        if (m.rptct > 0 && n > m.rptct) break;
        const Date d = instance_date(m, n);
        if (!is_null_date(m.enddate) && compare_date(d, m.enddate) > 0) break;
        if (compare_date(d, to) > 0) break;
        if (compare_date(d, from) >= 0) out.push_back({n, d});
    }
    return out;
}

}  // namespace mintor
