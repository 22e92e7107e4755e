// Rebuilding mthly: the month, rolling-year and group rows against totals the test works out
// from the payments and receipts it entered; the rolling years of one month and across a
// December; groups two levels up receiving each account once; an abort before the rolling
// years; and the rows of the plain statement-by-statement build on random ledgers with odd
// postings (no date, dates below 0 and open, several years, no amount).
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <map>
#include <tuple>

#include "analysis_reference.h"
#include "core/db/sql.h"
#include "core/reports/analysis.h"
#include "support/analysis_fixture.h"
#include "support/random_ledger.h"

using namespace mintor;
using analysis_testing::AnalysisTest;

namespace {

using Key = std::tuple<int, int, QChar>;  // accid, mth, mory

std::map<Key, qint64> read_mthly(Core& core) {
    std::map<Key, qint64> out;
    QSqlQuery q = open_query(core, "select accid, mth, mory, mtot from mthly");
    while (q.next()) {
        const Key k{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().at(0)};
        EXPECT_EQ(out.count(k), 0u) << "one row per account, month and kind";
        out[k] = q.value(3).toLongLong();
    }
    return out;
}

class AnalysisBuildTest : public AnalysisTest {
protected:
    // The rows the analysis must hold, worked out from what was entered: each month's total,
    // each month counted in the twelve rolling years ending with it and the eleven months
    // after it, and every group summing its accounts below it at any depth.
    std::map<Key, qint64> expected() {
        std::map<Key, qint64> out;
        const std::map<int, QList<int>> groups_of = {
            {groceries, {meals, household}}, {eating_out, {meals, household}}, {bills, {household}}};
        for (auto it = entered.begin(); it != entered.end(); ++it) {
            const int acc = it.key().first, key = it.key().second;
            QList<int> ids{acc};
            if (groups_of.count(acc)) ids += groups_of.at(acc);
            for (int id : ids) {
                out[{id, key, 'M'}] += it.value();
                for (int i = 0; i < 12; ++i) out[{id, step_month_key(key, i), 'Y'}] += it.value();
            }
        }
        return out;
    }
    void enter_year() {
        pay(groceries, 1200, {2023, 12, 5});
        pay(groceries, 850, {2023, 12, 20});
        pay(groceries, 3000, {2024, 2, 10});
        pay(eating_out, 2000, {2024, 1, 15});
        pay(bills, 4500, {2024, 3, 1});
        receive(bills, 500, {2024, 3, 2});  // a refund
        pay(fees, 100, {2024, 2, 29});      // a category at the top level
        receive(salary, 250000, {2024, 1, 31});
    }
};

TEST_F(AnalysisBuildTest, RowsAreTheTotalsOfWhatWasEntered) {
    enter_year();
    ASSERT_EQ(build_analysis(core()), AnalysisBuild::Done);
    EXPECT_EQ(read_mthly(core()), expected());
    // built again from scratch: the same rows, none twice
    pay(groceries, 700, {2024, 3, 31});
    ASSERT_EQ(build_analysis(core()), AnalysisBuild::Done);
    EXPECT_EQ(read_mthly(core()), expected());
    EXPECT_EQ(sql_int("select count(*) from mthly where ytot <> 0"), 0) << "ytot is not written";
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(" | ").toStdString();
}

TEST_F(AnalysisBuildTest, OneMonthGivesOneMonthRowAndTwelveYearRows) {
    pay(eating_out, 2000, {2024, 1, 15});
    pay(eating_out, 500, {2024, 1, 16});
    ASSERT_EQ(build_analysis(core()), AnalysisBuild::Done);
    const auto rows = read_mthly(core());
    QStringList months, years;
    for (const auto& [k, v] : rows) {
        if (std::get<0>(k) != eating_out) continue;
        (std::get<2>(k) == 'M' ? months : years) << QString::number(std::get<1>(k)) + "=" + QString::number(v);
    }
    EXPECT_EQ(months, QStringList{"202401=-2500"});
    EXPECT_EQ(years, QStringList({"202401=-2500", "202402=-2500", "202403=-2500", "202404=-2500", "202405=-2500",
                                  "202406=-2500", "202407=-2500", "202408=-2500", "202409=-2500", "202410=-2500",
                                  "202411=-2500", "202412=-2500"}));
}

TEST_F(AnalysisBuildTest, DecemberRollsIntoTheNextYear) {
    pay(groceries, 1200, {2023, 12, 5});
    ASSERT_EQ(build_analysis(core()), AnalysisBuild::Done);
    QSqlQuery q = open_query(core(), "select mth from mthly where mory = 'Y' and accid = " + QString::number(groceries) +
                                         " order by mth");
    QList<int> keys;
    while (q.next()) keys << q.value(0).toInt();
    EXPECT_EQ(keys, QList<int>({202312, 202401, 202402, 202403, 202404, 202405, 202406, 202407, 202408, 202409, 202410,
                                202411}));
}

TEST_F(AnalysisBuildTest, GroupsTakeEachAccountOnceAtEveryLevel) {
    pay(groceries, 1200, {2024, 1, 5});
    pay(eating_out, 2000, {2024, 1, 15});
    pay(bills, 4500, {2024, 1, 20});
    pay(fees, 100, {2024, 1, 21});
    ASSERT_EQ(build_analysis(core()), AnalysisBuild::Done);
    const auto rows = read_mthly(core());
    EXPECT_EQ(rows.at({meals, 202401, 'M'}), -3200);
    EXPECT_EQ(rows.at({household, 202401, 'M'}), -7700) << "Meals' accounts once, not Meals' row as well";
    EXPECT_EQ(rows.at({household, 202412, 'Y'}), -7700);
    EXPECT_EQ(rows.count({household, 202501, 'Y'}), 0u);
    // the top-level category is in no group; accounts of other kinds and their groups get no rows
    EXPECT_EQ(sql_int("select count(*) from mthly m join account o on o.id = m.accid where o.type2 not in (3, 6, 10)"), 0);
    EXPECT_EQ(sql_int("select count(distinct accid) from mthly"), 6);
}

TEST_F(AnalysisBuildTest, AnAbortLeavesMonthAndGroupRowsWithoutYears) {
    pay(groceries, 1200, {2024, 1, 5});
    QStringList stages;
    AnalysisBuildWatch watch;
    watch.stage = [&](const QString& text, const QString& hint) {
        if (!text.isEmpty()) stages << text + (hint.isEmpty() ? QString() : " " + hint);
    };
    watch.abort_requested = [] { return true; };
    ASSERT_EQ(build_analysis(core(), watch), AnalysisBuild::Aborted);
    EXPECT_EQ(stages, QStringList({"Aggregating account-postings by Month ...",
                                   "Aggregating account-months by rolling Year ... ( each month is in 12 rolling years )",
                                   "Aggregating account-months by Group ..."}));
    EXPECT_EQ(sql_int("select count(*) from mthly where mory = 'Y'"), 0);
    EXPECT_EQ(sql_int("select count(*) from mthly where mory = 'M'"), 3) << "Groceries, Meals, Household";
    // what was built is committed: another connection sees it
    restart_core();
    open_ledger();
    EXPECT_EQ(sql_int("select count(*) from mthly"), 3);
}

TEST_F(AnalysisBuildTest, MonthKeysStepByTheMonthRule) {
    EXPECT_EQ(next_month_key(202311), 202312);
    EXPECT_EQ(next_month_key(202312), 202401);
    EXPECT_EQ(next_month_key(0), 1);
    EXPECT_EQ(next_month_key(999999), 1000000);
    EXPECT_EQ(step_month_key(202403, -11), 202304);
    EXPECT_EQ(step_month_key(202401, -1), 202312);
    EXPECT_EQ(step_month_key(202312, 13), 202501);
    EXPECT_EQ(month_key_first_day(202402), (qwel::Date{2024, 2, 1}));
}

// The build against the plain statements on random ledgers.
class AnalysisDifferential : public testing_support::LedgerTest, public ::testing::WithParamInterface<unsigned> {
protected:
    int add(const QString& name, int type2, int grpid) {
        const int id = int(sql_int("select coalesce(max(id), 0) + 1 from account"));
        sql(QStringLiteral("insert into account (id, name, type2, isgrp, ccy, grpid, path) values (%1, '%2', %3, %4, "
                           "'GBP', %5, ' ')")
                .arg(id)
                .arg(name)
                .arg(type2)
                .arg(type2 >= 8 && type2 <= 10 ? 1 : 0)
                .arg(grpid));
        return id;
    }
    // A posting of no transaction the posting rules make; date or amount may be null.
    void odd_posting(int objid, const QString& amt, const QString& date) {
        const int id = int(sql_int("select coalesce(max(txnid), 0) + 1 from pstg"));
        sql(QStringLiteral("insert into pstg (txnid, objid, amt, val, pstgdate, txntype, ccy, seq) values (%1, %2, %3, %3, "
                           "%4, 'P', 'GBP', %1)")
                .arg(id)
                .arg(objid)
                .arg(amt, date));
    }
};

TEST_P(AnalysisDifferential, RowsAreThoseOfThePlainStatements) {
    open_ledger();
    host.clear();
    testing_support::RandomLedger gen(core(), host, GetParam());
    gen.setup();
    gen.run(150);
    host.clear();
    // internal accounts three levels down, and a group of external accounts
    const int g1 = add("Spending", 10, 0), g2 = add("Home", 10, g1), g3 = add("Kitchen", 10, g2);
    add("Empty", 10, g1);
    const int e1 = add("Banks", 8, 0);
    sql(QStringLiteral("update account set grpid = case mod(id, 4) when 0 then %1 when 1 then %2 when 2 then %3 else 0 "
                       "end where type2 in (3, 6)")
            .arg(g1)
            .arg(g2)
            .arg(g3));
    sql(QStringLiteral("update account set grpid = %1 where type2 = 1").arg(e1));
    const int cat = int(sql_int("select min(id) from account where type2 = 3 and grpid = " + QString::number(g3)));
    const int pot = int(sql_int("select min(id) from account where type2 = 6"));
    const int ext = int(sql_int("select min(id) from account where type2 = 1"));
    ASSERT_GT(cat, 0);
    // months across several years and Decembers, and dates and amounts the rules never write
    const char* dates[] = {"20191231", "20201215", "20211130", "20221201", "20231231", "0", "-5", "-150", "99999999",
                           "null", "20240229"};
    for (int i = 0; i < int(std::size(dates)); ++i) {
        odd_posting(cat, QString::number(1000 + 37 * i), QLatin1String(dates[i]));
        odd_posting(pot, QString::number(-500 - 11 * i), QLatin1String(dates[i]));
    }
    odd_posting(cat, "null", "20240105");
    odd_posting(cat, "null", "20220105");
    odd_posting(cat, "null", "20220105");
    odd_posting(ext, "4321", "20240105");
    rebuild_group_paths(core());
    commit_work(core());

    ASSERT_EQ(build_analysis(core()), AnalysisBuild::Done);
    const QStringList fast = testing_support::mthly_rows(core());
    testing_support::reference_analysis(core());
    const QStringList plain = testing_support::mthly_rows(core());
    ASSERT_GT(plain.size(), 100);
    EXPECT_GT(sql_int("select count(*) from miny"), 100) << "the plain build wrote its work rows";
    EXPECT_EQ(plain.filter(QRegularExpression("\\|Y\\|")).size() > 0, true);
    for (int i = 0; i < std::max(fast.size(), plain.size()); ++i) {
        const QString a = i < fast.size() ? fast[i] : QStringLiteral("(none)");
        const QString b = i < plain.size() ? plain[i] : QStringLiteral("(none)");
        if (a != b) {
            ADD_FAILURE() << "row " << i << "\n  fast:  " << a.toStdString() << "\n  plain: " << b.toStdString();
            break;
        }
    }
    EXPECT_EQ(fast.size(), plain.size());
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, AnalysisDifferential, ::testing::Values(7u, 2024u));

}  // namespace
