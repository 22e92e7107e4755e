// The brought-forward sums the rebalance keeps: made on first use (and not by a rebalance from
// every posting), marked stale by the trigger for exactly the months a write touches, summed
// again only there, and checked and repaired by the healthcheck.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/balances/kept_sums.h"
#include "core/balances/kept_tables.h"
#include "core/balances/rebalance.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/posting/txn_write.h"
#include "core/upkeep/healthcheck.h"
#include "support/ledger_fixture.h"
#include "support/posting_fixture.h"

using namespace mintor;
using testing_support::LedgerTest;

namespace {

// Fixture: a GBP ledger with a default pot 90 and one external account 1 brought forward at 1000,
// period 2024, generation done to the year end. The tests write postings straight into pstg by SQL
// and then read the kept tables to see what each write left behind.
class KeptSums : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_ledger();
        sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
        sql("insert into account (id, name, type2, isgrp, ccy, grpid, bfdbal, bfdval, path) values "
            "(90, 'Default pot', 6, 0, 'GBP', 0, 0, 0, ' ')");
        sql("insert into account (id, name, type2, isgrp, ccy, grpid, bfdbal, bfdval, path) values "
            "(1, 'Bank', 1, 0, 'GBP', 0, 1000, 0, ' ')");
        core().settings.default_pot_id = 90;
        set_period(core(), {2024, 1, 1}, {2024, 12, 31});
        core().settings.last_gen_to = 20241231;
        host.clear();
    }
    // Adds one GBP posting on account 1, with amt and val equal and seq 1. The date goes into the
    // SQL unquoted, so texts such as "0", "-5" and "99" reach the column as numbers.
    void post(int txnid, qint64 amt, const QString& date, const char* type = "P") {
        sql(QStringLiteral("insert into pstg (txnid, objid, amt, val, pstgdate, txntype, ccy, seq) values "
                           "(%1, 1, %2, %2, %3, '%4', 'GBP', 1)")
                .arg(txnid)
                .arg(amt)
                .arg(date)
                .arg(QLatin1String(type)));
    }
    // The month keys of the stale marks, ordered by month then tx. Duplicates are kept, so two
    // marks for one month from two database transactions show up as two entries.
    QList<int> marks() {
        QList<int> m;
        QSqlQuery q = open_query(core(), "select mon from rbkstale order by mon, tx");
        while (q.next()) m << q.value(0).toInt();
        return m;
    }
    // The carried-forward amount on account 1's 'A' row of movtg after a rebalance. For example,
    // 1000 brought forward with a -100 posting gives 900.
    qint64 cfd() { return sql_int("select pdcfd from movtg where accid = 1 and amtval = 'A'"); }
    // True if any step name in the last rebalance's timings begins with step. A short prefix such
    // as "kept" therefore tells whether the kept sums took part at all.
    bool timed(const QString& step) {
        for (const auto& [name, ms] : last_rebalance_timings())
            if (name.startsWith(step)) return true;
        return false;
    }
};

// The kept tables come only from a rebalance that reads them: a rebalance from every posting
// leaves them absent, and the next default rebalance builds them.
TEST_F(KeptSums, MadeByTheFirstRebalanceThatUsesThem) {
    post(1, -100, "20230105");
    ASSERT_TRUE(rebalance(core(), RebalanceSource::AllPostings));
    EXPECT_FALSE(kept_tables_present(core())) << "a rebalance from every posting leaves them alone";
    EXPECT_FALSE(timed("kept"));
    ASSERT_TRUE(rebalance(core()));
    EXPECT_TRUE(kept_tables_present(core()));
    EXPECT_TRUE(kept_trigger_active(core()));
    EXPECT_TRUE(timed("kept : brought-forward sums"));
    EXPECT_EQ(cfd(), 900);
    EXPECT_EQ(sql_int("select count(*) from rbkmonth"), 1);
    // The 2023-01-05 posting lies before the period. It lands in the yearly total kept after 2023
    // (yr 2024), with -100 and its date as the first date.
    EXPECT_EQ(sql_int("select count(*) from rbkyear where yr = 2024 and pa = -100 and fd = 20230105"), 1);
    EXPECT_TRUE(marks().isEmpty());
    EXPECT_EQ(core().params.dbvn, 37) << "the ledger's version is not changed";
}

TEST_F(KeptSums, TheTriggerMarksEachMonthAWriteTouchesOncePerTransaction) {
    post(1, -100, "20230105");
    ASSERT_TRUE(rebalance(core()));
    // Two postings in March with nothing committed between them fall in one database transaction,
    // so March carries a single mark.
    post(2, -5, "20240315");
    post(3, -6, "20240320");
    EXPECT_EQ(marks(), QList<int>{202403}) << "one mark per month and transaction";
    // These columns are not read by the sums, so this update leaves the marks as they were.
    sql("update pstg set rngbal = 5, reconcode = 1, dprngbal = 1, rprts = current_timestamp where txnid = 1");
    EXPECT_EQ(marks(), QList<int>{202403}) << "what the sums do not read marks nothing";
    // Moving a posting's date marks both its old month (202301) and its new one (201901).
    sql("update pstg set pstgdate = 20190102 where txnid = 1");
    EXPECT_EQ(marks(), (QList<int>{201901, 202301, 202403})) << "a posting moved marks both months";
    commit_work(core());
    post(4, -7, "20240301");
    EXPECT_EQ(marks(), (QList<int>{201901, 202301, 202403, 202403})) << "another transaction marks again";
    sql("delete from pstg where txnid = 4");
    // Dates 0, -5 and 99 all map to month key 0. The null-dated posting below, and a later update
    // to it, add no mark.
    post(5, 1, "0");
    post(6, 2, "-5");
    post(7, 3, "99");
    sql("insert into pstg (txnid, objid, amt, val, pstgdate, txntype, ccy, seq) values (8, 1, 4, 4, null, 'P', 'GBP', 1)");
    EXPECT_EQ(marks(), (QList<int>{0, 201901, 202301, 202403, 202403})) << "dates below 100 share key 0; no date, no mark";
    sql("update pstg set amt = 9 where txnid = 8");
    EXPECT_EQ(marks().size(), 5) << "a posting without a date is in no sum";

    ASSERT_TRUE(rebalance(core()));
    EXPECT_TRUE(marks().isEmpty());
    // 1000 - 100 - 5 - 6 + 1 + 2 + 3 = 895. The deleted txnid 4 and the null-dated txnid 8 count
    // for nothing, and the posting moved to 2019 still counts.
    EXPECT_EQ(cfd(), 1000 - 100 - 5 - 6 + 1 + 2 + 3);
    EXPECT_EQ(sql_int("select count(*) from rbkmonth where mon = 0 and np = 3 and pa = 6"), 1);
}

TEST_F(KeptSums, OnlyTheStaleMonthsAreSummedAgainAndTheYearsFromThem) {
    // One -10 payment on 10 June of each year from 2018 to 2024, with txnid equal to the year.
    for (int y = 2018; y <= 2024; ++y) post(y, -10, QString::number(y * 10000 + 610));
    ASSERT_TRUE(rebalance(core()));
    EXPECT_EQ(sql_int("select count(*) from rbkyear"), 7) << "a total after each year with postings";
    EXPECT_EQ(cfd(), 1000 - 70);

    // Doubling 2021's payment to -20 restates one month. It also restates every yearly total after
    // it (2022 to 2025), because each total carries all the years before it: 2025 becomes -70 - 10
    // = -80, while the total before 2021 stays at 2018 to 2020's -30.
    sql("update pstg set amt = -20 where txnid = 2021");
    KeptUpdate u = bring_kept_sums_up_to_date(core());
    EXPECT_EQ(u.months, 1);
    EXPECT_EQ(u.years, 4) << "2022 to 2025 rewritten";
    EXPECT_EQ(u.marks, 1);
    EXPECT_EQ(sql_int("select pa from rbkyear where yr = 2025"), -80);
    EXPECT_EQ(sql_int("select pa from rbkyear where yr = 2021"), -30) << "the totals below it stand";

    // a mark of everything (as after the trigger was missing) sums every month again
    mark_all_kept_stale(core());
    u = bring_kept_sums_up_to_date(core());
    // A months count of -1 reports that every month was summed again, rather than a count of stale
    // ones.
    EXPECT_EQ(u.months, -1);
    EXPECT_EQ(u.years, 7);
    EXPECT_EQ(sql_int("select pa from rbkyear where yr = 2025"), -80);
}

// The healthcheck on a ledger of payments saved by the program, so that its other scans find
// nothing to repair.
class KeptSumsHealth : public posting_testing::PostingTest {
protected:
    // Runs a full, confirmed scan, or the repair, with every question answered yes. It returns
    // only the log lines that mention "Kept".
    QStringList health(bool repair) {
        host.set_default_answer(true);
        HealthRun r;
        r.full_scan = true;
        r.confirmed = true;
        repair ? repair_db(core(), r) : healthcheck(core(), r);
        return r.log.lines().filter("Kept");
    }
    QList<int> marks() {
        QList<int> m;
        QSqlQuery q = open_query(core(), "select mon from rbkstale order by mon, tx");
        while (q.next()) m << q.value(0).toInt();
        return m;
    }
    // Every movtg row as one '|'-joined string, in a fixed order, so two rebalances' results can
    // be compared as lists.
    QStringList movtg() {
        QStringList rows;
        QSqlQuery q = open_query(core(), "select accid, ccy, amtval, pdbfd, pdcfd, firstpstgdate, lastpstgdate from movtg "
                                         "order by accid, ccy, amtval");
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 7; ++i) r << q.value(i).toString();
            rows << r.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The kept sums' figures, which must be those of every posting.
    void expect_figures_of_every_posting() {
        // Rebalances from the kept sums, then from every posting. The two movtg snapshots must be
        // identical, which proves the kept sums hold what the postings do.
        ASSERT_TRUE(rebalance(core()));
        const QStringList kept = movtg();
        ASSERT_TRUE(rebalance(core(), RebalanceSource::AllPostings));
        EXPECT_EQ(kept, movtg());
    }
};

TEST_F(KeptSumsHealth, FindsKeptSumsThatDifferAndTheRepairHasThemSummedAgain) {
    core().settings.default_pot_id = savings;
    mintor::set_period(core(), {2024, 1, 1}, {2024, 12, 31});
    core().settings.last_gen_to = 20241231;
    // One payment a year from 2021 to 2024 on 10 June, saved through the program so the other
    // scans find nothing to report.
    for (int y = 2021; y <= 2024; ++y) {
        TTxn t = txn('P', bank, shop, food, 1000 + y, {quint16(y), 6, 10});
        ASSERT_TRUE(save_txn(core(), t));
    }
    commit_work(core());
    // Before any rebalance the kept tables do not exist, so the scan reports nothing about them.
    EXPECT_TRUE(health(false).isEmpty()) << "no scan before a rebalance made the tables";
    expect_figures_of_every_posting();
    EXPECT_TRUE(health(false).filter("Housekeeping").isEmpty()) << health(false).join("\n").toStdString();

    // sums changed behind the program's back: a month, a month gone, a yearly total
    sql("update rbkmonth set pa = pa - 1 where mon = 202206");
    sql("delete from rbkmonth where mon = 202306");
    sql("update rbkyear set ld = 20991231 where yr = 2025");
    commit_work(core());
    const QStringList found = health(false).filter("Housekeeping");
    for (const char* f : {"Kept sums differ from the postings of month 2022-06", "Kept sums differ from the postings of month 2023-06",
                          "Kept sums differ from the postings before year 2025"})
        EXPECT_EQ(found.filter(f).size(), 1) << f << "\n" << found.join("\n").toStdString();
    // Months and totals left untouched must not be reported.
    EXPECT_TRUE(found.filter("month 2021-06").isEmpty() && found.filter("year 2022").isEmpty()) << "the sound ones are not";

    health(true);
    // The repair only marks stale what differed: the two damaged months and 202400 for the damaged
    // yearly total. The next rebalance sums those again.
    EXPECT_TRUE(marks().contains(202206) && marks().contains(202306) && marks().contains(202400));
    // A -1 mark, which would mean resum everything, must not appear.
    EXPECT_FALSE(marks().contains(-1)) << "only what differs is summed again";
    expect_figures_of_every_posting();
    EXPECT_TRUE(health(false).filter("Housekeeping").isEmpty());

    // a trigger switched off is found too, and a rebalance switches it on and sums everything again
    sql("alter trigger rbk_pstg_stale inactive");
    commit_work(core());
    sql("update pstg set amt = amt * 2, val = val * 2 where pstgdate = 20220610");
    commit_work(core());
    EXPECT_EQ(health(false).filter("RBK_PSTG_STALE").size(), 1);
    expect_figures_of_every_posting();
    EXPECT_TRUE(kept_trigger_active(core()));
}

}  // namespace
