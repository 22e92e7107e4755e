// The credit account of a counterparty: found, or created once and only once.
#include <gtest/gtest.h>

#include "core/posting/credit.h"
#include "support/posting_fixture.h"

using namespace mintor;

namespace posting_testing {

// Counts accounts whose name ends in " owes", the suffix given to every created credit account in
// these tests.
class CreditTest : public PostingTest {
protected:
    qint64 owes_accounts() { return sql_int("select count(*) from account where name like '% owes'"); }
};

// The first call creates the credit account and links it both ways. A second call with a freshly
// read counterparty finds it without creating another or saying anything.
TEST_F(CreditTest, CreatedOnceThenFound) {
    Tacc cpty = acc(shop);
    Tacc credit;
    bool existed = true;
    ASSERT_TRUE(cpty_credit_acc(core(), cpty, credit, &existed));
    // The optional out flag reports false when the account had to be made.
    EXPECT_FALSE(existed);
    EXPECT_GT(credit.id, 0);
    EXPECT_EQ(host.messages(), QStringList{"External Account \"Shop owes\" created"});
    const Tacc stored = acc(credit.id);
    EXPECT_EQ(stored.name, "Shop owes");
    EXPECT_EQ(stored.type2, kTypeExternal);
    EXPECT_EQ(stored.ccy, "GBP");
    EXPECT_EQ(stored.accwith, shop);
    // 99999999 is the date these tests read as no date set, both for closing and for opening.
    EXPECT_EQ(date_to_int(stored.closedate), 99999999);
    EXPECT_EQ(date_to_int(stored.opendate), 99999999);
    EXPECT_EQ(acc(shop).accwith, credit.id);
    // The counterparty is passed by reference, and its accwith is updated in memory as well as in
    // the table.
    EXPECT_EQ(cpty.accwith, credit.id);

    host.clear();
    Tacc again;
    Tacc cpty2 = acc(shop);
    ASSERT_TRUE(cpty_credit_acc(core(), cpty2, again, &existed));
    EXPECT_TRUE(existed);
    EXPECT_EQ(again.id, credit.id);
    EXPECT_TRUE(host.messages().isEmpty());
    EXPECT_EQ(owes_accounts(), 1);
}

// Each pass points accwith at something that is not a credit account: 999 has no row, and food is
// a category. A second call must find the replacement made by the first.
TEST_F(CreditTest, AStoredAccwithThatNamesNoExternalAccountIsReplaced) {
    // a deleted account and a category are no credit accounts: each counterparty still ends
    // up with exactly one, however often it is asked for
    for (int bad : {999, food}) {
        SCOPED_TRACE(bad);
        sql("update account set accwith = " + QString::number(bad) + " where id = " + QString::number(employer));
        // Removes the replacement left by the previous pass, so each pass starts with no "Employer
        // owes".
        sql("delete from account where name = 'Employer owes'");
        Tacc cpty = acc(employer);
        Tacc first, second;
        ASSERT_TRUE(cpty_credit_acc(core(), cpty, first));
        EXPECT_NE(first.id, bad);
        EXPECT_EQ(acc(employer).accwith, first.id);
        // Re-read so that the second call sees the accwith stored by the first.
        cpty = acc(employer);
        ASSERT_TRUE(cpty_credit_acc(core(), cpty, second));
        EXPECT_EQ(second.id, first.id);
        EXPECT_EQ(sql_int("select count(*) from account where name = 'Employer owes'"), 1);
    }
}

// An accwith that names an existing provider account, here the bank, is taken as is, and no "owes"
// account is made.
TEST_F(CreditTest, AProviderAccountNamedByTheCounterpartyIsItsCreditAccount) {
    sql("update account set accwith = " + QString::number(bank) + " where id = " + QString::number(shop));
    Tacc cpty = acc(shop), credit;
    bool existed = false;
    ASSERT_TRUE(cpty_credit_acc(core(), cpty, credit, &existed));
    EXPECT_TRUE(existed);
    EXPECT_EQ(credit.id, bank);
    EXPECT_EQ(owes_accounts(), 0);
}

TEST_F(CreditTest, LongNamesAreCutAndAMissingCounterpartyIsReported) {
    // 38 characters plus " owes" would make 43. The name is cut to 40, leaving name + " o".
    const QString name = QString(38, QChar('N'));
    const int cpty_id = add_acc(kTypeCounterparty, name);
    Tacc cpty = acc(cpty_id), credit;
    ASSERT_TRUE(cpty_credit_acc(core(), cpty, credit));
    EXPECT_EQ(acc(credit.id).name, name + " o");

    host.clear();
    Tacc ghost;
    // An id with no stored account, filled into an otherwise empty record.
    ghost.id = 9999;
    EXPECT_FALSE(cpty_credit_acc(core(), ghost, credit));
    EXPECT_EQ(host.messages(), QStringList{"Account not found 9999"});
}

}  // namespace posting_testing
