// The rebalance's figures against the plain statements of reference_figures: on seeded random
// ledgers with groups four levels deep, opening balances and a handful of odd postings (types
// A, D and Z with amounts, a posting dated 0, a category posting in a foreign currency, a
// posting of no account, postings on the period's ends and after it), for a period in the
// middle of the data and one covering all of it, washing on and off, movtg and movte must be
// the same row by row and column by column.
// Then the rebalance from the kept brought-forward sums against one pass over every posting:
// over a ledger of four years, a random sequence of edits (the program's own, back-dated ones,
// plain SQL inserts, updates and deletes with odd dates, types and amounts, a purge of the old
// years, regrouping, the wash switch, the trigger switched off) and rebalances of periods of
// every shape, movtf, movtg and movte must be the same after each step.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <random>

#include "core/balances/kept_tables.h"
#include "core/balances/rebalance.h"
#include "core/balances/straddle.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "reference_figures.h"
#include "support/ledger_fixture.h"
#include "support/random_ledger.h"

using namespace mintor;
using testing_support::LedgerTest;

namespace {

class RebalanceDifferential : public LedgerTest, public ::testing::WithParamInterface<unsigned> {
protected:
    int new_id(const char* table, const char* column = "id") {
        return int(sql_int(QStringLiteral("select coalesce(max(%1), 0) + 1 from %2").arg(QLatin1String(column), QLatin1String(table))));
    }
    int add(const QString& name, int type2, const QString& ccy, int grpid, qint64 bfdbal = 0, qint64 bfdval = 0) {
        const int id = new_id("account");
        const int isgrp = type2 >= 8 && type2 <= 10 ? 1 : 0;
        sql(QStringLiteral("insert into account (id, name, type2, isgrp, ccy, grpid, bfdbal, bfdval, path) values "
                           "(%1, '%2', %3, %4, '%5', %6, %7, %8, ' ')")
                .arg(id)
                .arg(name)
                .arg(type2)
                .arg(isgrp)
                .arg(ccy)
                .arg(grpid)
                .arg(bfdbal)
                .arg(bfdval));
        return id;
    }
    int first_of(int type2, const QString& ccy) {
        return int(sql_int(QStringLiteral("select min(id) from account where type2 = %1 and ccy = '%2' and isgrp = 0")
                               .arg(type2)
                               .arg(ccy)));
    }
    // A transaction of one posting, written straight into the tables.
    void odd_posting(const char* type, int objid, qint64 amt, int date, const QString& ccy = "GBP", qint64 val = 0) {
        const int id = new_id("txn");
        sql(QStringLiteral("insert into txn (id, txndate, date2, actualtxndate, \"type\", cancelled, amt, ccy, val) values "
                           "(%1, %2, %2, %2, '%3', 0, %4, '%5', %6)")
                .arg(id)
                .arg(date)
                .arg(QLatin1String(type))
                .arg(amt)
                .arg(ccy)
                .arg(val == 0 ? amt : val));
        sql(QStringLiteral("insert into pstg (txnid, objid, amt, val, pstgdate, txntype, ccy, seq) values "
                           "(%1, %2, %3, %4, %5, '%6', '%7', %1)")
                .arg(id)
                .arg(objid)
                .arg(amt)
                .arg(val == 0 ? amt : val)
                .arg(date)
                .arg(QLatin1String(type))
                .arg(ccy));
    }
    // The ledger's groups, opening balances and default pot.
    void add_structure() {
        const int pot = add("Default pot", 6, "GBP", 0);
        core().settings.default_pot_id = pot;
        // internal accounts four levels down, external ones three, counterparties two
        const int i1 = add("Internal", 10, "GBP", 0), i2 = add("Household", 10, "GBP", i1),
                  i3 = add("Food", 10, "GBP", i2), i4 = add("Fresh", 10, "GBP", i3);
        const int e1 = add("Banks", 8, "GBP", 0, 5000), e2 = add("High street", 8, "GBP", e1), e3 = add("Current", 8, "GBP", e2);
        const int u1 = add("Dollars", 8, "USD", 0, 900, 700);
        const int c1 = add("Parties", 9, "GBP", 0), c2 = add("Shops", 9, "GBP", c1);
        sql(QStringLiteral("update account set grpid = case mod(id, 4) when 0 then %1 when 1 then %2 when 2 then %3 "
                           "else %4 end where type2 in (3, 6) and id < %5")
                .arg(i1)
                .arg(i2)
                .arg(i3)
                .arg(i4)
                .arg(pot));
        sql(QStringLiteral("update account set grpid = iif(mod(id, 2) = 0, %1, %2) where type2 = 1 and ccy = 'GBP'").arg(e3).arg(e2));
        sql(QStringLiteral("update account set grpid = %1 where type2 = 1 and ccy = 'USD'").arg(u1));
        sql(QStringLiteral("update account set grpid = iif(mod(id, 3) = 0, %1, %2) where type2 = 4").arg(c2).arg(c1));
        // opening balances on every kind, groups and counterparties included (which have none)
        sql("update account set bfdbal = 1000 * id + 7, bfdval = 800 * id + 3 where mod(id, 3) = 0 and bfdbal = 0");
        add("Euro party", 4, "EUR", c2, 4321, 3999);
    }
    // Postings the posting rules do not make, each a case a condition of the figures decides.
    void add_odd_postings(int from, int to) {
        const int ext = first_of(1, "GBP"), usd = first_of(1, "USD"), cat = first_of(3, "GBP"),
                  pot = first_of(6, "GBP"), cpty = first_of(4, "GBP");
        odd_posting("A", ext, 111, from - 1);       // no figure, only a date
        odd_posting("D", cat, 222, from - 10);
        odd_posting("Z", pot, 333, from + 1);
        odd_posting("P", ext, 444, 0);              // dated 0: before From, but no date
        odd_posting("R", cat, 555, from - 2, "USD", 500);  // a category in another currency
        odd_posting("C", 999999, 666, from + 2);    // a posting of no account
        odd_posting("F", usd, 777, to, "USD", 700); // on To
        odd_posting("P", cpty, 888, to + 1);        // after To
        odd_posting("P", usd, 999, from, "USD", 900);  // on From
        odd_posting("C", ext, 1234, from - 1);
        odd_posting("R", cpty, 1111, from - 5, "EUR", 1000);
        odd_posting("F", cat, 50, from + 3);
        odd_posting("Z", usd, 77, from - 3, "USD", 70);
        odd_posting("P", cpty, 222, from + 4, "EUR", 200);  // the EUR party moves in the period too
        odd_posting("R", ext, 4321, -5);            // a date below 0: before From, but no date
    }
    // The period, made free of straddles: a transaction whose posting date lies across one of
    // its ends gets its second date back to its journal date. Its postings keep their dates, so
    // the figures still see postings of one transaction on either side of an end.
    void set_period_unstraddled(qwel::Date from, qwel::Date to) {
        for (int id; (id = find_straddle(core(), from, StraddleSide::Prior)) != 0;)
            sql(QStringLiteral("update txn set date2 = txndate where id = %1").arg(id));
        for (int id; (id = find_straddle(core(), to, StraddleSide::Later)) != 0;)
            sql(QStringLiteral("update txn set date2 = txndate where id = %1").arg(id));
        set_period(core(), from, to);
        core().settings.last_gen_to = qwel::date_to_int(to);
    }
    // movtg and movte, every column, nulls shown as such, in a fixed order.
    QStringList figures() {
        QStringList rows;
        QSqlQuery g = open_query(core(), "select accid, ccy, amtval, bfd, prepdnet, pdpayts, pdrcpts, pdtfrs, firstpstgdate, "
                                         "lastpstgdate, pdbfd, pdcfd from movtg order by accid, ccy, amtval");
        auto cell = [](const QVariant& v) { return v.isNull() ? QStringLiteral("null") : v.toString(); };
        while (g.next()) {
            QStringList r;
            for (int i = 0; i < 12; ++i) r << cell(g.value(i));
            rows << QStringLiteral("movtg ") + r.join(QLatin1Char('|'));
        }
        QSqlQuery e = open_query(core(), "select objid, firstpstgdate, lastpstgdate from movte order by objid");
        while (e.next())
            rows << QStringLiteral("movte %1|%2|%3").arg(cell(e.value(0)), cell(e.value(1)), cell(e.value(2)));
        return rows;
    }
    // movtf too: the fragments, in a fixed order.
    QStringList all_figures() {
        QStringList rows = figures();
        QSqlQuery f = open_query(core(), "select accid, ccy, amtval, bfd, prepdnet, pdpayts, pdrcpts, pdtfrs, firstpstgdate, "
                                         "lastpstgdate from movtf order by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
        while (f.next()) {
            QStringList r;
            for (int i = 0; i < 10; ++i) r << (f.value(i).isNull() ? QStringLiteral("null") : f.value(i).toString());
            rows << QStringLiteral("movtf ") + r.join(QLatin1Char('|'));
        }
        return rows;
    }
    static void expect_same(const QStringList& got, const QStringList& want, const char* what) {
        for (int i = 0; i < std::max(got.size(), want.size()); ++i) {
            const QString a = i < got.size() ? got[i] : QStringLiteral("(none)");
            const QString b = i < want.size() ? want[i] : QStringLiteral("(none)");
            if (a != b) {
                ADD_FAILURE() << what << ", row " << i << "\n  got:  " << a.toStdString() << "\n  want: " << b.toStdString();
                return;
            }
        }
    }
};

TEST_P(RebalanceDifferential, FiguresAreThoseOfThePlainStatements) {
    open_ledger();
    host.clear();
    testing_support::RandomLedger gen(core(), host, GetParam());
    gen.setup();
    gen.run(160);
    host.clear();
    add_structure();
    set_period_unstraddled({2024, 2, 1}, {2024, 3, 20});
    add_odd_postings(core().run.from_int, core().run.to_int);
    core().settings.reset_paths = true;
    commit_work(core());

    struct Period {
        const char* name;
        qwel::Date from, to;
    };
    const Period periods[] = {{"middle", core().run.from, core().run.to}, {"all", {}, {2024, 12, 31}}};
    for (const Period& p : periods) {
        for (bool wash : {true, false}) {
            SCOPED_TRACE(std::string(p.name) + (wash ? ", washing on" : ", washing off"));
            set_period_unstraddled(p.from, p.to);
            core().run.wash_ctgies = wash;
            ASSERT_TRUE(rebalance(core())) << host.messages().join(" | ").toStdString();
            const QStringList fast = figures();
            testing_support::reference_period_figures(core());
            const QStringList plain = figures();
            ASSERT_GT(plain.size(), 60);
            EXPECT_GT(plain.filter("|V|").size(), 5) << "the ledger has values in foreign currencies";
            EXPECT_GT(sql_int("select count(*) from movtg where pdpayts <> 0 and pdrcpts <> 0 and pdtfrs <> 0"), 3)
                << "the period has movements";
            if (core().run.from_int > 0) {
                EXPECT_GT(sql_int("select count(*) from movtg where prepdnet <> 0"), 10);
            }
            for (int i = 0; i < std::max(fast.size(), plain.size()); ++i) {
                const QString a = i < fast.size() ? fast[i] : QStringLiteral("(none)");
                const QString b = i < plain.size() ? plain[i] : QStringLiteral("(none)");
                if (a != b) {
                    ADD_FAILURE() << "row " << i << "\n  fast:  " << a.toStdString() << "\n  plain: " << b.toStdString();
                    break;
                }
            }
            commit_work(core());
        }
    }
}

TEST_P(RebalanceDifferential, KeptSumsGiveTheFiguresOfEveryPostingAfterEachEdit) {
    open_ledger();
    host.clear();
    testing_support::RandomLedger gen(core(), host, GetParam());
    gen.set_days(20200101, 4 * 365);
    gen.setup();
    gen.run(120);
    host.clear();
    add_structure();
    core().settings.reset_paths = true;
    commit_work(core());
    ASSERT_FALSE(kept_tables_present(core())) << "made on first use";

    std::mt19937 rng(GetParam());
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    auto any_date = [&] {
        const int y = 2020 + below(4), m = 1 + below(12), d = 1 + below(28);
        return y * 10000 + m * 100 + d;
    };
    const int ext = first_of(1, "GBP"), usd = first_of(1, "USD"), cat = first_of(3, "GBP"), cpty = first_of(4, "GBP");
    const int objects[] = {ext, usd, cat, cpty, 999999};
    // the period ends: a year, a year from a day past the middle of a month, everything, a few
    // days, a month, across a year end, a day, beyond the data
    struct Span {
        int from, to;
    };
    const Span spans[] = {{20210101, 20211231}, {20220317, 20230316}, {0, 20231231}, {20200105, 20200110},
                          {20230601, 20230630}, {20211220, 20220115}, {20220701, 20220701}, {20230101, 20251231},
                          {20200101, 20221231}, {20210217, 20210216 + 10000}};
    const char* kinds[] = {"program edits", "plain insert", "back-dated update", "plain delete", "regroup", "wash switch"};
    std::vector<int> raw;  // transactions written by plain SQL
    for (int step = 0; step < 16; ++step) {
        const int kind = step < 6 ? step : below(6);
        std::string what = kinds[kind];
        switch (kind) {
        case 0:
            gen.run(4);
            host.clear();
            break;
        case 1: {
            // an odd posting: any type, dated anywhere (0, below 0, not a real date, far ahead,
            // none), sometimes without an amount
            const char* types[] = {"P", "R", "C", "F", "A", "D", "Z", "X"};
            const int dates[] = {any_date(), any_date(), 0, -7, 20211250, 20991231, 150};
            const int date = dates[below(7)];
            const QString ccy = below(3) == 0 ? "USD" : "GBP";
            const char* type = types[below(8)];
            const int id = new_id("txn");
            raw.push_back(id);
            sql(QStringLiteral("insert into txn (id, txndate, date2, actualtxndate, \"type\", cancelled, amt, ccy, val) "
                               "values (%1, 20230101, 20230101, 20230101, '%2', 0, 1, '%3', 1)")
                    .arg(id)
                    .arg(QLatin1String(type[0] == 'X' ? "P" : type))
                    .arg(ccy));
            sql(QStringLiteral("insert into pstg (txnid, objid, amt, val, pstgdate, txntype, ccy, seq) values "
                               "(%1, %2, %3, %4, %5, '%6', '%7', 1)")
                    .arg(id)
                    .arg(objects[below(5)])
                    .arg(below(5) == 0 ? QStringLiteral("null") : QString::number(below(20000) - 10000))
                    .arg(below(9000) - 4000)
                    .arg(below(8) == 0 ? QStringLiteral("null") : QString::number(date))
                    .arg(QLatin1String(type))
                    .arg(ccy));
            what += " dated " + std::to_string(date);
            break;
        }
        case 2: {
            // a posting moved years back, with another amount, type or account
            const int txn = int(sql_int(QStringLiteral("select first 1 skip %1 txnid from pstg order by txnid")
                                            .arg(below(int(sql_int("select count(*) from pstg"))))));
            const int date = any_date() - 10000 * below(2);
            sql(QStringLiteral("update pstg set pstgdate = %1, amt = amt + %2, txntype = iif(txntype = 'P', 'R', txntype), "
                               "objid = iif(objid = %3, %4, objid) where txnid = %5")
                    .arg(date)
                    .arg(below(500))
                    .arg(ext)
                    .arg(cpty)
                    .arg(txn));
            what += " of txn " + std::to_string(txn) + " to " + std::to_string(date);
            break;
        }
        case 3:
            // a transaction written by plain SQL deleted the same way
            if (!raw.empty()) {
                const int id = raw[size_t(below(int(raw.size())))];
                sql(QStringLiteral("delete from pstg where txnid = %1").arg(id));
                sql(QStringLiteral("delete from txn where id = %1").arg(id));
                raw.erase(std::find(raw.begin(), raw.end(), id));
                what += " of txn " + std::to_string(id);
            }
            break;
        case 4:
            sql(QStringLiteral("update account set grpid = 0 where id = (select first 1 skip %1 id from account "
                               "where isgrp = 0 and grpid > 0 order by id)")
                    .arg(below(10)));
            core().settings.reset_paths = true;
            break;
        default:
            core().run.wash_ctgies = !core().run.wash_ctgies;
            break;
        }
        if (step == 15) {
            // last (the program's edits expect their postings): the archive's purge, every
            // posting up to a cut-off goes
            sql("delete from pstg where pstgdate <= 20200630");
            what += ", then the postings to 2020-06-30 purged";
        }
        if (step == 12) {
            // a trigger switched off by hand lets a write go unmarked: the rebalance must notice
            sql("alter trigger rbk_pstg_stale inactive");
            commit_work(core());
            sql("update pstg set amt = amt + 1 where txnid = (select min(txnid) from pstg where pstgdate > 20210000)");
            what += ", written with the trigger switched off";
        }
        commit_work(core());
        const Span& p = spans[step % 10];
        set_period_unstraddled(qwel::int_to_date(p.from), qwel::int_to_date(p.to));
        commit_work(core());
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what + "; period " + std::to_string(p.from) + " to " +
                     std::to_string(p.to) + (core().run.wash_ctgies ? ", washing" : ""));

        ASSERT_TRUE(rebalance(core())) << host.messages().join(" | ").toStdString();
        EXPECT_TRUE(kept_trigger_active(core()));
        EXPECT_EQ(sql_int("select count(*) from rbkstale"), 0) << "every mark read and removed";
        const QStringList kept = all_figures();
        ASSERT_TRUE(rebalance(core(), RebalanceSource::AllPostings)) << host.messages().join(" | ").toStdString();
        const QStringList full = all_figures();
        ASSERT_GT(full.size(), 20);
        expect_same(kept, full, "kept sums against every posting");
        if (step % 4 == 0) {
            testing_support::reference_period_figures(core());
            expect_same(figures(), QStringList(full.filter(QRegularExpression("^movt[ge] "))), "against the plain statements");
        }
        commit_work(core());
        if (HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RebalanceDifferential, ::testing::Values(11u, 2026u, 90210u));

}  // namespace
