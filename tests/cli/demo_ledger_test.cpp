// mintor-cli create-demo: the demo ledger of a fixed day keeps the posting rules, holds every
// kind of object a newcomer should meet, covers three years to that day with balances that
// make sense, has a reconciled statement balance, is rebalanced for the rolling year without
// a straddle, comes out the same for the same day; and nothing is ever overwritten.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>

#include "core/balances/straddle.h"
#include "core/db/connection.h"
#include "core/db/sql.h"
#include "qwellib/inifile.h"
#include "support/ledger_fixture.h"
#include "support/ledger_invariants.h"

using testing_support::LedgerTest;

namespace {

struct CliRun {
    int code;
    QString out, err;
};

CliRun cli(const QStringList& args) {
    QProcess p;
    p.setProgram(QStringLiteral(MINTOR_TEST_BIN_DIR) + "/mintor-cli");
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForFinished(300000)) p.kill();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

constexpr int kToday = 20250630;
constexpr int kFirst = 20220701;     // three years to kToday
constexpr int kYearFrom = 20240701;  // the rolling year to kToday

class DemoLedgerTest : public LedgerTest {
protected:
    // Makes the demo of kToday at folder/name/demo.fdb and opens it in core().
    void make_and_open(const QString& name = QStringLiteral("demo")) {
        demo_path = folder + name + QStringLiteral("/demo.fdb");
        made = cli({QStringLiteral("create-demo"), demo_path, QStringLiteral("--today"), QStringLiteral("2025-06-30")});
        ASSERT_EQ(made.code, 0) << made.err.toStdString();
        ledger_path = demo_path;
        restart_core();
        open_ledger();
    }
    int id_of(const char* name) {
        return int(sql_int(QStringLiteral("select id from account where name = '%1'").arg(QString::fromUtf8(name))));
    }
    // The account's balance at the end of each day it has postings up to kToday, its opening
    // balance first.
    QMap<int, qint64> daily_balances(int accid) {
        QMap<int, qint64> out;
        qint64 bal = sql_int(QStringLiteral("select bfdbal from account where id = %1").arg(accid));
        out.insert(0, bal);
        QSqlQuery q = mintor::open_query(core(), QStringLiteral("select pstgdate, sum(amt) from pstg where objid = %1 "
                                                                "and pstgdate <= %2 group by pstgdate order by 1")
                                                     .arg(accid)
                                                     .arg(kToday));
        while (q.next()) {
            bal += q.value(1).toLongLong();
            out.insert(q.value(0).toInt(), bal);
        }
        return out;
    }
    qint64 lowest(const QMap<int, qint64>& balances) {
        qint64 low = balances.first();
        for (qint64 b : balances) low = std::min(low, b);
        return low;
    }
    QString demo_path;
    CliRun made;
};

TEST_F(DemoLedgerTest, KeepsThePostingRulesAndHoldsEveryKindOfObject) {
    ASSERT_NO_FATAL_FAILURE(make_and_open());
    EXPECT_TRUE(made.out.contains(QStringLiteral("created the demo ledger ") + demo_path)) << made.out.toStdString();
    EXPECT_TRUE(made.out.contains("from 2022-07-01 to 2025-06-30")) << made.out.toStdString();
    EXPECT_TRUE(made.out.contains("rebalanced for 2024-07-01 to 2025-06-30")) << made.out.toStdString();
    EXPECT_TRUE(testing_support::ledger_invariants_hold(core()));
    EXPECT_EQ(core().params.name, QStringLiteral("Demo household"));

    // Currencies: the pound the base, one foreign currency with a rate for every day.
    EXPECT_EQ(core().run.base_ccy, QStringLiteral("GBP"));
    EXPECT_EQ(sql_int("select count(*) from ccy where base = 0"), 1);
    const qint64 days = QDate(2022, 6, 30).daysTo(QDate(2025, 6, 30)) + 1;
    EXPECT_EQ(sql_int("select count(*) from rate where rdate between 20220630 and 20250630"), days);

    // External accounts of each kind, one foreign, in groups; counterparties, categories and
    // pots in groups, some groups within groups.
    for (const char* name : {"Current account", "Joint account", "Easy saver", "Cash ISA", "Visa card", "Amex card",
                             "Wallet", "Euro cash"})
        EXPECT_EQ(sql_int(QStringLiteral("select count(*) from account a join account g on g.id = a.grpid and g.type2 = "
                                         "8 where a.type2 = 1 and a.name = '%1'")
                              .arg(QLatin1String(name))),
                  1)
            << name;
    EXPECT_EQ(sql_int("select count(*) from account where type2 = 1 and ccy <> 'GBP'"), 1);
    EXPECT_GE(sql_int("select count(*) from account where type2 = 4 and grpid <> 0"), 40);
    EXPECT_GE(sql_int("select count(*) from account where type2 = 3 and grpid <> 0"), 25);
    EXPECT_EQ(sql_int("select count(*) from account where type2 = 6 and grpid <> 0"), 4);
    EXPECT_EQ(sql_int("select count(*) from account where isgrp = 0 and type2 <> 11 and grpid = 0"), 0);
    for (int type : {8, 9, 10})
        EXPECT_GT(sql_int(QStringLiteral("select count(*) from account a join account g on g.id = a.grpid where a.type2 = "
                                         "%1 and g.type2 = %1")
                              .arg(type)),
                  0)
            << "a group within a group of type " << type;
    EXPECT_GE(sql_int("select max(c) from (select count(*) as c from accingrp group by accid)"), 2);
    // the names a person knows
    for (const char* name : {"Tesco", "Salary", "Groceries", "Holiday fund", "British Gas"}) EXPECT_GT(id_of(name), 0) << name;

    // Channels on the current account: payment, receipt and both, one closed; used.
    const int current = id_of("Current account");
    EXPECT_EQ(sql_int(QStringLiteral("select count(distinct chtype) from channel where accid = %1").arg(current)), 3);
    EXPECT_EQ(sql_int("select count(*) from channel where chsts = 1"), 1);
    EXPECT_GT(sql_int(QStringLiteral("select count(*) from txn t join channel c on c.chnum = t.chnum where c.accid = %1 "
                                     "and t.accid1 = %1")
                          .arg(current)),
              500);
    EXPECT_EQ(sql_int("select count(*) from txn t join channel c on c.chnum = t.chnum where c.accid <> t.accid1"), 0);

    // Repeaters with their instances and reminders; one finished.
    EXPECT_GE(sql_int("select count(*) from rptr"), 15);
    EXPECT_EQ(sql_int("select count(*) from rptr r where r.gento <> (select count(*) from txn t where t.masterid = r.id)"),
              0);
    EXPECT_EQ(sql_int("select count(*) from rptr where rptactive = 0"), 1);
    // the reminders of the instances to come; those of the days gone by dealt with
    EXPECT_GT(sql_int("select count(*) from remdr"), 0);
    EXPECT_EQ(sql_int("select count(*) from remdr where tgdate <= 20250630"), 0);
    // Each kind of transaction, transfers between pots, travel money bought as a batch of two.
    for (const char* type : {"P", "R", "C", "Z"})
        EXPECT_GT(sql_int(QStringLiteral("select count(*) from txn where \"type\" = '%1'").arg(QLatin1String(type))), 0)
            << type;
    EXPECT_GT(sql_int("select count(*) from txn t join account a on a.id = t.accid1 join account b on b.id = t.accid2 "
                      "where t.\"type\" = 'C' and a.type2 = 6 and b.type2 = 6"),
              0);
    EXPECT_EQ(sql_int("select count(*) from txn where batchnum <> 0"),
              2 * sql_int("select count(*) from txn where batchnum = id"));
    EXPECT_EQ(sql_int("select count(*) from txn where batchnum <> 0"), 6);
    // foreign spending valued at the day's rate
    EXPECT_GT(sql_int("select count(*) from txn where ccy = 'EUR' and \"type\" = 'P'"), 20);
    EXPECT_EQ(sql_int("select count(*) from txn t left join rate r on r.ccycode = t.ccy and r.rdate = t.txndate where "
                      "t.ccy = 'EUR' and t.\"type\" in ('P', 'R') and (r.rate is null or t.rate <> r.rate or t.val = 0)"),
              0);
}

TEST_F(DemoLedgerTest, ThreeYearsOfBalancesThatMakeSense) {
    ASSERT_NO_FATAL_FAILURE(make_and_open());
    // Three years to the day: something every month, nothing after the day but the next
    // instance of each repeater.
    EXPECT_EQ(sql_int("select min(txndate) from txn"), kFirst);
    EXPECT_EQ(sql_int("select max(txndate) from txn where masterid = 0"), kToday);
    EXPECT_EQ(sql_int("select count(distinct txndate / 100) from txn where txndate <= 20250630"), 36);
    EXPECT_EQ(sql_int("select count(*) from txn t where t.txndate > 20250630 and (t.masterid = 0 or exists (select 1 "
                      "from txn u where u.masterid = t.masterid and u.txndate > 20250630 and u.id < t.id))"),
              0);
    EXPECT_GT(sql_int("select count(*) from txn where masterid = 0"), 1500);

    // The current accounts never go overdrawn, cash never below nothing.
    for (const char* name : {"Current account", "Joint account", "Wallet", "Euro cash", "Easy saver", "Cash ISA"})
        EXPECT_GE(lowest(daily_balances(id_of(name))), 0) << name;
    // The cards are repaid each month: what they owed at each month's end is paid within it.
    for (const char* name : {"Visa card", "Amex card"}) {
        const int card = id_of(name);
        const QMap<int, qint64> b = daily_balances(card);
        EXPECT_GE(lowest(b), -300000) << name;
        EXPECT_EQ(sql_int(QStringLiteral("select count(distinct txndate / 100) from txn where \"type\" = 'C' and accid2 = "
                                         "%1 and txndate <= 20250630")
                              .arg(card)),
                  36)
            << name;
        EXPECT_LE(b.last(), 0) << name;
        EXPECT_GT(b.last(), -150000) << name;
    }
    // Savings grow.
    for (const char* name : {"Easy saver", "Cash ISA"}) {
        const QMap<int, qint64> b = daily_balances(id_of(name));
        EXPECT_GT(b.last(), b.first() + 300000) << name;
    }
    // The salary comes every month, the rent goes every month.
    EXPECT_EQ(sql_int("select count(*) from txn where narrative = 'Salary' and txndate <= 20250630"), 36);
    EXPECT_EQ(sql_int("select count(*) from txn where narrative = 'Rent' and txndate <= 20250630"), 36);
}

TEST_F(DemoLedgerTest, ReconciledStatementAndRebalancedYearWithoutStraddle) {
    ASSERT_NO_FATAL_FAILURE(make_and_open());
    // The current account's statement of 31 May reconciled: a Z transaction whose one posting
    // holds that day's closing balance, sorting after the day's others; the account's date.
    const int current = id_of("Current account");
    QSqlQuery z = mintor::open_query(core(), QStringLiteral("select t.id, t.txndate, t.amt, p.amt, p.val, p.recamt, "
                                                            "p.seq, p.pstgdate from txn t join pstg p on p.txnid = t.id "
                                                            "where t.\"type\" = 'Z' and t.accid1 = %1")
                                                 .arg(current));
    ASSERT_TRUE(z.next());
    EXPECT_EQ(z.value(1).toInt(), 20250531);
    const QMap<int, qint64> b = daily_balances(current);
    const qint64 closing = (--b.upperBound(20250531)).value();
    EXPECT_EQ(z.value(2).toLongLong(), closing);
    EXPECT_EQ(z.value(3).toLongLong(), 0);
    EXPECT_EQ(z.value(4).toLongLong(), 0);
    EXPECT_EQ(z.value(5).toLongLong(), closing);
    EXPECT_EQ(z.value(6).toLongLong(), 99999999);
    EXPECT_EQ(z.value(7).toInt(), 20250531);
    EXPECT_FALSE(z.next());
    EXPECT_EQ(sql_int(QStringLiteral("select count(*) from pstg where txnid in (select id from txn where \"type\" = 'Z')")),
              sql_int(QStringLiteral("select count(*) from txn where \"type\" = 'Z'")));
    EXPECT_EQ(mintor::query_value(core(), QStringLiteral("select reconciled from account where id = %1").arg(current))
                  .toString()
                  .trimmed(),
              QStringLiteral("2025-05-31"));
    // its postings to the statement ticked, none after it
    EXPECT_GT(sql_int(QStringLiteral("select count(*) from pstg where objid = %1 and reconcode = 1").arg(current)), 800);
    EXPECT_EQ(sql_int(QStringLiteral("select count(*) from pstg where reconcode = 1 and (objid <> %1 or pstgdate > "
                                     "20250531)")
                          .arg(current)),
              0);

    // Rebalanced for the rolling year to the day, and nothing straddles its ends.
    EXPECT_EQ(core().run.from_int, kYearFrom);
    EXPECT_EQ(core().run.to_int, kToday);
    EXPECT_FALSE(core().run.rebal_needed);
    EXPECT_FALSE(core().settings.reset_paths);
    EXPECT_EQ(mintor::find_straddle(core(), qwel::int_to_date(kYearFrom), mintor::StraddleSide::Prior), 0);
    EXPECT_EQ(mintor::find_straddle(core(), qwel::int_to_date(kToday), mintor::StraddleSide::Later), 0);
    EXPECT_GT(sql_int("select count(*) from txn where date2 <> 0 and date2 <> txndate"), 100);
    // the figures are the year's: the current account's carried-forward balance is the day's
    EXPECT_EQ(sql_int(QStringLiteral("select pdcfd from movtg where accid = %1 and amtval = 'A'").arg(current)),
              b.last());
    EXPECT_EQ(sql_int(QStringLiteral("select pdbfd from movtg where accid = %1 and amtval = 'A'").arg(current)),
              (--b.upperBound(20240630)).value());
    // the group paths are built
    EXPECT_EQ(mintor::query_value(core(), QStringLiteral("select path from account where id = %1").arg(current))
                  .toString()
                  .trimmed(),
              QStringLiteral("Bank : Current accounts :"));
    // and the defaults point at the demo's accounts
    EXPECT_EQ(core().settings.default_pot_id, id_of("General"));
    EXPECT_EQ(core().settings.default_cash_id, id_of("Wallet"));
}

TEST_F(DemoLedgerTest, SameDaySameLedgerAndNothingOverwritten) {
    ASSERT_NO_FATAL_FAILURE(make_and_open());
    const QString sums = QStringLiteral(
        "select (select count(*) || ':' || sum(mod(id * 7 + amt * 13 + val * 3 + accid1 * 17 + accid2 * 19 + accid4 * 23 "
        "+ txndate + date2 * 29 + cancelled * 31 + chnum * 37 + batchnum * 41, 1000000007)) from txn) || '/' || (select "
        "count(*) || ':' || sum(mod(txnid * 7 + objid * 11 + amt * 13 + val * 17 + pstgdate + contra * 19 + recamt * 23, "
        "1000000007)) from pstg) from rdb$database");
    const QString first = mintor::query_value(core(), sums).toString();
    core().db_ini_path.clear();
    mintor::close_database(core());

    // A second demo of the same day, in a folder of its own, is the same.
    ASSERT_NO_FATAL_FAILURE(make_and_open(QStringLiteral("again")));
    EXPECT_EQ(mintor::query_value(core(), sums).toString(), first);
    core().db_ini_path.clear();
    mintor::close_database(core());

    // create-demo on an existing ledger refuses and leaves it as it was.
    const QFileInfo before(demo_path);
    const QByteArray ini_before = [&] {
        QFile f(QFileInfo(demo_path).absolutePath() + QStringLiteral("/mintordb.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    CliRun again = cli({QStringLiteral("create-demo"), demo_path});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already exists"))) << again.err.toStdString();
    EXPECT_EQ(QFileInfo(demo_path).lastModified(), before.lastModified());
    QFile ini(QFileInfo(demo_path).absolutePath() + QStringLiteral("/mintordb.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), ini_before);
    restart_core();
    open_ledger();
    EXPECT_EQ(mintor::query_value(core(), sums).toString(), first);

    // Nor beside another ledger, whose settings file it would share.
    const QString beside = folder + QStringLiteral("data/demo.fdb");
    CliRun shared = cli({QStringLiteral("create-demo"), beside});
    EXPECT_EQ(shared.code, 1);
    EXPECT_TRUE(shared.err.contains(QStringLiteral("folder of its own"))) << shared.err.toStdString();
    EXPECT_FALSE(QFile::exists(beside));

    // A day that is not one, or one still to come, is refused before anything is made.
    const QString fresh = folder + QStringLiteral("fresh/demo.fdb");
    for (const QString& day : {QStringLiteral("2025-02-30"), QStringLiteral("tomorrow"),
                               QDate::currentDate().addDays(2).toString(Qt::ISODate)}) {
        CliRun bad = cli({QStringLiteral("create-demo"), fresh, QStringLiteral("--today"), day});
        EXPECT_EQ(bad.code, 2) << day.toStdString();
        EXPECT_TRUE(bad.err.contains(QStringLiteral("--today"))) << bad.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(fresh));
}

}  // namespace
