#pragma once
// What the generator writes, by profile: the benchmark's large ledger of ten fixed years, or
// the demo ledger, a household's three years up to a given day. The same steps write both;
// the plan holds what differs: the chart, the repeaters, the dates, how the everyday
// transactions are drawn, and the demo's holidays, balance rules and reconciled accounts.

#include <QString>
#include <utility>
#include <vector>

#include "bench/chart.h"

namespace mintor_bench {

struct GeneratorOptions;

// A kind of everyday transaction of the demo: who pays whom, for what, how much, how often.
struct Pattern {
    char type = 'P';  // 'P' payment, 'R' receipt, 'C' transfer
    std::vector<std::pair<int, int>> payers;  // (external account = accid1, weight); one currency
    std::vector<int> parties;                 // counterparties (P, R) or to-accounts (C), evenly
    int internal = 0;                         // category or pot (P, R)
    qint64 low = 0, high = 0;                 // amount range in minor units
    double skew = 1.0;                        // amounts low + (high - low) * u^skew: above 1 mostly small
    QString narrative;
    int weight = 1;               // how often, relative to the other patterns
    bool card = false;            // paid with the payer's card channel, when it has one
    bool clears_later = false;    // may reach the account a few days after the purchase
};

// A payment made on its own day (a holiday's flights and hotel).
struct Booking {
    int date = 0, accid1 = 0, accid2 = 0, accid4 = 0;
    qint64 amt = 0;
    QString narrative;
};

// A few days of spending of their own (a holiday abroad, Christmas shopping), and what was
// booked for it beforehand.
struct Occasion {
    int start = 0, days = 0;  // from start (yyyymmdd) for days days
    int count = 0;            // transactions (0: only the bookings)
    std::vector<Pattern> patterns;
    std::vector<Booking> bookings;
    // Travel money (when bureau is set) bought a few days before, enough for the spending: a
    // payment in the base currency to the bureau and a receipt in the foreign currency from
    // it, one batch.
    int money_date = 0, money_from = 0, money_to = 0, bureau = 0, money_internal = 0, money_channel = 0;
};

// A balance rule of the demo, applied day by day after the everyday transactions.
struct Keeper {
    enum class Kind {
        RepayCard,  // on day: other pays what the card owed at the end of the last month
        TopUp,      // on day, or every week on weekday: below low the day before, other tops it up to keep
        Sweep,      // on day: above high, the balance down to keep into other
    };
    Kind kind = Kind::RepayCard;
    int account = 0, other = 0;
    int day = 0;      // day of the month; 0 = weekly (TopUp)
    int weekday = 6;  // 1 Monday .. 7 Sunday (a weekly TopUp)
    qint64 low = 0, high = 0, keep = 0, unit = 1000;  // amounts move in whole units
    QString narrative;
    int chnum = 0;  // a channel of the paying account
};

struct Plan {
    Chart chart;
    std::vector<Repeater> repeaters;
    std::vector<ForeignCcy> foreign;
    int first_day = 0, last_day = 0, days = 0;  // the plain transactions' span, days inclusive
    int rate_days = 0;                          // daily rates from the day before first_day
    qint64 plain = 0;                           // plain transactions
    std::vector<Pattern> patterns;              // empty: the benchmark's mix of trades
    // the demo only
    std::vector<Occasion> occasions;
    std::vector<Keeper> keepers;
    std::vector<std::pair<int, bool>> reconciled;  // (account, its postings ticked too)
    int statement_day = 0;                         // the day of the reconciled balances
    // what the ledger's settings become
    int period_from = 0, period_to = 0;
    int default_pot = 0, default_cash = 0, default_ctgy = 0, default_cpty = 0;
};

Plan benchmark_plan(const GeneratorOptions& opts);
Plan demo_plan(const GeneratorOptions& opts);

// yyyymmdd arithmetic for the plans.
int ymd_add_days(int ymd, int days);
int ymd_add_years(int ymd, int years);

}  // namespace mintor_bench
