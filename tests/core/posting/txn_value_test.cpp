// The base-currency value of a transaction: which records get a value at all, and at which rate.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/db/dbstatus.h"
#include "core/posting/txn_value.h"
#include "core/store/txnrows.h"
#include "support/ledger_fixture.h"

using namespace mintor;

namespace {

// The fixture ledger has GBP as the base currency and one USD rate of 1.25 dated 2024-03-01.
class CalcTxnValTest : public testing_support::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_ledger();
        sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
        sql("insert into ccy (id, \"NAME\", base) values ('USD', 'Dollar', 0)");
        sql("insert into rate (ccycode, rdate, rate) values ('USD', 20240301, 1.25)");
        check_base_ccy(core());
        host.clear();
    }
    // The record is made with val 777 and rate 9.5, values calc_txn_val never produces in these
    // tests, so each test can see whether they were overwritten.
    TTxn rec(QChar type, const char* ccy, qint64 amt) {
        TTxn t;
        init_txn(core(), t);
        t.type = type;
        t.ccy = QString::fromLatin1(ccy);
        t.amt = amt;
        t.txndate = qwel::Date{2024, 3, 1};
        t.val = 777;
        t.rate = 9.5;
        return t;
    }
};

// A base-currency record gets rate 1.0 and its own amount as value. The USD receipt is divided by
// the day's rate: 5000 / 1.25 = 4000.
TEST_F(CalcTxnValTest, PaymentsAndReceiptsAreValued) {
    TTxn base = rec('P', "GBP", 10000);
    EXPECT_TRUE(calc_txn_val(core(), base));
    EXPECT_EQ(base.val, 10000);
    EXPECT_EQ(base.rate, 1.0);
    TTxn usd = rec('R', "USD", 5000);
    EXPECT_TRUE(calc_txn_val(core(), usd));
    EXPECT_EQ(usd.val, 4000);
    EXPECT_EQ(usd.rate, 1.25);
    EXPECT_TRUE(host.events().empty()) << "a rate on the day is used without a question";
}

// Transfers, FX gains and losses, diary entries, reconciled balances and masters succeed with
// value 0. The four types keep the rate they came with (9.5), and none of them asks the host
// anything.
TEST_F(CalcTxnValTest, OtherTypesAndMastersHaveNoValueAndKeepTheirRate) {
    for (QChar type : {QChar('C'), QChar('F'), QChar('D'), QChar('Z')}) {
        TTxn t = rec(type, "USD", 5000);
        EXPECT_TRUE(calc_txn_val(core(), t)) << type.toLatin1();
        EXPECT_EQ(t.val, 0) << type.toLatin1();
        EXPECT_EQ(t.rate, 9.5) << type.toLatin1();
    }
    TTxn master = rec('P', "USD", 5000);
    master.kind = TxnKind::Master;
    EXPECT_TRUE(calc_txn_val(core(), master));
    EXPECT_EQ(master.val, 0);
    EXPECT_TRUE(host.events().empty());
}

// With no rate on or before the date the user is prompted. Cancelling returns false, leaves val
// and rate untouched, and says where a rate can be given.
TEST_F(CalcTxnValTest, WithoutARateNothingChanges) {
    TTxn t = rec('P', "USD", 5000);
    t.txndate = qwel::Date{2024, 2, 1};  // before the only rate: the rate prompt comes first
    host.answer(testing_support::Cancel{});
    EXPECT_FALSE(calc_txn_val(core(), t));
    EXPECT_EQ(t.val, 777);
    EXPECT_EQ(t.rate, 9.5);
    EXPECT_TRUE(host.said("Use main menu option \"Currencies\" to specify a rate for USD on 2024-02-01"));
}

// qint64's maximum divided by the rate 0.5 would be twice that maximum. The value is refused with
// one message, and the record keeps its old val and rate.
TEST_F(CalcTxnValTest, AValueBeyondTheLedgerIsRefused) {
    sql("insert into rate (ccycode, rdate, rate) values ('USD', 20240302, 0.5)");
    TTxn t = rec('P', "USD", std::numeric_limits<qint64>::max());
    t.txndate = qwel::Date{2024, 3, 2};
    EXPECT_FALSE(calc_txn_val(core(), t));
    EXPECT_EQ(t.val, 777);
    EXPECT_EQ(t.rate, 9.5);
    ASSERT_EQ(host.messages().size(), 1);
    EXPECT_TRUE(host.messages()[0].endsWith(" USD at rate 0.5 is too large")) << host.messages()[0].toStdString();
}

}  // namespace
