// The demo ledger's plan: a household of the three years up to a given day. Salary into the
// current account; rent and bills from a joint account that a standing order fills; groceries,
// coffee, meals out, fuel and shopping by debit card, two credit cards and cash; a summer
// holiday in Spain paid in euros from a euro cash wallet; Christmas shopping from a pot; the
// cards repaid every month, the wallet refilled every week, the current account's surplus
// swept to savings; the current account and a card reconciled to their last statements.

#include <QDate>

#include <cstdint>
#include <stdexcept>

#include "bench/generator.h"
#include "bench/plan.h"

namespace mintor_bench {

namespace {

int ymd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }
QDate qdate(int v) { return QDate(v / 10000, v / 100 % 100, v % 100); }

// The first day on or after first that falls on day (1..28) of a month.
int first_monthly(int first, int day) {
    QDate d = qdate(first);
    QDate m(d.year(), d.month(), day);
    if (m < d) m = m.addMonths(1);
    return ymd(m);
}
// The first month/day on or after first.
int first_yearly(int first, int month, int day) {
    QDate d = qdate(first);
    QDate y(d.year(), month, day);
    if (y < d) y = y.addYears(1);
    return ymd(y);
}
// The first day on or after d that is the given weekday (1 Monday .. 7 Sunday).
QDate on_or_after(QDate d, int weekday) { return d.addDays((weekday - d.dayOfWeek() + 7) % 7); }

// A number 0 .. n-1 of its own for the seed and salt (the plan's varying amounts).
qint64 vary(std::uint32_t seed, std::uint32_t salt, qint64 n) {
    std::uint64_t z = (std::uint64_t(seed) << 32 | salt) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return qint64(z % std::uint64_t(n));
}

const QString kEur = QStringLiteral("EUR");

}  // namespace

Plan demo_plan(const GeneratorOptions& opts) {
    const QDate today = qdate(opts.today);
    if (!today.isValid()) throw std::invalid_argument("the demo's last day is not a date");
    Plan p;
    p.last_day = opts.today;
    p.first_day = ymd(today.addYears(-3).addDays(1));
    p.days = int(qdate(p.first_day).daysTo(today)) + 1;
    p.rate_days = p.days + 1;  // from the day before the first to the last day
    p.foreign = {{kEur, QStringLiteral("Euro"), 1.16}};
    // the rolling year to the last day
    p.period_from = ymd(today.addYears(-1).addDays(1));
    p.period_to = p.last_day;

    ChartBuilder b;
    Chart& c = b.c;
    auto acc = [&](const char* name) { return c.id(QString::fromLatin1(name)); };

    // External accounts: two current accounts and savings at the bank, two credit cards, cash.
    const int bank = b.group(QStringLiteral("Bank"), 8, 0);
    const int current = b.group(QStringLiteral("Current accounts"), 8, bank);
    const int savings = b.group(QStringLiteral("Savings"), 8, bank);
    const int cards = b.group(QStringLiteral("Credit cards"), 8, 0);
    const int cash = b.group(QStringLiteral("Cash"), 8, 0);
    const int main_acc = b.account(QStringLiteral("Current account"), 1, current, kBaseCcy, 164250, true);
    const int joint = b.account(QStringLiteral("Joint account"), 1, current, kBaseCcy, 165820, true);
    const int saver = b.account(QStringLiteral("Easy saver"), 1, savings, kBaseCcy, 380000);
    const int isa = b.account(QStringLiteral("Cash ISA"), 1, savings, kBaseCcy, 650000);
    const int visa = b.account(QStringLiteral("Visa card"), 1, cards, kBaseCcy, -28540, true, false);
    const int amex = b.account(QStringLiteral("Amex card"), 1, cards, kBaseCcy, -9615, true, false);
    const int wallet = b.account(QStringLiteral("Wallet"), 1, cash, kBaseCcy, 12000);
    // a group holds accounts of its own currency only: the euros have a group of their own
    const int euro_cash = b.group(QStringLiteral("Foreign cash"), 8, 0);
    b.row(euro_cash).ccy = kEur;
    const int euros = b.account(QStringLiteral("Euro cash"), 1, euro_cash, kEur, 3500);

    // Categories and pots.
    const int expenses = b.group(QStringLiteral("Expenses"), 10, 0);
    const int income_grp = b.group(QStringLiteral("Income"), 10, 0);
    const int pots = b.group(QStringLiteral("Pots"), 10, 0);
    const std::vector<std::pair<QString, QStringList>> expense_groups = {
        {QStringLiteral("Home"), {"Rent", "Council tax", "Household", "Home insurance"}},
        {QStringLiteral("Bills"), {"Energy", "Water", "Broadband", "Mobile phone", "TV licence", "Streaming"}},
        {QStringLiteral("Food and drink"), {"Groceries", "Coffee", "Eating out", "Takeaways"}},
        {QStringLiteral("Transport"), {"Fuel", "Train fares", "Parking", "Car insurance"}},
        {QStringLiteral("Leisure"), {"Entertainment", "Books and music", "Gym", "Gifts"}},
        {QStringLiteral("Personal"), {"Clothes", "Health", "Haircuts", "Charity"}},
    };
    for (const auto& [name, members] : expense_groups) {
        const int g = b.group(name, 10, expenses);
        for (const QString& m : members) b.account(m, 3, g, kBaseCcy, 0, true);
    }
    for (const char* n : {"Salary", "Interest", "Refunds", "Other income"})
        b.account(QString::fromLatin1(n), 3, income_grp, kBaseCcy, 0, true);
    // the pots hold something already; the default pot the rest of what the accounts hold
    for (const auto& [n, bfd] : std::vector<std::pair<const char*, qint64>>{
             {"General", 0}, {"Emergency fund", 150000}, {"Holiday fund", 90000}, {"Christmas", 30000}})
        b.account(QString::fromLatin1(n), 6, pots, kBaseCcy, bfd, true);
    c.default_pot = acc("General");
    b.row(c.default_pot).fav = 1;
    b.row(main_acc).fav = 1;

    // Counterparties in groups, some two levels deep.
    const int shops = b.group(QStringLiteral("Shops"), 9, 0);
    const std::vector<std::pair<std::pair<QString, int>, QStringList>> cpty_groups = {
        {{QStringLiteral("Supermarkets"), shops}, {"Tesco", "Sainsbury's", "Aldi", "Lidl", "Waitrose", "Co-op"}},
        {{QStringLiteral("High street"), shops},
         {"Marks & Spencer", "Boots", "Superdrug", "Next", "Uniqlo", "John Lewis", "Waterstones", "Argos",
          "Corner shop", "Top Cuts Barbers"}},
        {{QStringLiteral("Online"), shops}, {"Amazon", "eBay", "IKEA"}},
        {{QStringLiteral("Eating out"), 0},
         {"Costa Coffee", "Pret A Manger", "Starbucks", "Pizza Express", "Nando's", "Wagamama", "The Red Lion",
          "Deliveroo", "Just Eat"}},
        {{QStringLiteral("Bills"), 0},
         {"Parkside Lettings", "Riverside Council", "British Gas", "Thames Water", "BT", "Vodafone", "TV Licensing",
          "Netflix", "Spotify", "Direct Line", "Admiral"}},
        {{QStringLiteral("Transport"), 0}, {"Shell", "BP", "Trainline", "Transport for London", "RingGo"}},
        {{QStringLiteral("Leisure"), 0}, {"PureGym", "Odeon", "easyJet", "Booking.com"}},
        {{QStringLiteral("Abroad"), 0},
         {"Mercadona", "Cafe Central", "Restaurante El Puerto", "Heladeria Roma", "Museo Picasso", "Taxi Malaga"}},
        {{QStringLiteral("Money"), 0}, {"Barclays", "Barclaycard", "American Express", "Nationwide", "Post Office"}},
        {{QStringLiteral("People and work"), 0},
         {"Northwind Trading Ltd", "Mum and Dad", "Oxfam", "Maria (cleaner)", "HMRC"}},
    };
    for (const auto& [grp, members] : cpty_groups) {
        const int g = b.group(grp.first, 9, grp.second);
        for (const QString& m : members) b.account(m, 4, g);
    }
    // The banks hold the accounts.
    b.row(main_acc).accwith = acc("Barclays");
    b.row(joint).accwith = acc("Barclays");
    b.row(saver).accwith = acc("Nationwide");
    b.row(isa).accwith = acc("Nationwide");
    b.row(visa).accwith = acc("Barclaycard");
    b.row(amex).accwith = acc("American Express");

    // The current account's channels (one closed: the cheque book it no longer uses).
    c.channels = {
        {1, main_acc, QStringLiteral("Debit card"), QStringLiteral("P"), QStringLiteral("Visa debit"), false},
        {2, main_acc, QStringLiteral("Direct debit"), QStringLiteral("P"), QString(), false},
        {3, main_acc, QStringLiteral("Online banking"), QStringLiteral("X"), QString(), false},
        {4, main_acc, QStringLiteral("BACS credit"), QStringLiteral("R"), QStringLiteral("Salary and refunds"), false},
        {5, main_acc, QStringLiteral("Cheque book"), QStringLiteral("P"), QStringLiteral("Used up"), true},
    };
    const int debit = 1, dd = 2, online = 3, bacs = 4;

    // Repeaters, from their first day in the three years.
    const int first = p.first_day;
    auto rp = [&](const char* narrative, char type, char freq, int inc, int start, qint64 amt, int acc1, const char* acc2,
                  const char* acc4, int chnum = 0) {
        Repeater r;
        r.narrative = QString::fromLatin1(narrative);
        r.type = type;
        r.freq = freq;
        r.rptinc = inc;
        r.startdate = start;
        r.amt = amt;
        r.accid1 = acc1;
        r.ccy = c.ccy_of(acc1);
        r.accid2 = acc(acc2);
        if (acc4) r.accid4 = acc(acc4);
        r.chnum = chnum;
        return r;
    };
    std::vector<Repeater>& rs = p.repeaters;
    rs.push_back(rp("Salary", 'R', 'M', 1, first_monthly(first, 25), 340000, main_acc, "Northwind Trading Ltd", "Salary", bacs));
    rs.push_back(rp("Rent", 'P', 'M', 1, first_monthly(first, 1), 115000, joint, "Parkside Lettings", "Rent"));
    rs.push_back(rp("Council tax", 'P', 'M', 1, first_monthly(first, 15), 14800, joint, "Riverside Council", "Council tax"));
    rs.push_back(rp("Gas and electricity", 'P', 'M', 1, first_monthly(first, 10), 9500, joint, "British Gas", "Energy"));
    rs.push_back(rp("Water", 'P', 'M', 1, first_monthly(first, 20), 3800, joint, "Thames Water", "Water"));
    rs.push_back(rp("Broadband", 'P', 'M', 1, first_monthly(first, 18), 3200, joint, "BT", "Broadband"));
    rs.push_back(rp("Mobile phone", 'P', 'M', 1, first_monthly(first, 12), 1800, visa, "Vodafone", "Mobile phone"));
    rs.push_back(rp("Phone handset", 'P', 'M', 1, first_monthly(first, 12), 2500, visa, "Vodafone", "Mobile phone"));
    rs.back().rptct = 24;  // a two-year contract, paid off
    rs.push_back(rp("Netflix", 'P', 'M', 1, first_monthly(first, 5), 1099, visa, "Netflix", "Streaming"));
    rs.push_back(rp("Spotify", 'P', 'M', 1, first_monthly(first, 8), 1199, amex, "Spotify", "Streaming"));
    rs.push_back(rp("Gym membership", 'P', 'M', 1, first_monthly(first, 3), 2499, main_acc, "PureGym", "Gym", dd));
    rs.push_back(rp("Monthly donation", 'P', 'M', 1, first_monthly(first, 6), 1000, main_acc, "Oxfam", "Charity", dd));
    rs.push_back(rp("To joint account", 'C', 'M', 1, first_monthly(first, 26), 150000, main_acc, "Joint account", nullptr, online));
    rs.push_back(rp("Regular saving", 'C', 'M', 1, first_monthly(first, 27), 25000, main_acc, "Easy saver", nullptr, online));
    rs.push_back(rp("Savings interest", 'R', 'M', 3, first_monthly(first, 28), 1850, saver, "Nationwide", "Interest"));
    rs.push_back(rp("Holiday saving", 'C', 'M', 1, first_monthly(first, 26), 15000, acc("General"), "Holiday fund", nullptr));
    rs.push_back(rp("Christmas saving", 'C', 'M', 1, first_monthly(first, 26), 5000, acc("General"), "Christmas", nullptr));
    rs.push_back(rp("Rainy day", 'C', 'M', 1, first_monthly(first, 26), 5000, acc("General"), "Emergency fund", nullptr));
    rs.push_back(rp("Cleaner", 'P', 'W', 2, ymd(on_or_after(qdate(first), 4)), 4000, wallet, "Maria (cleaner)", "Household"));
    rs.push_back(rp("Car insurance", 'P', 'Y', 1, first_yearly(first, 3, 14), 42000, main_acc, "Admiral", "Car insurance", online));
    rs.back().rmdays = 21;
    rs.push_back(rp("TV licence", 'P', 'Y', 1, first_yearly(first, 4, 1), 16950, main_acc, "TV Licensing", "TV licence", dd));
    rs.back().rmdays = 14;
    rs.push_back(rp("ISA top-up", 'C', 'Y', 1, first_yearly(first, 4, 7), 200000, saver, "Cash ISA", nullptr));
    rs.back().rmdays = 7;
    rs.push_back(rp("Home insurance", 'P', 'Y', 1, first_yearly(first, 9, 12), 18500, visa, "Direct Line", "Home insurance"));
    for (size_t i = 0; i < rs.size(); ++i) {
        rs[i].id = int(i) + 1;
        settle_repeater(rs[i], p.last_day);
    }

    // Everyday spending, about one and a half a day.
    auto pat = [&](char type, std::vector<std::pair<int, int>> payers, QStringList parties, const char* internal,
                   qint64 low, qint64 high, double skew, const char* narrative, int weight, bool card = false,
                   bool later = false) {
        Pattern x;
        x.type = type;
        x.payers = std::move(payers);
        for (const QString& n : parties) x.parties.push_back(c.id(n));
        x.internal = acc(internal);
        x.low = low;
        x.high = high;
        x.skew = skew;
        x.narrative = QString::fromLatin1(narrative);
        x.weight = weight;
        x.card = card;
        x.clears_later = later;
        return x;
    };
    p.patterns = {
        pat('P', {{main_acc, 3}, {visa, 2}}, {"Tesco", "Sainsbury's", "Aldi", "Lidl", "Waitrose", "Co-op"}, "Groceries",
            600, 9000, 1.6, "Groceries", 20, true, true),
        pat('P', {{main_acc, 3}, {wallet, 1}}, {"Costa Coffee", "Pret A Manger", "Starbucks"}, "Coffee", 240, 680, 1.0,
            "Coffee", 14, true),
        pat('P', {{visa, 2}, {amex, 1}, {main_acc, 1}}, {"Pizza Express", "Nando's", "Wagamama", "The Red Lion"},
            "Eating out", 1400, 8500, 1.4, "Meal out", 7, true, true),
        pat('P', {{amex, 1}, {visa, 1}}, {"Deliveroo", "Just Eat"}, "Takeaways", 1400, 3800, 1.0, "Takeaway", 4, false, true),
        pat('P', {{visa, 1}}, {"Shell", "BP"}, "Fuel", 3500, 7000, 1.0, "Fuel", 3, false, true),
        pat('P', {{main_acc, 1}, {visa, 1}}, {"Trainline"}, "Train fares", 1200, 9500, 1.8, "Train tickets", 2, true, true),
        pat('P', {{main_acc, 1}}, {"Transport for London"}, "Train fares", 280, 960, 1.0, "Travel", 5, true),
        pat('P', {{visa, 2}, {main_acc, 1}}, {"Marks & Spencer", "Next", "Uniqlo"}, "Clothes", 900, 9500, 1.5, "Clothes", 3,
            true, true),
        pat('P', {{amex, 2}, {visa, 1}}, {"IKEA", "Argos", "Amazon"}, "Household", 500, 8000, 2.0, "For the home", 5, false,
            true),
        pat('P', {{amex, 1}}, {"Waterstones", "Amazon"}, "Books and music", 600, 2800, 1.0, "Books", 2, false, true),
        pat('P', {{main_acc, 1}, {visa, 1}}, {"Boots", "Superdrug"}, "Health", 300, 2800, 1.5, "Pharmacy", 3, true, true),
        pat('P', {{visa, 1}}, {"Odeon"}, "Entertainment", 900, 2800, 1.0, "Cinema", 2, false, true),
        pat('P', {{wallet, 1}}, {"Corner shop"}, "Groceries", 120, 1800, 1.5, "Milk and paper", 7),
        pat('P', {{wallet, 1}}, {"Top Cuts Barbers"}, "Haircuts", 1400, 2200, 1.0, "Haircut", 1),
        pat('P', {{visa, 1}, {amex, 1}}, {"John Lewis", "Amazon"}, "Gifts", 1500, 6000, 1.2, "Present", 2, false, true),
        pat('P', {{main_acc, 1}}, {"RingGo"}, "Parking", 200, 800, 1.0, "Parking", 2, true),
        pat('R', {{amex, 1}, {visa, 1}}, {"Amazon", "Marks & Spencer", "Argos"}, "Refunds", 500, 4500, 1.3, "Refund", 1),
        pat('R', {{main_acc, 1}}, {"Mum and Dad"}, "Other income", 2000, 10000, 1.0, "Birthday money", 1, true),
        pat('R', {{main_acc, 1}}, {"eBay"}, "Other income", 500, 6000, 1.5, "Sold on eBay", 1, true),
    };
    p.plain = qint64(p.days) * 3 / 2;

    // Each summer a week in Spain: flights and a hotel booked in spring, euros bought a few
    // days before, spending from the euro wallet; each December, Christmas shopping.
    const int holiday_fund = acc("Holiday fund");
    for (int year = qdate(first).year(); year <= today.year(); ++year) {
        Occasion h;
        const QDate start = on_or_after(QDate(year, 8, 2), 6);
        // booked in spring, also for a summer still to come
        const int booked = ymd(QDate(year, 4, 10)), hotel = ymd(QDate(year, 5, 12));
        if (booked >= first && booked <= p.last_day)
            h.bookings.push_back({booked, visa, acc("easyJet"), holiday_fund,
                                  24000 + 500 * vary(opts.seed, std::uint32_t(year) + 1000, 30),
                                  QStringLiteral("Flights to Malaga")});
        if (hotel >= first && hotel <= p.last_day)
            h.bookings.push_back({hotel, visa, acc("Booking.com"), holiday_fund,
                                  52000 + 1000 * vary(opts.seed, std::uint32_t(year) + 2000, 25),
                                  QStringLiteral("Hotel in Malaga")});
        h.money_date = ymd(start.addDays(-4));
        if (h.money_date >= first && ymd(start.addDays(6)) <= p.last_day) {
            h.start = ymd(start);
            h.days = 7;
            h.count = 11 + int(vary(opts.seed, std::uint32_t(year), 5));
            h.patterns = {
                pat('P', {{euros, 1}}, {"Mercadona"}, "Holiday fund", 800, 6500, 1.3, "Food shopping", 3),
                pat('P', {{euros, 1}}, {"Cafe Central", "Heladeria Roma"}, "Holiday fund", 350, 1600, 1.0,
                    "Coffee and ice cream", 4),
                pat('P', {{euros, 1}}, {"Restaurante El Puerto"}, "Holiday fund", 3500, 9000, 1.0, "Dinner", 3),
                pat('P', {{euros, 1}}, {"Museo Picasso", "Taxi Malaga"}, "Holiday fund", 900, 3500, 1.0, "Day out", 2),
            };
            h.money_from = main_acc;
            h.money_to = euros;
            h.bureau = acc("Post Office");
            h.money_internal = holiday_fund;
            h.money_channel = debit;
        }
        if (h.count > 0 || !h.bookings.empty()) p.occasions.push_back(h);
    }
    for (int year = qdate(first).year(); year <= today.year(); ++year) {
        Occasion x;
        x.start = ymd(QDate(year, 12, 1));
        x.days = 20;
        x.count = 8;
        if (x.start < first || ymd(QDate(year, 12, 20)) > p.last_day) continue;
        x.patterns = {
            pat('P', {{visa, 1}, {amex, 1}}, {"John Lewis", "Amazon", "Marks & Spencer", "Waterstones"}, "Christmas", 1500,
                9000, 1.3, "Christmas present", 1, false, true),
        };
        p.occasions.push_back(x);
    }

    // The balances kept the way a careful household keeps them.
    using K = Keeper::Kind;
    // The current account is lowest just before the salary and highest once the salary has
    // come in and the standing orders have gone; the joint account just before it is filled.
    p.keepers = {
        {K::RepayCard, visa, main_acc, 20, 0, 0, 0, 0, 1, QStringLiteral("Visa card repayment"), online},
        {K::RepayCard, amex, main_acc, 22, 0, 0, 0, 0, 1, QStringLiteral("Amex repayment"), online},
        {K::TopUp, wallet, main_acc, 0, 6, 8000, 0, 14000, 1000, QStringLiteral("Cash withdrawal"), debit},
        {K::TopUp, main_acc, saver, 19, 0, 90000, 0, 120000, 5000, QStringLiteral("From savings"), 0},
        {K::Sweep, main_acc, saver, 28, 0, 0, 280000, 220000, 5000, QStringLiteral("To savings"), online},
        {K::TopUp, joint, main_acc, 25, 0, 10000, 0, 30000, 5000, QStringLiteral("Top-up"), online},
        {K::Sweep, joint, saver, 25, 0, 0, 60000, 30000, 5000, QStringLiteral("To savings"), 0},
    };

    // The current account and the Visa card reconciled to their statements at the end of last
    // month, the current account's postings ticked up to it.
    p.statement_day = ymd(QDate(today.year(), today.month(), 1).addDays(-1));
    if (p.statement_day >= first) p.reconciled = {{main_acc, true}, {visa, false}};

    p.chart = c;
    // Which counterparties pay and which are paid.
    for (ChartRow& r : p.chart.rows) {
        if (r.type2 != 4) continue;
        auto uses = [&](char type) {
            for (const Repeater& x : p.repeaters)
                if (x.accid2 == r.id && x.type == type) return true;
            for (const Pattern& x : p.patterns)
                if (x.type == type)
                    for (int id : x.parties)
                        if (id == r.id) return true;
            return false;
        };
        r.pays = uses('R') ? 1 : 0;
        r.rcvs = uses('R') ? 0 : 1;
    }
    p.default_pot = c.default_pot;
    p.default_cash = wallet;
    p.default_ctgy = acc("Groceries");
    p.default_cpty = acc("Tesco");
    return p;
}

}  // namespace mintor_bench
