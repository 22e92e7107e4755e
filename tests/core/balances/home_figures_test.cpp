// The home view's figures against the ledger read straight by SQL: each external account's
// balance today (before, on and after the period end), its base value at the latest rate,
// the groups and the net worth; and what falls due in the next 14 days (generated and
// scheduled repeater instances, reminders).
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/balances/home_figures.h"
#include "core/balances/rebalance.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/store/base_value.h"
#include "support/ledger_fixture.h"

using namespace mintor;
using qwel::Date;
using testing_support::LedgerTest;

namespace {

class HomeFiguresTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_ledger();
        sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
        sql("insert into ccy (id, \"NAME\", base) values ('EUR', 'Euro', 0)");
        core().run.base_ccy = "GBP";
        acc(90, "Default pot", 6, "GBP");
        core().settings.default_pot_id = 90;
        core().settings.last_gen_to = 20241231;
        host.clear();
    }
    void acc(int id, const QString& name, int type2, const QString& ccy, int grpid = 0, qint64 bfdbal = 0,
             int closedate = 99999999) {
        const int isgrp = (type2 >= 8 && type2 <= 10) ? 1 : 0;
        sql(QStringLiteral("insert into account (id, name, type2, isgrp, ccy, grpid, bfdbal, bfdval, path, closedate) "
                           "values (%1, '%2', %3, %4, '%5', %6, %7, %7, ' ', %8)")
                .arg(id)
                .arg(name)
                .arg(type2)
                .arg(isgrp)
                .arg(ccy)
                .arg(grpid)
                .arg(bfdbal)
                .arg(closedate));
    }
    void post(int txnid, int objid, qint64 amt, int date, const char* type, const QString& ccy = "GBP") {
        sql(QStringLiteral("insert into pstg (txnid, objid, amt, val, pstgdate, txntype, ccy, seq) values "
                           "(%1, %2, %3, %3, %4, '%5', '%6', %1)")
                .arg(txnid)
                .arg(objid)
                .arg(amt)
                .arg(date)
                .arg(QString::fromLatin1(type))
                .arg(ccy));
    }
    // The balance of an external account on the day, straight from its postings.
    qint64 sql_balance(int id, int day) {
        return sql_int(QStringLiteral("select a.bfdbal + coalesce((select sum(p.amt) from pstg p where p.objid = a.id "
                                      "and p.ccy = a.ccy and p.pstgdate <= %2 and p.txntype in ('P','R','C','F')), 0) "
                                      "from account a where a.id = %1")
                           .arg(id)
                           .arg(day));
    }
    static const HomeAccount* find(const HomeFigures& f, int id) {
        for (const HomeGroup& g : f.groups)
            for (const HomeAccount& a : g.accounts)
                if (a.id == id) return &a;
        return nullptr;
    }
};

TEST_F(HomeFiguresTest, BalancesTodayAgreeWithThePostingsWhereverTodayFallsAgainstThePeriodEnd) {
    acc(20, "Bank", 8, "GBP");
    acc(21, "Current accounts", 8, "GBP", 20);
    acc(22, "Travel money", 8, "EUR");
    acc(1, "Current", 1, "GBP", 21, 50000);
    acc(2, "Card", 1, "GBP", 0);
    acc(3, "Euro wallet", 1, "EUR", 22, 1000);
    acc(4, "Old savings", 1, "GBP", 21, 0, 20230101);  // closed and empty: not shown
    acc(5, "Shop", 4, "GBP");
    sql("insert into rate (ccycode, rdate, rate) values ('EUR', 20240101, 1.25)");
    sql("insert into rate (ccycode, rdate, rate) values ('EUR', 20240610, 1.10)");
    sql("insert into rate (ccycode, rdate, rate) values ('EUR', 20240701, 1.50)");  // after the day read
    int t = 0;
    for (int day : {20231215, 20240110, 20240301, 20240531, 20240610, 20240611, 20240620, 20240630, 20240705}) {
        post(++t, 1, -1234 - t, day, "P");
        post(++t, 2, -500 - t, day, "P");
        post(++t, 1, 700 + t, day, "C");
        post(++t, 3, 300 + t, day, "R", "EUR");
        post(++t, 1, 999999, day, "Z");  // a reconciled balance moves nothing
    }
    post(++t, 2, -4000, 20240612, "F");

    for (const auto& [from, to] : std::vector<std::pair<Date, Date>>{
             {{2024, 1, 1}, {2024, 6, 30}}, {{2024, 1, 1}, {2024, 6, 10}}, {{2024, 1, 1}, {2024, 6, 1}}}) {
        SCOPED_TRACE(qwel::format_date(to).toStdString());
        set_period(core(), from, to);
        ASSERT_TRUE(rebalance(core()));
        const Date today{2024, 6, 10};
        const HomeFigures f = read_home_figures(core(), today);
        EXPECT_FALSE(f.stale);
        qint64 worth = 0;
        for (int id : {1, 2, 3}) {
            const HomeAccount* a = find(f, id);
            ASSERT_NE(a, nullptr) << id;
            EXPECT_EQ(a->balance, sql_balance(id, 20240610)) << id;
            ASSERT_TRUE(a->base.has_value());
            worth += *a->base;
        }
        EXPECT_EQ(find(f, 4), nullptr) << "a closed account with nothing in it";
        EXPECT_EQ(find(f, 5), nullptr) << "counterparties are not holdings";
        // the euros at the rate of the day (the later rate not yet)
        EXPECT_EQ(*find(f, 3)->base, *exact_base_value(sql_balance(3, 20240610), 1.10));
        EXPECT_EQ(*find(f, 1)->base, find(f, 1)->balance);
        EXPECT_EQ(f.net_worth, worth);
        EXPECT_EQ(f.net_worth, sql_balance(1, 20240610) + sql_balance(2, 20240610) +
                                   *exact_base_value(sql_balance(3, 20240610), 1.10));
        // the groups by path, accounts in no group last
        ASSERT_EQ(f.groups.size(), 3u);
        EXPECT_EQ(f.groups[0].caption, "Bank > Current accounts");
        EXPECT_EQ(f.groups[0].base_total, find(f, 1)->balance);
        EXPECT_EQ(f.groups[1].caption, "Travel money");
        EXPECT_EQ(f.groups[2].caption, "Not in a group");
        EXPECT_EQ(f.groups[2].accounts.at(0).name, "Card");
        EXPECT_TRUE(f.missing_rates.isEmpty());
    }

    // a posting written since the last rebalance: the figures say they are stale
    set_rebalance_needed(core(), true);
    EXPECT_TRUE(read_home_figures(core(), {2024, 6, 10}).stale);

    // a currency without a rate on or before the day: no base value, said once
    sql("delete from rate");
    set_rebalance_needed(core(), false);
    const HomeFigures f = read_home_figures(core(), {2024, 6, 10});
    EXPECT_FALSE(find(f, 3)->base.has_value());
    EXPECT_EQ(f.missing_rates, QStringList{"EUR"});
    EXPECT_EQ(f.net_worth, sql_balance(1, 20240610) + sql_balance(2, 20240610));
}

TEST_F(HomeFiguresTest, DueItemsAreTheInstancesAndRemindersOfTheNextFourteenDays) {
    acc(1, "Current", 1, "GBP");
    acc(5, "Landlord", 4, "GBP");
    acc(6, "Rent", 3, "GBP");
    acc(7, "Gym", 4, "GBP");
    // rent on the 12th of each month, generated up to June (instance 6)
    sql("insert into rptr (id, startdate, enddate, freq, rptinc, rptct, gento, rptactive, amt, ccy, \"type\", narrative, "
        "accid1, accid2, accid4, rmdays) values (1, 20240112, 0, 'M', 1, 0, 6, 1, 90000, 'GBP', 'P', 'Rent', 1, 5, 6, 3)");
    sql("insert into txn (id, txndate, actualtxndate, masterid, instance, amt, ccy, \"type\", narrative, accid1, accid2, "
        "accid4, cancelled) values (100, 20240612, 20240612, 1, 6, 90000, 'GBP', 'P', 'Rent', 1, 5, 6, 0)");
    sql("insert into remdr (id, txnid, text, rmdate, tgdate) values (1, 100, '', 20240609, 20240612)");
    // the gym weekly from 2024-05-01, generated to instance 6 (2024-06-05): 12, 19 June still to come
    sql("insert into rptr (id, startdate, enddate, freq, rptinc, rptct, gento, rptactive, amt, ccy, \"type\", narrative, "
        "accid1, accid2, accid4, rmdays) values (2, 20240501, 20240620, 'W', 1, 0, 6, 1, 1500, 'GBP', 'P', 'Gym', 1, 7, 6, 0)");
    // an inactive repeater falls due on nothing
    sql("insert into rptr (id, startdate, enddate, freq, rptinc, rptct, gento, rptactive, amt, ccy, \"type\", narrative, "
        "accid1, accid2, accid4, rmdays) values (3, 20240101, 0, 'D', 1, 0, 0, 0, 100, 'GBP', 'P', 'Old', 1, 7, 6, 0)");
    // a cancelled instance is not due
    sql("insert into txn (id, txndate, actualtxndate, masterid, instance, amt, ccy, \"type\", narrative, accid1, accid2, "
        "accid4, cancelled) values (101, 20240613, 20240613, 3, 1, 100, 'GBP', 'P', 'Old', 1, 7, 6, 1)");
    // a free reminder in the span and one after it
    sql("insert into remdr (id, txnid, text, rmdate, tgdate) values (2, 0, 'Renew the car tax', 20240601, 20240624)");
    sql("insert into remdr (id, txnid, text, rmdate, tgdate) values (3, 0, 'Later', 20240601, 20240625)");

    const HomeFigures f = read_home_figures(core(), {2024, 6, 11});
    EXPECT_EQ(f.due_until, (Date{2024, 6, 25}));
    QStringList seen;
    for (const DueItem& d : f.due)
        seen << qwel::format_date(d.date) + " " + QString::number(int(d.kind)) + " " + d.text + " " +
                    QString::number(d.master_id) + "/" + QString::number(d.instance) + (d.reminded ? " R" : "");
    EXPECT_EQ(seen, (QStringList{"2024-06-12 0 Rent 1/6 R", "2024-06-12 1 Gym 2/7", "2024-06-19 1 Gym 2/8",
                                 "2024-06-24 2 Renew the car tax 0/0 R", "2024-06-25 2 Later 0/0 R"}))
        << "the gym ends on 2024-06-20";
    EXPECT_EQ(f.due.front().txnid, 100);
    EXPECT_EQ(f.due.front().counterparty, "Landlord");
    EXPECT_EQ(f.due.front().account, "Current");
    EXPECT_EQ(f.due[1].amt, 1500);
}

}  // namespace
