/*
 * Builds the period form's presets (rolling year, financial year so far, a whole financial year,
 * month spans forward or back, a year's shift) from the date helpers, then checks and labels a
 * financial-year start, and puts a chosen period into the run state. The presets compose:
 * financial_year goes through span_from, and span_from and span_to go through add_months_clamped.
 * startup_period_reset and apply_period both end with set_period and then set_rebalance_needed;
 * apply_period checks first and offers the rebalance after.
 */
#include "core/balances/period.h"

#include "core/balances/rebalance.h"
#include "core/db/runstate.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {
// Builds a date from plain ints. Callers pass a month of 1..12 and leave an overlong day to
// clamp_day.
Date make(int y, int m, int d) { return Date{quint16(y), quint16(m), quint16(d)}; }

// The day clamped to the length of its month (29 February of a common year becomes the 28th).
Date clamp_day(Date d) {
    int len = month_length(d);
    // A month_length of 0 or less leaves the day untouched.
    if (len > 0 && d.day > len) d.day = quint16(len);
    return d;
}
}  // namespace

Date add_months_clamped(Date d, int months) {
    // forward, a day past the month's end carries into the next month (as repeaters step);
    // back, it stays in its month
    Date r = step_months(d, months);
    return months >= 0 ? normalise_month_end(r) : clamp_day(r);
}

Period rolling_year_to(Date t) {
    // a year back from 29 February is 28 February, so the year runs from 1 March
    return {next_day(clamp_day(prev_year(t))), t};
}

Period current_year_so_far(Date t, int fy_day, int fy_month) {
    Date start = clamp_day(make(t.year, fy_month, fy_day));
    // With a start of 6 April and a today of 10 March 2024, 6 April 2024 is after today, so the
    // year so far starts on 6 April 2023.
    if (compare_date(start, t) > 0) start = clamp_day(make(t.year - 1, fy_month, fy_day));
    return {start, t};
}

Period financial_year(int year, int fy_day, int fy_month) {
    Date from = clamp_day(make(year, fy_month, fy_day));
    // With a start of 1 April 2024, the span runs to the day before 1 April 2025, which is 31
    // March 2025.
    return span_from(from, 12);
}

Period span_from(Date from, int months) { return {from, prev_day(add_months_clamped(from, months))}; }

// With a To of 31 March 2024 and 3 months: the next day is 1 April, and 3 months back gives 1
// January, so the period is 1 January to 31 March.
Period span_to(Date to, int months) { return {add_months_clamped(next_day(to), -months), to}; }

Period shift_years(const Period& p, int years) {
    auto shift = [&](Date d) {
        // A zero date is an unset end and stays zero rather than being shifted.
        if (date_to_int(d) == 0) return d;
        return normalise_month_end(years > 0 ? next_year(d) : prev_year(d));
    };
    return {shift(p.from), shift(p.to)};
}

bool parse_fy_start(const QString& text, int& day, int& month) {
    if (text.size() != 5) return false;
    bool ok1 = false, ok2 = false;
    int d = text.left(2).toInt(&ok1);
    int m = text.mid(3, 2).toInt(&ok2);
    if (!ok1 || !ok2 || d < 1 || d > 31 || m < 1 || m > 12) return false;
    // the day must exist in that month in some year (29 February does, in leap years)
    static const int longest[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > longest[m - 1]) return false;
    day = d;
    month = m;
    return true;
}

QString financial_year_label(int year, int fy_day, int fy_month) {
    QString label = QString::number(year).rightJustified(4, QLatin1Char('0'));
    // Only the last two digits of the next year are shown, so 2099 gives "2099/00".
    if (fy_day != 1 || fy_month != 1) label += QStringLiteral("/") + QString::number((year + 1) % 100).rightJustified(2, QLatin1Char('0'));
    return label;
}

bool period_for_type(const Core& core, int period_type, Period& out) {
    if (period_type == 1) {
        out = current_year_so_far(today(), core.settings.financial_year_day1, core.settings.financial_year_month1);
        return true;
    }
    if (period_type == 2) {
        out = rolling_year_to(today());
        return true;
    }
    return false;
}

void startup_period_reset(Core& core) {
    Period p;
    if (!period_for_type(core, core.settings.period_type, p)) return;
    // When the period is unchanged, no notice is shown and no rebalance is flagged.
    if (p.from == core.run.from && p.to == core.run.to) return;
    flash_notice(QStringLiteral("Period end has been reset = today"));
    set_period(core, p.from, p.to);
    set_rebalance_needed(core, true);
}

bool apply_period(Core& core, const Period& p, int period_type) {
    // The period type is stored before the checks, so it stays set even when the period is
    // refused.
    core.settings.period_type = period_type;
    if (date_to_int(p.from) > date_to_int(p.to)) {
        show_msg(QStringLiteral("Period start ") + format_date(p.from) + QStringLiteral(" is after its end ") +
                 format_date(p.to));
        return false;
    }
    if (compare_date(p.to, today()) > 0 &&
        !ask_yes(QStringLiteral("Balance date is in the future - are you sure? (rptr insts will be gend to this date) ")))
        return false;
    set_period(core, p.from, p.to);
    set_rebalance_needed(core, true);
    ask_rebalance_now(core);
    return true;
}

}  // namespace mintor
