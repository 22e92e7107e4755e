/*
 * Builds the fixed chart of accounts for the bench generator, then picks the scheduled repeaters
 * that fit a transaction budget. ChartBuilder hands out consecutive ids from next and appends rows
 * to its Chart. Only accounts, not groups, are entered in the name map that Chart::id reads, so
 * any name looked up later must be an account's. build_chart lays down external groups and
 * accounts, categories and pots, then three levels of counterparty groups, each level in
 * consecutive ids; providers, channels and transfer pairs refer back to those ids.
 * choose_repeaters resolves its names through that chart, dates instances with instance_date and
 * settle_repeater, and keeps the catalogue's head while its instances fit.
 */
#include "bench/chart.h"

#include <QDate>
#include <stdexcept>

#include "bench/generator.h"

namespace mintor_bench {

// Looks the name up in the map filled by ChartBuilder::account. An unknown name, including any
// group's name, throws std::logic_error instead of returning an id.
int Chart::id(const QString& name) const {
    auto it = names.find(name);
    if (it == names.end()) throw std::logic_error("no account " + name.toStdString());
    return it.value();
}

// Linear scan over every row. An id that matches no row gets kBaseCcy, so a miss looks the same as
// a base-currency account.
QString Chart::ccy_of(int id) const {
    for (const ChartRow& r : rows)
        if (r.id == id) return r.ccy;
    return kBaseCcy;
}

// Same scan as ccy_of, giving 0 when no row has the id.
int Chart::type2_of(int id) const {
    for (const ChartRow& r : rows)
        if (r.id == id) return r.type2;
    return 0;
}

// The first channel on the account with that type letter wins, and 0 means none. For example,
// channel_of(acc("Main current"), 'X') in choose_repeaters gives 4.
int Chart::channel_of(int accid, char type) const {
    for (const ChannelRow& c : channels)
        if (c.accid == accid && c.type == QChar::fromLatin1(type)) return c.chnum;
    return 0;
}

// A group takes the next id, the base currency and both signs allowed. It is not put in names, so
// Chart::id cannot find it and callers keep the returned id instead.
int ChartBuilder::group(const QString& name, int type2, int parent) {
    ChartRow r;
    r.id = next++;
    r.name = name;
    r.ccy = kBaseCcy;
    r.type2 = type2;
    r.grpid = parent;
    r.allowpos = 1;
    r.allowneg = 1;
    c.rows.push_back(r);
    return r.id;
}

// Like group, but the row also carries a currency, a brought-forward balance and its sign rules,
// and the name is entered in names for Chart::id.
int ChartBuilder::account(const QString& name, int type2, int parent, const QString& ccy, qint64 bfd,
                          bool may_be_negative, bool may_be_positive) {
    ChartRow r;
    r.id = next++;
    r.name = name;
    r.ccy = ccy;
    r.type2 = type2;
    r.grpid = parent;
    r.bfdbal = bfd;
    r.allowneg = may_be_negative ? 1 : 0;
    r.allowpos = may_be_positive ? 1 : 0;
    c.rows.push_back(r);
    c.names.insert(name, r.id);
    return r.id;
}

// Reaches a row after it has been added, e.g. to set fav. Throws std::logic_error when no row has
// the id.
ChartRow& ChartBuilder::row(int id) {
    for (ChartRow& r : c.rows)
        if (r.id == id) return r;
    throw std::logic_error("no row");
}

// Ids follow the order of the builder calls below, so reordering them shifts every id that the
// pairs, providers, channels and repeaters resolve.
Chart build_chart() {
    ChartBuilder b;
    Chart& c = b.c;
    const QString eur = QStringLiteral("EUR"), usd = QStringLiteral("USD"), chf = QStringLiteral("CHF");

    // External accounts, three group levels deep under "Bank".
    int bank = b.group(QStringLiteral("Bank"), 8, 0);
    int current = b.group(QStringLiteral("Current accounts"), 8, bank);
    int savings = b.group(QStringLiteral("Savings"), 8, bank);
    int easy = b.group(QStringLiteral("Easy access"), 8, savings);
    int fixed = b.group(QStringLiteral("Fixed term"), 8, savings);
    int isas = b.group(QStringLiteral("ISAs"), 8, savings);
    int foreign = b.group(QStringLiteral("Foreign"), 8, bank);
    int cards = b.group(QStringLiteral("Cards"), 8, 0);
    int credit = b.group(QStringLiteral("Credit cards"), 8, cards);
    int store = b.group(QStringLiteral("Store cards"), 8, cards);
    int cash = b.group(QStringLiteral("Cash"), 8, 0);
    int loans = b.group(QStringLiteral("Loans"), 8, 0);

    // Spending accounts with their weights as payer and as receiver.
    struct Spend {
        const char* name;
        int grp;
        QString ccy;
        // Brought-forward balance handed to account as bfd.
        qint64 bfd;
        bool neg, pos;
        // Weights pushed into pay_weight and receive_weight, not stored on the row.
        int pays, receives;
    };
    const std::vector<Spend> spend = {
        {"Main current", current, kBaseCcy, 250000, true, true, 16, 56},
        {"Visa card", credit, kBaseCcy, -45000, true, false, 22, 2},
        {"Joint current", current, kBaseCcy, 120000, true, true, 12, 15},
        {"Mastercard", credit, kBaseCcy, 0, true, false, 10, 1},
        {"Wallet", cash, kBaseCcy, 8000, false, true, 12, 0},
        {"Business current", current, kBaseCcy, 500000, true, true, 6, 16},
        {"Amex card", credit, kBaseCcy, 0, true, false, 6, 0},
        {"Store card", store, kBaseCcy, 0, true, false, 3, 0},
        {"Petty cash", cash, kBaseCcy, 5000, false, true, 2, 0},
        {"Euro current", foreign, eur, 150000, true, true, 4, 6},
        {"Euro cash", cash, eur, 20000, false, true, 2, 0},
        {"Dollar account", foreign, usd, 200000, true, true, 3, 3},
        {"Franc account", foreign, chf, 0, true, true, 2, 2},
    };
    // spending, pay_weight and receive_weight are pushed together, so index i of each describes
    // the same account; an entry added to spend keeps them aligned.
    for (const Spend& a : spend) {
        c.spending.push_back(b.account(QString::fromLatin1(a.name), 1, a.grp, a.ccy, a.bfd, a.neg, a.pos));
        c.pay_weight.push_back(a.pays);
        c.receive_weight.push_back(a.receives);
    }
    // Not pushed into spending, so these carry no pay or receive weight; they appear in transfer
    // pairs and repeaters.
    b.account(QStringLiteral("Easy saver"), 1, easy, kBaseCcy, 1000000);
    b.account(QStringLiteral("Bonus saver"), 1, easy);
    b.account(QStringLiteral("Fixed saver 2019"), 1, fixed);
    b.account(QStringLiteral("Fixed saver 2022"), 1, fixed);
    b.account(QStringLiteral("Cash ISA"), 1, isas, kBaseCcy, 400000);
    b.account(QStringLiteral("Euro savings"), 1, foreign, eur, 300000);
    // Both loans start negative and pass may_be_positive false, so allowpos is 0, as for the cards
    // in spend.
    b.account(QStringLiteral("Mortgage"), 1, loans, kBaseCcy, -18000000, true, false);
    b.account(QStringLiteral("Car loan"), 1, loans, kBaseCcy, -1200000, true, false);

    // Categories and pots, up to three group levels (Expenses : Leisure : Eating out).
    int expenses = b.group(QStringLiteral("Expenses"), 10, 0);
    int household = b.group(QStringLiteral("Household"), 10, expenses);
    int utilities = b.group(QStringLiteral("Utilities"), 10, expenses);
    int transport = b.group(QStringLiteral("Transport"), 10, expenses);
    int leisure = b.group(QStringLiteral("Leisure"), 10, expenses);
    int eating = b.group(QStringLiteral("Eating out"), 10, leisure);
    int holidays = b.group(QStringLiteral("Holidays"), 10, leisure);
    int personal = b.group(QStringLiteral("Personal"), 10, expenses);
    int business = b.group(QStringLiteral("Business"), 10, expenses);
    int income = b.group(QStringLiteral("Income"), 10, 0);
    int potgrp = b.group(QStringLiteral("Pots"), 10, 0);
    const std::vector<std::pair<int, QStringList>> expense_groups = {
        {household, {"Groceries", "Council tax", "Home repairs", "Furniture", "Home insurance"}},
        {utilities, {"Electricity", "Gas", "Water", "Broadband", "Phone"}},
        {transport, {"Fuel", "Rail fares", "Car insurance", "Car servicing", "Parking"}},
        {eating, {"Restaurants", "Takeaways", "Cafes"}},
        {holidays, {"Flights", "Hotels", "Holiday spending"}},
        {leisure, {"Books", "Music", "Sport", "Streaming"}},
        {personal, {"Clothes", "Health", "Gifts", "Charity", "Haircuts"}},
        {business, {"Office supplies", "Business travel", "Software", "Professional fees"}},
    };
    // Every category is in the base currency with a zero brought-forward balance and
    // may_be_negative true. The order of expense_groups gives the order of c.expenses.
    for (const auto& [grp, names] : expense_groups)
        for (const QString& n : names) c.expenses.push_back(b.account(n, 3, grp, kBaseCcy, 0, true));
    for (const char* n : {"Salary", "Bonus", "Interest received", "Refunds", "Other income", "Dividends"})
        c.incomes.push_back(b.account(QString::fromLatin1(n), 3, income, kBaseCcy, 0, true));
    for (const char* n : {"General", "Emergency fund", "Holiday fund", "Car fund", "House fund", "Christmas"})
        c.pots.push_back(b.account(QString::fromLatin1(n), 6, potgrp, kBaseCcy, 0, true));
    // The first pot, "General", becomes the default pot; it and "Main current" are both marked fav
    // through row.
    c.default_pot = c.pots.front();
    b.row(c.default_pot).fav = 1;
    b.row(c.id(QStringLiteral("Main current"))).fav = 1;

    // Counterparty groups: tops, then trades, then leaves, each level in consecutive ids.
    const QStringList tops = {"Shops", "Services", "Utilities", "Government", "People", "Income sources"};
    // trades[t][s] is indexed up to kCptyTops and kSubsPerTop, so those constants must not exceed
    // the six tops and four trades per top listed here; usual_expense and usual_income need the
    // same shape.
    const std::vector<QStringList> trades = {
        {"Supermarkets", "Clothing", "Home stores", "Bookshops"},
        {"Restaurants", "Cafes", "Garages", "Travel agents"},
        {"Energy", "Water companies", "Telecoms", "Fuel stations"},
        {"Councils", "Tax office", "Transport operators", "Health services"},
        {"Family", "Friends", "Tradespeople", "Charities"},
        {"Employers", "Clients", "Banks", "Investments"},
    };
    // Names the account each trade's counterparties usually charge. "Restaurants" and "Cafes"
    // resolve to the Eating out accounts, not to the trade groups of the same names, because
    // groups are never in names.
    const std::vector<QStringList> usual_expense = {
        {"Groceries", "Clothes", "Furniture", "Books"},
        {"Restaurants", "Cafes", "Car servicing", "Flights"},
        {"Electricity", "Water", "Broadband", "Fuel"},
        {"Council tax", "Professional fees", "Rail fares", "Health"},
        {"Gifts", "Takeaways", "Home repairs", "Charity"},
        {"Office supplies", "Business travel", "Professional fees", "Software"},
    };
    // The income account per trade, looked up the same way; only the last top has four different
    // ones.
    const std::vector<QStringList> usual_income = {
        {"Refunds", "Refunds", "Refunds", "Refunds"},
        {"Refunds", "Refunds", "Refunds", "Refunds"},
        {"Refunds", "Refunds", "Refunds", "Refunds"},
        {"Refunds", "Refunds", "Refunds", "Refunds"},
        {"Other income", "Other income", "Other income", "Other income"},
        {"Salary", "Other income", "Interest received", "Dividends"},
    };
    std::vector<int> top_ids, sub_ids;
    for (const QString& t : tops) top_ids.push_back(b.group(t, 9, 0));
    // The trade at top t and position s lands at index t * kSubsPerTop + s of sub_ids,
    // cpty_sub_names, cpty_sub_expense and cpty_sub_income alike.
    for (int t = 0; t < kCptyTops; ++t)
        for (int s = 0; s < kSubsPerTop; ++s) {
            sub_ids.push_back(b.group(trades[size_t(t)][s], 9, top_ids[size_t(t)]));
            c.cpty_sub_names << trades[size_t(t)][s];
            c.cpty_sub_expense.push_back(c.id(usual_expense[size_t(t)][s]));
            c.cpty_sub_income.push_back(c.id(usual_income[size_t(t)][s]));
        }
    // Leaves follow in sub_ids order, three per trade. So the leaf j (Local 0, National 1, Online
    // 2) of trade i has id cpty_leaf_base + 3 * i + j.
    c.cpty_leaf_base = b.next;
    for (int sub : sub_ids)
        for (const char* leaf : {"Local", "National", "Online"}) b.group(QString::fromLatin1(leaf), 9, sub);
    // No builder call follows, so cpty_base is the first id past every row built here.
    c.cpty_base = b.next;
    c.generated_cpties = kCpties;

    // Providers: the banks hold the accounts and cards; cash is held with no-one.
    int bank_no = 0;
    // Each type2 1 row whose group is not Cash gets accwith from c.cpty(5, 2, k), with k cycling 0
    // to 7 in row order. Wallet, Petty cash and Euro cash keep none.
    for (ChartRow& r : c.rows)
        if (r.type2 == 1 && r.grpid != cash) r.accwith = c.cpty(5, 2, bank_no++ % 8);

    c.channels = {
        {1, c.id(QStringLiteral("Main current")), QStringLiteral("Debit card"), QStringLiteral("P"), QString(), false},
        {2, c.id(QStringLiteral("Joint current")), QStringLiteral("Debit card"), QStringLiteral("P"), QString(), false},
        {3, c.id(QStringLiteral("Business current")), QStringLiteral("Debit card"), QStringLiteral("P"), QString(), false},
        {4, c.id(QStringLiteral("Main current")), QStringLiteral("Online banking"), QStringLiteral("X"), QString(), false},
    };

    // weight and factor default to 1 when a pair leaves them out.
    auto pair = [&](const char* from, const char* to, const char* narrative, int weight = 1, int factor = 1) {
        return TransferPair{c.id(QString::fromLatin1(from)), c.id(QString::fromLatin1(to)), QString::fromLatin1(narrative),
                            weight, factor};
    };
    c.ext_pairs = {
        pair("Main current", "Wallet", "Cash withdrawal", 17, 2),
        pair("Main current", "Visa card", "Card repayment", 16, 3),
        pair("Main current", "Easy saver", "Savings", 6, 2),
        pair("Easy saver", "Main current", "Transfer", 5, 2),
        pair("Joint current", "Mastercard", "Card repayment", 7, 3),
        pair("Main current", "Joint current", "Transfer", 11, 2),
        pair("Business current", "Main current", "Drawings", 8, 3),
        pair("Main current", "Amex card", "Card repayment", 5, 3),
        pair("Euro current", "Euro cash", "Cash withdrawal", 5),
        pair("Euro savings", "Euro current", "Transfer", 3),
        pair("Main current", "Bonus saver", "Savings", 3, 2),
        pair("Joint current", "Store card", "Card repayment", 4, 2),
        pair("Wallet", "Petty cash", "Transfer", 5),
        pair("Euro current", "Euro savings", "Savings", 3),
        pair("Bonus saver", "Main current", "Transfer", 3, 2),
    };
    // Moves among the pots, plus one from the Groceries category to General.
    c.int_pairs = {
        pair("General", "Emergency fund", "Pot transfer"), pair("General", "Holiday fund", "Pot transfer"),
        pair("Holiday fund", "General", "Pot transfer"),   pair("General", "Car fund", "Pot transfer"),
        pair("Car fund", "General", "Pot transfer"),       pair("General", "House fund", "Pot transfer"),
        pair("Groceries", "General", "Pot transfer"),      pair("General", "Christmas", "Pot transfer"),
    };
    return c;
}

// Returns the yyyymmdd date of instance n, where n counts from 1, so n = 1 gives startdate.
int instance_date(const Repeater& r, int n) {
    const int y = r.startdate / 10000, m = r.startdate / 100 % 100, d = r.startdate % 100;
    switch (r.freq) {
    case 'M': {
        // k counts months from January of the start year. E.g. 20160420 every 6 months, n = 3: k =
        // 3 + 12 = 15, so the year is 2016 + 1 and the month is 15 % 12 + 1 = 4, giving 20170420;
        // the day is kept unchanged.
        const int k = m - 1 + (n - 1) * r.rptinc;
        return (y + k / 12) * 10000 + (k % 12 + 1) * 100 + d;
    }
    case 'Y':
        // Adds whole years to the yyyy part: 20160912 yearly, n = 3 gives 20180912.
        return r.startdate + (n - 1) * r.rptinc * 10000;
    default: {
        // Any other freq counts days ('W' counts weeks of seven) through QDate, so month and year
        // ends roll over. E.g. 20160106 every 2 weeks, n = 2 gives 20160120.
        QDate q = QDate(y, m, d).addDays(qint64(n - 1) * r.rptinc * (r.freq == 'W' ? 7 : 1));
        return q.year() * 10000 + q.month() * 100 + q.day();
    }
    }
}

// Sets gento to the number of instances up to and including the first one after last_day. When an
// end date or count stops the repeater first, gento is its last instance and active is cleared.
void settle_repeater(Repeater& r, int last_day) {
    r.gento = 0;
    for (int i = 1;; ++i) {
        const int d = instance_date(r, i);
        // A zero enddate or a non-positive rptct sets no limit of that kind.
        if ((r.enddate != 0 && d > r.enddate) || (r.rptct > 0 && i > r.rptct)) {
            r.active = false;
            break;
        }
        r.gento = i;
        // The break comes after gento is set, so the first instance past last_day is counted. Car
        // loan repayment, 48 months from 20170110, with last_day 20180515: instance 18 is
        // 20180610, so gento is 18 and it stays active. With last_day 20210101, instance 49 trips
        // rptct and gento stays 48.
        if (d > last_day) break;
    }
}

std::vector<Repeater> choose_repeaters(const Chart& c, qint64 txns, int last_day) {
    // ccy comes from acc1's account. accid2 is an id the caller resolves (through c.cpty or acc),
    // and accid4 is set only when a name is given.
    auto rp = [&](const char* narrative, char type, char freq, int inc, int start, qint64 amt, const char* acc1,
                  int acc2, const char* acc4, int chnum = 0) {
        Repeater r;
        r.narrative = QString::fromLatin1(narrative);
        r.type = type;
        r.freq = freq;
        r.rptinc = inc;
        r.startdate = start;
        r.amt = amt;
        r.accid1 = c.id(QString::fromLatin1(acc1));
        r.ccy = c.ccy_of(r.accid1);
        r.accid2 = acc2;
        if (acc4) r.accid4 = c.id(QString::fromLatin1(acc4));
        r.chnum = chnum;
        return r;
    };
    auto acc = [&](const char* name) { return c.id(QString::fromLatin1(name)); };
    const int online = c.channel_of(acc("Main current"), 'X');

    // The catalogue, the repeaters with fewest instances first.
    std::vector<Repeater> all;
    // rmdays, enddate and rptct are set on all.back() right after the push they belong to.
    all.push_back(rp("Car insurance", 'P', 'Y', 1, 20160912, 48000, "Main current", c.cpty(5, 2, 4), "Car insurance", online));
    all.back().rmdays = 31;
    all.push_back(rp("ISA subscription", 'C', 'Y', 1, 20160405, 400000, "Main current", acc("Cash ISA"), nullptr, online));
    all.back().rmdays = 14;
    all.push_back(rp("Water rates", 'P', 'M', 6, 20160420, 21000, "Joint current", c.cpty(2, 1, 0), "Water"));
    all.push_back(rp("Gym membership", 'P', 'M', 1, 20160301, 3500, "Visa card", c.cpty(1, 2, 9), "Sport"));
    all.back().enddate = 20190630;
    all.push_back(rp("Holiday flat", 'P', 'M', 3, 20160215, 60000, "Euro current", c.cpty(4, 0, 3), "Hotels"));
    all.push_back(rp("Dividend", 'R', 'M', 3, 20160328, 45000, "Dollar account", c.cpty(5, 3, 0), "Dividends"));
    all.push_back(rp("Car loan repayment", 'C', 'M', 1, 20170110, 25000, "Main current", acc("Car loan"), nullptr, online));
    all.back().rptct = 48;
    all.push_back(rp("Cleaner", 'P', 'W', 2, 20160106, 6000, "Joint current", c.cpty(4, 2, 1), "Home repairs"));
    all.back().enddate = 20211231;
    all.push_back(rp("Salary", 'R', 'M', 1, 20160125, 285000, "Main current", c.cpty(5, 0, 0), "Salary"));
    all.push_back(rp("Mortgage payment", 'C', 'M', 1, 20160101, 95000, "Main current", acc("Mortgage"), nullptr, online));
    all.push_back(rp("Council tax", 'P', 'M', 1, 20160415, 15500, "Main current", c.cpty(3, 0, 0), "Council tax", online));
    all.push_back(rp("Electricity", 'P', 'M', 1, 20160108, 6500, "Joint current", c.cpty(2, 0, 0), "Electricity"));
    all.push_back(rp("Broadband", 'P', 'M', 1, 20160118, 3200, "Visa card", c.cpty(2, 2, 0), "Broadband"));
    all.push_back(rp("Streaming", 'P', 'M', 1, 20180605, 1599, "Dollar account", c.cpty(2, 2, 5), "Streaming"));
    all.push_back(rp("Charity", 'P', 'M', 1, 20160110, 1000, "Main current", c.cpty(4, 3, 0), "Charity", online));
    all.push_back(rp("Savings", 'C', 'M', 1, 20160128, 50000, "Main current", acc("Easy saver"), nullptr, online));
    // These two draw on Salary, an income category, and on the General pot rather than on an
    // external account.
    all.push_back(rp("Holiday fund", 'C', 'M', 1, 20160126, 20000, "Salary", acc("Holiday fund"), nullptr));
    all.push_back(rp("Christmas fund", 'C', 'M', 1, 20160126, 5000, "General", acc("Christmas"), nullptr));
    all.push_back(rp("Pension", 'R', 'M', 1, 20160320, 80000, "Franc account", c.cpty(5, 3, 1), "Other income"));
    all.push_back(rp("Visa repayment", 'C', 'M', 1, 20160122, 60000, "Main current", acc("Visa card"), nullptr, online));
    all.push_back(rp("Office rent", 'P', 'M', 1, 20160103, 120000, "Business current", c.cpty(0, 2, 3), "Office supplies"));
    all.push_back(rp("Pocket money", 'C', 'W', 1, 20160104, 2000, "Main current", acc("Wallet"), nullptr));

    std::vector<Repeater> taken;
    // Each repeater spends its gento instances from a budget of a twentieth of txns.
    qint64 budget = txns / 20;
    // r is a copy, so the gento and active that settle_repeater sets reach taken, not all.
    for (Repeater r : all) {
        settle_repeater(r, last_day);
        // The first repeater that does not fit ends the choice; later ones are not tried. E.g.
        // with txns 1000 (budget 50) and last_day 20241231: Car insurance takes 10, ISA
        // subscription 10 and Water rates 19, leaving 11, then Gym membership's 40 stops the loop,
        // so three are taken.
        if (r.gento > budget) break;
        budget -= r.gento;
        // Ids run from 1 in the order taken.
        r.id = int(taken.size()) + 1;
        taken.push_back(r);
    }
    return taken;
}

}  // namespace mintor_bench
