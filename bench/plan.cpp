/*
 * Builds the benchmark's plan. The chart comes first, then repeaters chosen for the requested
 * transaction count up to the last day, the fixed ten-year range and a rate range that runs a year
 * past it. It also sets defaults that the chart looks up by name, and gives plain transactions
 * whatever count remains after repeater instances.
 */
#include "bench/plan.h"

#include <QDate>

#include "bench/generator.h"

namespace mintor_bench {

namespace {
QDate qdate(int ymd) { return QDate(ymd / 10000, ymd / 100 % 100, ymd % 100); }
int ymd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }
}  // namespace

// Goes through QDate so that month ends carry over, e.g. 20160131 plus 1 day gives 20160201.
int ymd_add_days(int day, int days) { return ymd(qdate(day).addDays(days)); }
int ymd_add_years(int day, int years) { return ymd(qdate(day).addYears(years)); }

Plan benchmark_plan(const GeneratorOptions& opts) {
    Plan p;
    p.chart = build_chart();
    p.repeaters = choose_repeaters(p.chart, opts.txns, kLastDay);
    p.foreign = kForeignCcys;
    p.first_day = kFirstDay;
    p.last_day = kLastDay;
    p.days = kDays;
    p.rate_days = kDays + 367;  // to a year after the last day
    qint64 instances = 0;
    for (const Repeater& r : p.repeaters) instances += r.gento;
    // Repeater instances count toward txns, e.g. 10000 requested with 1200 instances leaves 8800
    // plain.
    p.plain = opts.txns - instances;
    p.period_from = 20250101;
    p.period_to = kLastDay;
    p.default_pot = p.chart.default_pot;
    p.default_cash = p.chart.id(QStringLiteral("Wallet"));
    p.default_ctgy = p.chart.id(QStringLiteral("Groceries"));
    p.default_cpty = p.chart.cpty_base;
    return p;
}

}  // namespace mintor_bench
