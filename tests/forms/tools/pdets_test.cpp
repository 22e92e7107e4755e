// The posting details window over postings of a real ledger.
#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "forms/common/mydbgridb.h"
#include "forms/tools/pdets.h"
#include "tests/forms/forms_support.h"
#include "support/ledger_fixture.h"

using namespace mintor::forms;

// The host is cleared after the ledger opens, so only messages from the test itself are counted.
class PostingDetails : public testing_support::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_forms_ini(folder + QStringLiteral("FORMS.INI"));
        open_ledger();
        host.clear();
    }
    void TearDown() override {
        // The details window is held in a global and deleted here.
        delete FPdets;
        close_forms_ini();
        LedgerTest::TearDown();
    }
    // Only txnid, objid, the type letter and reconcode vary; the other values are fixed. Amounts
    // are in hundredths: -12345 shows as -123.45, 250000 as +2,500.00 and 500 as +5.00. dppstgdate
    // 1 shows as "yes" and dprngbal 0 as "no".
    void posting(int txnid, int objid, const char* type, int reconcode) {
        sql(QStringLiteral("insert into pstg (txnid, objid, amt, val, recamt, contra, pstgdate, reconcode, rngbal, "
                           "txntype, dppstgdate, dprngbal, chnum, ccy, batchnum, seq) values (%1, %2, -12345, -11000, "
                           "500, 77, 20240105, %3, 250000, '%4', 1, 0, 3, 'EUR', 9, 2)")
                .arg(txnid)
                .arg(objid)
                .arg(reconcode)
                .arg(QString::fromLatin1(type)));
    }
};

TEST_F(PostingDetails, LabelsOfAPostingAndOfABroughtForwardOne) {
    posting(41, 7, "P", 1);
    posting(0, 8, "A", 2);
    // The window is found by transaction id and account id.
    show_posting_details(core(), 41, 7);
    ASSERT_NE(FPdets, nullptr);
    EXPECT_TRUE(FPdets->isVisible());
    EXPECT_EQ(FPdets->windowTitle(), QStringLiteral("Posting details"));
    const std::pair<const char*, const char*> expected[] = {
        {"Transaction", "#41 (type P=Payment/Purchase)"},
        {"Account", "#7"},
        {"Channel", "#3"},
        {"Date / Seq", "2024-01-05  /  2"},
        {"Batch", "#9"},
        {"Contra account", "#77"},
        {"Amount / Currency", "-123.45  EUR"},
        {"Value ", "-110.00"},
        {"Running balance", "+2,500.00"},
        {"Reconciled amount", "+5.00"},
        {"Reconciled", "yes"},
        {"- date visible ?", "yes"},
        {"- running bal visible ?", "no"},
    };
    for (auto [caption, value] : expected)
        EXPECT_EQ(FPdets->value_of(QString::fromLatin1(caption)), QString::fromLatin1(value)) << caption;

    // A brought-forward posting (transaction 0, type A) shows its amount as "calculated
    // dynamically". The reconcode 2 shows as "invalid 2".
    show_posting_details(core(), 0, 8);
    EXPECT_EQ(FPdets->value_of(QStringLiteral("Transaction")),
              QStringLiteral("#0 (type A=Brought-Forward (b/fd) posting)"));
    EXPECT_EQ(FPdets->value_of(QStringLiteral("Amount / Currency")), QStringLiteral("calculated dynamically"));
    EXPECT_EQ(FPdets->value_of(QStringLiteral("Reconciled")), QStringLiteral("invalid 2"));

    // no such posting: nothing changes
    FPdets->close();
    // With no matching posting the window is not shown again, and no message is given.
    show_posting_details(core(), 99, 99);
    EXPECT_FALSE(FPdets->isVisible());
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(QStringLiteral(" | ")).toStdString();
}
