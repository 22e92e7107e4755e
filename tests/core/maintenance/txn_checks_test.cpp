// The input form's checks: an account's open and close dates (with the dates they store), a
// payment that bypasses the user's own account with its counterparty (with the offer to close
// it), and the question before an edit un-reconciles a posting.
#include <gtest/gtest.h>

#include "core/maintenance/txn_checks.h"
#include "support/maintenance_fixture.h"

using namespace mintor;
using testing_support::Answer;

namespace posting_testing {
namespace {

class TxnChecksTest : public MaintenanceTest {
public:
    // Writes the YYYYMMDD integer dates straight into the account row; the cases use 99999999 for
    // an open date not yet set and for no close.
    void dates(int accid, int open, int close) {
        sql(QStringLiteral("update account set opendate = %1, closedate = %2 where id = %3").arg(open).arg(close).arg(accid));
    }
    // Reads the account back in the same integer form, so the cases compare what was stored, not
    // the record passed to chk_acc_open.
    std::pair<int, int> stored_dates(int accid) {
        const Tacc a = acc(accid);
        return {qwel::date_to_int(a.opendate), qwel::date_to_int(a.closedate)};
    }
};

TEST_F(TxnChecksTest, AccountOpenAndCloseDates) {
    const QString closed = "External Account\"Bank\"is closed - continue anyway? ?";
    const QString update_close = "Update account close date ? [= txn date/leave open]";
    const QString revise =
        "Transaction pre-dates opendate for account \"Bank\"\rRevise opendate from 2024-02-01 to 2024-01-15 ? ";
    // Each case gives the dates stored beforehand, the scripted answers in order, the expected
    // result and questions, and the dates expected to be stored afterwards.
    struct Case {
        const char* what;
        int open, close;
        Date date;
        std::vector<Answer> answers;
        bool result;
        QStringList questions;
        int open_after, close_after;
    };
    // A date before the open date asks to revise it: yes stores the transaction date and no
    // returns false. A date after the close date first asks whether to continue, and then 1 closes
    // on the transaction date, 2 reopens (99999999) and 0 leaves the close date as it was. An
    // unset open date becomes the transaction date with no question, and both boundary dates
    // themselves pass silently.
    const Case cases[] = {
        {"open on the date", 20240101, 99999999, {2024, 1, 15}, {}, true, {}, 20240101, 99999999},
        {"on the open date itself", 20240115, 99999999, {2024, 1, 15}, {}, true, {}, 20240115, 99999999},
        {"an open date not yet set becomes the date", 99999999, 99999999, {2024, 1, 15}, {}, true, {}, 20240115,
         99999999},
        {"before the open date: revised", 20240201, 99999999, {2024, 1, 15}, {true}, true, {revise}, 20240115,
         99999999},
        {"before the open date: kept", 20240201, 99999999, {2024, 1, 15}, {false}, false, {revise}, 20240201, 99999999},
        {"after the close date: declined", 20240101, 20240110, {2024, 1, 15}, {false}, false, {closed}, 20240101,
         20240110},
        {"after the close date: closed on the date", 20240101, 20240110, {2024, 1, 15}, {true, 1}, true,
         {closed, update_close}, 20240101, 20240115},
        {"after the close date: open again", 20240101, 20240110, {2024, 1, 15}, {true, 2}, true,
         {closed, update_close}, 20240101, 99999999},
        {"after the close date: left closed", 20240101, 20240110, {2024, 1, 15}, {true, 0}, true,
         {closed, update_close}, 20240101, 20240110},
        {"closed and never opened: both dates stored", 99999999, 20240110, {2024, 1, 15}, {true, 1}, true,
         {closed, update_close}, 20240115, 20240115},
        {"on the close date itself", 20240101, 20240115, {2024, 1, 15}, {}, true, {}, 20240101, 20240115},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dates(bank, c.open, c.close);
        host.clear();
        // Answers are queued before the call: a bool answers a yes/no question and an int picks
        // the option of the close-date question.
        for (const Answer& a : c.answers) host.answer(a);
        Tacc a;
        // Only the id is filled in; the last check of the loop shows chk_acc_open writes the
        // stored opendate back into a.
        a.id = bank;
        EXPECT_EQ(chk_acc_open(core(), a, c.date), c.result);
        EXPECT_EQ(host.questions(), c.questions);
        EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join("|").toStdString();
        EXPECT_EQ(stored_dates(bank), std::make_pair(c.open_after, c.close_after));
        EXPECT_EQ(qwel::date_to_int(a.opendate), c.open_after) << "the record follows what was stored";
    }
    Tacc missing;
    missing.id = 999;
    host.clear();
    // An unknown account returns false with a message and asks nothing.
    EXPECT_FALSE(chk_acc_open(core(), missing, {2024, 1, 15}));
    EXPECT_EQ(host.messages(), QStringList{"Account not found 999"});
}

TEST_F(TxnChecksTest, BypassingTheAccountHeldWithTheCounterparty) {
    const int card = add_acc(1, "Shop card");
    // Setting accwith makes the card an account held with the shop, so paying the shop from bank
    // passes it by.
    sql("update account set accwith = " + QString::number(shop) + " where id = " + QString::number(card));
    const QString warn = "This transaction will bypass your external account with this counterparty\racc #" +
                         QString::number(card) + " - continue anyway? ?";
    const QString offer = "Close the ext acc for this cpty?\r(you can re-open it at any time)";
    const TTxn by_bank = txn('P', bank, shop, food, 100);

    // through the card itself, and transactions the check does not concern
    host.clear();
    // No question comes when paying through the card itself, for a transfer, for a payment with no
    // counterparty (0), or for a receipt from another counterparty.
    EXPECT_TRUE(chk_bypass(core(), txn('P', card, shop, food, 100)));
    EXPECT_TRUE(chk_bypass(core(), txn('C', bank, cash, 0, 100)));
    EXPECT_TRUE(chk_bypass(core(), txn('P', bank, 0, food, 100))) << "hard cash is held with no-one";
    EXPECT_TRUE(chk_bypass(core(), txn('R', bank, employer, salary, 100)));
    EXPECT_TRUE(host.events().empty());

    host.answer_no();
    // Declining the warning returns false before the offer to close is made.
    EXPECT_FALSE(chk_bypass(core(), by_bank));
    EXPECT_EQ(host.questions(), QStringList{warn});

    host.clear();
    host.answer_yes();
    host.answer_no();
    // Continuing but declining the offer returns true and leaves the card open.
    EXPECT_TRUE(chk_bypass(core(), by_bank));
    EXPECT_EQ(host.questions(), (QStringList{warn, offer}));
    EXPECT_EQ(qwel::date_to_int(acc(card).closedate), 99999999);

    // an active repeater keeps it open
    sql("insert into rptr (id, accid1, accid2, accid4, rptactive, freq, rptinc) values (7, " + QString::number(card) +
        ", " + QString::number(shop) + ", 0, 1, 'M', 1)");
    host.clear();
    // With an active repeater using the card, yes to both questions still returns true, but
    // closing is refused with a message and closedate is unchanged.
    host.answer_yes(2);
    EXPECT_TRUE(chk_bypass(core(), by_bank));
    EXPECT_EQ(host.messages(), QStringList{"Account is in active Repeater #7 - cannot close"});
    EXPECT_EQ(qwel::date_to_int(acc(card).closedate), 99999999);

    // closed: the account has no postings, so the close date is asked
    sql("update rptr set rptactive = 0");
    // fav is set here so that the test can show closing clears it.
    sql("update account set fav = 1 where id = " + QString::number(card));
    host.clear();
    host.answer_yes(2);
    // This third answer is the date that ends up in closedate.
    host.answer(Date{2024, 2, 29});
    EXPECT_TRUE(chk_bypass(core(), by_bank));
    EXPECT_EQ(host.questions(), (QStringList{warn, offer, " Close date"}));
    EXPECT_TRUE(host.messages().isEmpty());
    EXPECT_EQ(qwel::date_to_int(acc(card).closedate), 20240229);
    EXPECT_FALSE(acc(card).fav);

    // a closed account is no longer bypassed
    host.clear();
    // With closedate set, the same payment no longer raises any question.
    EXPECT_TRUE(chk_bypass(core(), by_bank));
    EXPECT_TRUE(host.events().empty());
}

TEST_F(TxnChecksTest, AnEditAsksBeforeUnreconcilingAPosting) {
    const int id = stored(payment(10000, {2024, 1, 15}));
    // Only the bank and food postings are reconciled; shop's posting is not, and objid 0 has no
    // posting.
    sql("update pstg set reconcode = 1 where objid in (" + QString::number(bank) + ", " + QString::number(food) + ")");
    host.clear();
    EXPECT_TRUE(chk_unreconcile(core(), id, shop)) << "not reconciled";
    EXPECT_TRUE(chk_unreconcile(core(), id, 0));
    EXPECT_TRUE(host.events().empty());
    // Each queued answer serves one call: yes lets the edit go on and no returns false.
    host.answer_yes();
    EXPECT_TRUE(chk_unreconcile(core(), id, bank));
    host.answer_no();
    EXPECT_FALSE(chk_unreconcile(core(), id, food));
    // With the food account deleted, the question is still asked, naming the account by "#" and
    // its id because no name can be read.
    sql("delete from account where id = " + QString::number(food));
    host.answer_yes();
    EXPECT_TRUE(chk_unreconcile(core(), id, food));
    const QString q = "Editing this txn will cause its posting to account \"%1\" to be un-reconciled - OK?";
    EXPECT_EQ(host.questions(), (QStringList{q.arg("Bank"), q.arg("Food"), q.arg("#" + QString::number(food))}));
}

}  // namespace
}  // namespace posting_testing
