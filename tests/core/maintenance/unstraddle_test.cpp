// Unstraddling a payment or receipt whose posting date lies across a period boundary from its
// txndate: a transaction on credit at txndate and a transfer at the old posting date, in one
// batch, every account's money where it was; and the refusals, checked before anything goes.
#include <gtest/gtest.h>

#include "core/maintenance/unstraddle.h"
#include "support/maintenance_fixture.h"

using namespace mintor;
using testing_support::ledger_invariants_hold;

namespace posting_testing {
namespace {

// Fixture for unstraddling, built on MaintenanceTest, with two helpers that read the ledger tables
// directly instead of going through the program's reading code.
class UnstraddleTest : public MaintenanceTest {
public:
    // The money of each account on each date, over every posting but brought-forward ones.
    QString money(int except = 0) {
        QString out;
        // Groups postings by account and date and keeps only the groups whose sums are not zero. A
        // posting and its reversal on one date therefore drop out. The order is fixed, so two
        // calls can be compared as strings. The default `except` of 0 leaves out postings to no
        // account. Passing an account id leaves out that account as well.
        QSqlQuery q = open_query(core(), "select objid, pstgdate, sum(amt), sum(val) from pstg where txnid > 0 "
                                         "and objid <> " + QString::number(except) +
                                         " group by objid, pstgdate having sum(amt) <> 0 or sum(val) <> 0 "
                                         "order by objid, pstgdate");
        // Each group becomes "objid@yyyymmdd:amt/val ". For example, account 12 paying 100.00 on
        // 31 March gives "12@20240331:-10000/-10000 ".
        while (q.next())
            out += QStringLiteral("%1@%2:%3/%4 ")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toLongLong())
                       .arg(q.value(3).toLongLong());
        return out;
    }
    // After an unstraddle, the counterparty's accwith names the credit account that the unstraddle
    // found or made for it.
    int credit_of(int cpty) { return int(sql_int("select accwith from account where id = " + QString::number(cpty))); }
};

// Each case stores one payment or receipt dated 31 March with a posting date of 1 April,
// unstraddles it, and checks both halves and every balance. Postings and transactions are emptied
// at the end of each case, but accounts made in one case remain for the next.
TEST_F(UnstraddleTest, SplitsIntoATransactionOnCreditAndATransferInOneBatch) {
    struct Case {
        const char* what;
        const char* party;
        QChar type;
        bool credit_exists;
    };
    const Case cases[] = {
        {"a payment, making the credit account", "Grocer", 'P', false},
        {"a receipt, making the credit account", "Client", 'R', false},
        {"a payment through an existing credit account", "Garage", 'P', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses a new party name, so only the third case, which links one in advance,
        // starts with a credit account.
        const int cpty = add_acc(4, c.party);
        int credit = 0;
        if (c.credit_exists) {
            // The existing credit account is linked both ways through accwith, the same way a
            // created one is linked in credit_test. This lets the unstraddle find it instead of
            // making a new one.
            credit = add_acc(1, "Party owes");
            sql(QStringLiteral("update account set accwith = %1 where id = %2").arg(credit).arg(cpty));
            sql(QStringLiteral("update account set accwith = %1 where id = %2").arg(cpty).arg(credit));
        }
        TTxn t = txn(c.type, bank, cpty, food, 10000, {2024, 3, 31});
        t.date2 = {2024, 4, 1};
        t.chnum = 7;
        t.ref = "CHQ1";
        t.narrative = "Straddling";
        const int id = stored(t);
        // Taken before the call so that the expected balances can be derived from it afterwards.
        const QString money_before = money();
        // Cleared so that only the unstraddle's own messages are compared.
        host.clear();
        EXPECT_TRUE(unstraddle_txn(core(), id));
        if (!c.credit_exists) {
            credit = credit_of(cpty);
            EXPECT_EQ(host.messages(),
                      QStringList{"External Account \"" + QString(c.party) + " owes\" created"});
            // A new credit account is given the transaction's later date, the old posting date, as
            // its close date.
            EXPECT_EQ(acc(credit).closedate, (Date{2024, 4, 1})) << "closed at the later date";
        } else {
            EXPECT_TRUE(host.messages().isEmpty());
            EXPECT_EQ(qwel::date_to_int(acc(credit).closedate), 99999999) << "an existing one stays open";
        }
        // The original transaction becomes the one on credit. The credit account takes slot 1, and
        // the counterparty and internal account keep their slots. The posting date, actual date,
        // cheque number and ref are cleared, the narrative is kept, and its own id becomes the
        // batch number.
        const TTxn after = read(id);
        EXPECT_EQ(after.accid1, credit);
        EXPECT_EQ(after.accid2, cpty);
        EXPECT_EQ(after.accid4, food);
        EXPECT_EQ(after.date2, Date{});
        EXPECT_EQ(after.actualtxndate, Date{});
        EXPECT_EQ(after.chnum, 0);
        EXPECT_EQ(after.ref, "");
        EXPECT_EQ(after.narrative, "Straddling");
        EXPECT_EQ(after.batchnum, id);
        // The transfer is the only transaction the unstraddle adds, so it has the highest id.
        const int u = int(sql_int("select max(id) from txn"));
        const TTxn tfr = read(u);
        EXPECT_EQ(tfr.type, QChar('C'));
        EXPECT_EQ(tfr.txndate, (Date{2024, 4, 1}));
        EXPECT_EQ(tfr.ref, "unstraddle");
        EXPECT_EQ(tfr.batchnum, id);
        EXPECT_EQ(tfr.amt, 10000);
        // A payment moves money from the bank to the credit account, and a receipt moves it from
        // the credit account to the bank. The credit account therefore nets to nothing.
        EXPECT_EQ(tfr.accid1, c.type == QChar('P') ? bank : credit);
        EXPECT_EQ(tfr.accid2, c.type == QChar('P') ? credit : bank);
        // nothing straddles any more, every account has its money on the same dates but the
        // counterparty (now on txndate), and the credit account nets to nothing
        EXPECT_EQ(sql_int("select count(*) from txn where date2 > 0 and date2 <> txndate"), 0);
        // The counterparty's posting moves back from the old posting date to txndate.
        EXPECT_EQ(pstg(id, cpty).pstgdate, (Date{2024, 3, 31}));
        // Only the counterparty's key changes date. For counterparty 12, "12@20240401:" becomes
        // "12@20240331:", and every other account's string stays as it was before.
        QString expected = money_before;
        expected.replace(QStringLiteral("%1@20240401:").arg(cpty), QStringLiteral("%1@20240331:").arg(cpty));
        // The credit account is left out here because it carries a posting on each of two dates,
        // neither of them zero. It is checked on its own below.
        EXPECT_EQ(money(credit), expected);
        EXPECT_EQ(sql_int("select sum(amt) from pstg where objid = " + QString::number(credit)), 0);
        EXPECT_EQ(sql_int("select sum(val) from pstg where objid = " + QString::number(credit)), 0);
        EXPECT_TRUE(ledger_invariants_hold(core()));
        // Empties the ledger so that the next case's money() and max(id) see only its own
        // transaction.
        sql("delete from pstg");
        sql("delete from txn");
    }
}

// A cancelled straddling payment has nothing on its postings, so no credit account and no transfer
// are needed.
TEST_F(UnstraddleTest, ACancelledTransactionOnlyLosesItsPostingDate) {
    TTxn t = payment(10000, {2024, 3, 31}, {2024, 4, 1});
    t.cancelled = true;
    const int id = stored(t);
    // Counted before the call to show that no credit account is created.
    const qint64 accounts = sql_int("select count(*) from account");
    EXPECT_TRUE(unstraddle_txn(core(), id));
    EXPECT_EQ(read(id).date2, Date{});
    EXPECT_EQ(read(id).accid1, bank);
    // The count stays at one because no transfer is added.
    EXPECT_EQ(txns(), 1);
    EXPECT_EQ(sql_int("select count(*) from account"), accounts);
    // With date2 cleared, the bank posting falls on txndate.
    EXPECT_EQ(pstg(id, bank).pstgdate, (Date{2024, 3, 31}));
    EXPECT_TRUE(host.events().empty());
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

// Each bad input stores nothing: every refusal leaves the whole database exactly as it was and
// reports one message.
TEST_F(UnstraddleTest, RefusedBeforeAnythingChanges) {
    const int tfr = stored(txn('C', bank, cash, 0, 500, {2024, 3, 31}));
    // Set through SQL because a transfer with a posting date is only wanted as input to refuse
    // here.
    sql("update txn set date2 = 20240401 where id = " + QString::number(tfr));
    const int lost = stored(payment(10000, {2024, 3, 31}, {2024, 4, 1}));
    // Points the counterparty slot at an account id that no row has.
    sql("update txn set accid2 = 901 where id = " + QString::number(lost));
    const int no_date = stored(payment(10000, {2024, 3, 31}));
    // A USD payment whose counterparty Shop is in GBP. Its date2 and value are set through SQL
    // afterwards, making it straddle.
    const int foreign = stored(txn('P', usd_bank, shop, food, 5000, {2024, 3, 1}, "USD"));
    sql("update txn set date2 = 20240402, val = 4000 where id = " + QString::number(foreign));
    // One snapshot for all cases, because no refusal may change anything.
    const QString before = snapshot();
    struct Case {
        const char* what;
        int id;
        QString message;
    };
    const Case cases[] = {
        {"a transfer", tfr, "Only payments and receipts can be unstraddled"},
        {"a missing counterparty", lost, "Account not found 901"},
        {"no posting date", no_date, "Txn #3 has no posting date"},
        {"a foreign payment and a credit account in the base currency", foreign,
         "Cannot unstraddle txn #4 : it is in USD, the credit account of \"Shop\" is in GBP"},
        {"a missing transaction", 99, "Txn not found 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear();
        EXPECT_FALSE(unstraddle_txn(core(), c.id));
        EXPECT_EQ(host.messages(), QStringList{c.message});
        EXPECT_EQ(snapshot(), before);
    }
}

}  // namespace
}  // namespace posting_testing
