// Running balances stored on an account's postings: the balance after each posting, the
// first-of-day and last-of-day flags, the washed categories, cancelled transactions, the
// postings that take no part; and the one-statement walk against the walk posting by posting
// on a random ledger.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <random>

#include "core/balances/running_balances.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/maintenance/txn_cancel.h"
#include "support/maintenance_fixture.h"
#include "support/random_ledger.h"

using namespace mintor;

namespace {

// One posting's stored columns as text, so a null reads as "" and stays distinct from "0". == and
// << let EXPECT_EQ compare and print whole rows.
struct Stored {
    int txnid;
    QString date;  // as stored
    QString first, last, rngbal;  // as stored ("" for null)
    friend bool operator==(const Stored&, const Stored&) = default;
};

std::ostream& operator<<(std::ostream& os, const Stored& s) {
    return os << "#" << s.txnid << " " << s.date.toStdString() << " first=" << s.first.toStdString()
              << " last=" << s.last.toStdString() << " bal=" << s.rngbal.toStdString();
}

QString text_of(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// What is stored on the account's postings, in statement order.
std::vector<Stored> stored_of(Core& core, int objid) {
    std::vector<Stored> out;
    // Sorted as the walk visits the postings, with txnid breaking ties so two postings of equal
    // date and seq always compare in a fixed order.
    QSqlQuery q = open_query(core, QStringLiteral("select txnid, pstgdate, dppstgdate, dprngbal, rngbal from pstg "
                                                  "where objid = %1 order by ccy, pstgdate, seq, txnid")
                                       .arg(objid));
    while (q.next())
        out.push_back({q.value(0).toInt(), text_of(q.value(1)), text_of(q.value(2)), text_of(q.value(3)),
                       text_of(q.value(4))});
    return out;
}

// The walk as the postings list describes it, one row and one statement at a time: the
// reference the one-statement walk must agree with.
qint64 walk_posting_by_posting(Core& core, int acc_id, int& written) {
    // Reset first, so a missing account reports 0 writes.
    written = 0;
    QSqlQuery a = open_query(core, QStringLiteral("select ccy, bfdbal, type2 from account where id = %1").arg(acc_id));
    if (!a.next()) return 0;
    const QString ccy = a.value(0).toString();
    qint64 balance = a.value(1).toLongLong();
    // Only a category (type2 3) while washing drops its postings dated before From.
    const bool washed = a.value(2).toInt() == 3 && core.run.wash_ctgies;
    struct Row {
        int txnid, objid, date, dp, dr;
        qint64 rngbal, amt;
        QString type;
    };
    std::vector<Row> rows;
    QSqlQuery q(core.db());
    // Only postings in the account's own currency are walked, in date then seq order.
    q.prepare(QStringLiteral("SELECT  p.txnid, p.objid, p.pstgdate, p.dppstgdate, p.rngbal, p.dprngbal, p.amt, "
                             "p.batchnum, p.txntype \nFROM pstg p\nWHERE ccy = :ccy AND objid = :objid \n"
                             "ORDER BY p.ccy, p.objid, p.pstgdate, p.seq"));
    q.bindValue(QStringLiteral(":ccy"), ccy);
    q.bindValue(QStringLiteral(":objid"), acc_id);
    EXPECT_TRUE(q.exec());
    // dp and dr take columns 3 and 5 and rngbal column 4: the values follow the struct's field
    // order, not the select list.
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                        q.value(5).toInt(), q.value(4).toLongLong(), q.value(6).toLongLong(),
                        q.value(8).toString()});
    int prev_date = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // Only 'C', 'F', 'P', 'R' and 'Z' take part. An empty type is dropped too, since every
        // string contains the empty one.
        if (!QStringLiteral("CFPRZ").contains(r.type) || r.type.isEmpty()) continue;
        // A washed category's earlier postings add nothing, yet they still get a balance and
        // flags.
        if (!(washed && r.date < core.run.from_int)) balance += r.amt;
        // prev_date follows only the postings that take part, so the first of them on a new day
        // gets 1.
        const int first = r.date != prev_date ? 1 : 0;
        prev_date = r.date;
        // The next row counts whatever its type, so a 'D' posting that comes first on the next day
        // still makes this one the day's last.
        const int last = i + 1 == rows.size() || rows[i + 1].date != r.date ? 1 : 0;
        // Only a row whose flags or balance differ is written, and written counts it;
        // calc_running_balances must report the same count.
        if (first != r.dp || last != r.dr || balance != r.rngbal) {
            exec_sql(core, QStringLiteral("update pstg set dppstgdate = %1, dprngbal = %2, rngbal = '%3' where txnid = "
                                          "%4 and objid = %5")
                               .arg(first)
                               .arg(last)
                               .arg(balance)
                               .arg(r.txnid)
                               .arg(r.objid));
            ++written;
        }
    }
    return balance;
}

}  // namespace

namespace posting_testing {
namespace {

class RunningBalancesTest : public MaintenanceTest {
public:
    // pay posts a payment from bank, or from ext when given, to shop under food. receive posts
    // salary from employer into bank.
    int pay(qint64 amt, Date d, int ext = 0) { return stored(txn('P', ext ? ext : bank, shop, food, amt, d)); }
    int receive(qint64 amt, Date d) { return stored(txn('R', bank, employer, salary, amt, d)); }
    // A missing posting fails the test and returns an empty row.
    Stored row(int txnid, int objid) {
        for (const Stored& s : stored_of(core(), objid))
            if (s.txnid == txnid) return s;
        ADD_FAILURE() << "no posting " << txnid << "/" << objid;
        return {};
    }
};

TEST_F(RunningBalancesTest, TheBalanceAfterEachPostingAndTheFirstAndLastOfEachDay) {
    sql("update account set bfdbal = 100000 where id = " + QString::number(bank));
    // The balance runs 100000 - 2500 = 97500, + 10000 = 107500, - 1000 = 106500, then 106100 on
    // the next date. a opens 2024-02-01, c closes it, and d is alone on its day.
    const int a = pay(2500, {2024, 2, 1});
    const int b = receive(10000, {2024, 2, 1});
    const int c = pay(1000, {2024, 2, 1});
    const int d = pay(400, {2024, 2, 3});
    int written = 0;
    EXPECT_EQ(calc_running_balances(core(), bank, &written), 100000 - 2500 + 10000 - 1000 - 400);
    // Nothing was stored before, so all four rows are written.
    EXPECT_EQ(written, 4);
    EXPECT_EQ(row(a, bank), (Stored{a, "20240201", "1", "0", "97500"}));
    EXPECT_EQ(row(b, bank), (Stored{b, "20240201", "0", "0", "107500"}));
    EXPECT_EQ(row(c, bank), (Stored{c, "20240201", "0", "1", "106500"}));
    EXPECT_EQ(row(d, bank), (Stored{d, "20240203", "1", "1", "106100"}));
    // the counterparty and category postings are their accounts' own
    EXPECT_EQ(row(a, shop).rngbal, "");

    // nothing differs: nothing is written
    EXPECT_EQ(calc_running_balances(core(), bank, &written), 106100);
    EXPECT_EQ(written, 0);

    // a new posting in the middle of a day changes the flags around it
    const int e = pay(100, {2024, 2, 1});
    calc_running_balances(core(), bank, &written);
    EXPECT_EQ(written, 3);  // c is no longer last, e is; d's balance moves
    EXPECT_EQ(row(c, bank).last, "0");
    EXPECT_EQ(row(e, bank), (Stored{e, "20240201", "0", "1", "106400"}));
    EXPECT_EQ(row(d, bank).rngbal, "106000");
    EXPECT_TRUE(host.flash_text.contains("Calculating running balances"));
}

// b's row keeps its place and flags but adds nothing: a's -2500 carries to b, then c's -300 gives
// -2800.
TEST_F(RunningBalancesTest, ACancelledTransactionKeepsItsPlaceWithNoAmount) {
    const int a = pay(2500, {2024, 2, 1});
    const int b = pay(1000, {2024, 2, 2});
    const int c = pay(300, {2024, 2, 2});
    host.clear();
    ASSERT_TRUE(cancel_txn(core(), b, true));
    EXPECT_EQ(calc_running_balances(core(), bank), -2800);
    EXPECT_EQ(row(a, bank), (Stored{a, "20240201", "1", "1", "-2500"}));
    EXPECT_EQ(row(b, bank), (Stored{b, "20240202", "1", "0", "-2500"}));
    EXPECT_EQ(row(c, bank), (Stored{c, "20240202", "0", "1", "-2800"}));
}

TEST_F(RunningBalancesTest, ACategoryWhileWashingStartsAtItsOpeningBalanceAndIgnoresEarlierPostings) {
    // the period starts 2024-01-01
    sql("update account set bfdbal = 5000 where id = " + QString::number(food));
    const int before = pay(700, {2023, 12, 20});
    const int after = pay(200, {2024, 1, 10});
    // While washing, the earlier posting adds nothing, so it shows the opening 5000 and the later
    // one 5000 - 200. Without washing the balance runs 5000 - 700 = 4300, then 4100.
    core().run.wash_ctgies = true;
    EXPECT_EQ(calc_running_balances(core(), food), 4800);
    EXPECT_EQ(row(before, food).rngbal, "5000");
    EXPECT_EQ(row(after, food).rngbal, "4800");
    core().run.wash_ctgies = false;
    EXPECT_EQ(calc_running_balances(core(), food), 4100);
    EXPECT_EQ(row(before, food).rngbal, "4300");
    EXPECT_EQ(row(after, food).rngbal, "4100");
    // a pot keeps every posting whatever the washing
    core().run.wash_ctgies = true;
    sql("update account set type2 = 6 where id = " + QString::number(food));
    // As a pot, food adds every posting, so 5000 - 700 - 200 = 4100 even while washing.
    EXPECT_EQ(calc_running_balances(core(), food), 4100);
}

TEST_F(RunningBalancesTest, PostingsOfOtherTypesTakeNoPartButEndTheDayBeforeThem) {
    const int a = pay(2500, {2024, 2, 1});
    // The reconciled balance on 2024-02-01 takes part without moving the balance from -2500, and
    // becomes that day's last.
    const int z = stored(txn('Z', bank, 0, 0, -2500, {2024, 2, 1}));
    const int b = pay(100, {2024, 2, 2});
    // a posting of a letter that takes no part, first on the next day, and a stored value that is null
    sql("insert into pstg (txnid, objid, txntype, amt, pstgdate, seq, ccy) values (999, " + QString::number(bank) +
        ", 'D', 777, 20240202, 1, 'GBP')");
    sql("update pstg set rngbal = null, dppstgdate = null where txnid = " + QString::number(b));
    // The balance is -2500 - 100. The 'D' row is skipped, yet b still gets first = 1 on 2024-02-02
    // and its nulls are rewritten.
    EXPECT_EQ(calc_running_balances(core(), bank), -2600);
    EXPECT_EQ(row(a, bank), (Stored{a, "20240201", "1", "0", "-2500"}));
    EXPECT_EQ(row(z, bank), (Stored{z, "20240201", "0", "1", "-2500"}));  // the day's last
    EXPECT_EQ(row(999, bank), (Stored{999, "20240202", "", "", ""}));      // untouched
    EXPECT_EQ(row(b, bank), (Stored{b, "20240202", "1", "1", "-2600"}));
}

TEST_F(RunningBalancesTest, ADatabaseErrorLeavesEveryRowAsItWas) {
    const int a = pay(2500, {2024, 2, 1});
    // a balance beyond 64 bits cannot be stored
    sql("update account set bfdbal = 9223372036854775807 where id = " + QString::number(bank));
    sql("update pstg set amt = 5 where txnid = " + QString::number(a) + " and objid = " + QString::number(bank));
    const Stored before = row(a, bank);
    host.clear();
    // Adding 5 overflows, so the error is reported once and a's row keeps what it had.
    calc_running_balances(core(), bank);
    EXPECT_EQ(row(a, bank), before);
    EXPECT_EQ(host.messages().size(), 1) << "the error is reported";
}

}  // namespace
}  // namespace posting_testing

namespace {

// The one-statement walk stores exactly what the walk posting by posting stores, on every
// account of a random ledger whose stored values were scrambled first (nulls included), with
// and without washing.
class RunningBalancesRandomTest : public testing_support::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_ledger();
        host.clear();
    }
    // Runs one raw statement and fails the test if it does not succeed; the test uses it to set a
    // savepoint and roll back to it.
    void savepoint(const char* statement) {
        QSqlQuery q(core().db());
        ASSERT_TRUE(q.exec(QString::fromLatin1(statement))) << statement;
    }
};

TEST_F(RunningBalancesRandomTest, TheOneStatementWalkStoresWhatTheWalkPostingByPostingStores) {
    // Fixed seeds keep the random ledger and the scrambling the same on every run.
    testing_support::RandomLedger gen(core(), host, 31337u);
    gen.setup();
    gen.run(250);
    host.clear();
    set_period(core(), qwel::Date{2024, 2, 1}, qwel::Date{2024, 3, 15});
    // postings that take no part, and two on one account with the same date and seq
    sql("insert into pstg (txnid, objid, txntype, amt, pstgdate, seq, ccy) select first 5 100000 + txnid, objid, "
        "'D', 333, pstgdate, seq, ccy from pstg where txntype = 'P' order by txnid");
    // With seed 7, one posting in five has its stored values nulled and one in five gets random
    // ones; the rest keep what posting stored.
    std::mt19937 rng(7);
    QSqlQuery all = open_query(core(), "select txnid, objid from pstg");
    std::vector<std::pair<int, int>> keys;
    while (all.next()) keys.push_back({all.value(0).toInt(), all.value(1).toInt()});
    ASSERT_GT(keys.size(), 400u);
    for (const auto& [t, o] : keys) {
        switch (rng() % 5) {
        case 0: sql(QStringLiteral("update pstg set rngbal = null, dppstgdate = null, dprngbal = null where txnid = %1 "
                                   "and objid = %2").arg(t).arg(o)); break;
        case 1: sql(QStringLiteral("update pstg set rngbal = %3, dppstgdate = %4, dprngbal = %5 where txnid = %1 and "
                                   "objid = %2").arg(t).arg(o).arg(int(rng() % 1000)).arg(int(rng() % 2)).arg(int(rng() % 2))); break;
        default: break;  // as posted
        }
    }
    QSqlQuery accs = open_query(core(), "select id, name from account where isgrp = 0 order by id");
    std::vector<std::pair<int, QString>> ids;
    while (accs.next()) ids.push_back({accs.value(0).toInt(), accs.value(1).toString()});
    int compared = 0;
    // For each washing mode and each non-group account, the posting-by-posting walk runs inside a
    // savepoint. Its result is captured and rolled back, so the one-statement walk starts from the
    // same scrambled rows. The return value, the write count and the stored rows must all agree.
    for (bool wash : {true, false}) {
        core().run.wash_ctgies = wash;
        for (const auto& [id, name] : ids) {
            SCOPED_TRACE(name.toStdString() + (wash ? " (washing)" : " (no wash)"));
            savepoint("SAVEPOINT BY_POSTING");
            int by_posting = 0;
            const qint64 expected = walk_posting_by_posting(core(), id, by_posting);
            const std::vector<Stored> want = stored_of(core(), id);
            savepoint("ROLLBACK TO SAVEPOINT BY_POSTING");
            int written = 0;
            EXPECT_EQ(calc_running_balances(core(), id, &written), expected);
            EXPECT_EQ(written, by_posting);
            EXPECT_EQ(stored_of(core(), id), want);
            compared += int(want.size());
        }
    }
    // Over both modes, at least 800 rows must have been compared.
    EXPECT_GT(compared, 800);
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(" | ").toStdString();
}

}  // namespace
