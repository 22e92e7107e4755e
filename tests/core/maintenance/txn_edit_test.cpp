// Quick edits of a stored transaction: a new amount (with its value, and the sign of the
// signed types), a new posting date for the postings that carry it (refused over a reconciled
// balance), and a new description or reference that touches nothing else.
#include <gtest/gtest.h>

#include "core/maintenance/txn_edit.h"
#include "core/posting/posting.h"
#include "core/store/txnrows.h"
#include "support/maintenance_fixture.h"

using namespace mintor;
using testing_support::Answer;
using testing_support::Cancel;
using testing_support::ledger_invariants_hold;

namespace posting_testing {
namespace {

class TxnEditTest : public MaintenanceTest {
public:
    // The value is four fifths of the amount, to match rate 1.25: an amount of 5000 gives a val of
    // 4000.
    TTxn usd_payment(qint64 amt, Date d = {2024, 3, 1}) {
        TTxn t = txn('P', usd_bank, shop, food, amt, d, "USD");
        t.val = amt * 4 / 5;
        t.rate = 1.25;
        return t;
    }
    TPstg at(int txnid, int objid) { return pstg(txnid, objid); }
    // A transfer between an external and an internal account, stored as older versions let
    // the input form store one (the core now refuses to write it): row and postings only.
    int stored_mixed(TTxn t) {
        // Writes the row and posts it without going through stored(), and returns t.id as
        // insert_txn_row left it.
        EXPECT_TRUE(insert_txn_row(core(), t));
        EXPECT_TRUE(post_txn(core(), t));
        return t.id;
    }
};

TEST_F(TxnEditTest, ANewAmountIsRepostedWithItsValue) {
    struct Case {
        const char* what;
        TTxn rec;
        Answer answer;
        bool done;
        qint64 amt, val;  // stored afterwards
        QStringList messages;
    };
    // The answers are parsed with commas as thousands separators and two decimals: "1,205.50"
    // gives 120550 and "7" gives 700, while "12.5" is invalid. For USD, 7500 at 1.25 is valued at
    // 6000. FX and 'Z' keep the sign of the old amount, so "20.00" on -1234 becomes -2000. A 'Z'
    // and a transfer store a val of 0.
    const Case cases[] = {
        {"a payment", payment(10000, {2024, 1, 15}), QString("1,205.50"), true, 120550, 120550, {}},
        {"a foreign payment is valued again", usd_payment(5000), QString("75.00"), true, 7500, 6000, {}},
        {"an FX loss keeps its sign, and its value is its amount", txn('F', usd_bank, 0, 0, -1234), QString("20.00"),
         true, -2000, -2000, {}},
        {"an FX gain", txn('F', usd_bank, savings, 0, 500), QString("7"), true, 700, 700, {}},
        {"a negative reconciled balance stays negative", txn('Z', bank, 0, 0, -50000), QString("600.00"), true,
         -60000, 0, {}},
        {"a transfer has no value", txn('C', bank, cash, 0, 2000), QString("30.00"), true, 3000, 0, {}},
        {"a negative amount", payment(10000, {2024, 1, 15}), QString("-5.00"), false, 10000, 10000,
         {"Amount must be >= 0"}},
        {"not an amount", payment(10000, {2024, 1, 15}), QString("12.5"), false, 10000, 10000,
         {"Invalid amount \"12.5\""}},
        {"cancelled", payment(10000, {2024, 1, 15}), Cancel{}, false, 10000, 10000, {}},
        {"no rate on the day: nothing changes", usd_payment(5000, {2024, 2, 10}), QString("60.00"), false, 5000, 4000,
         {"Use main menu option \"Currencies\" to specify a rate for USD on 2024-02-10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = stored(c.rec);
        const QString before = snapshot();
        host.clear();
        host.answer(c.answer);
        // Only the case dated 2024-02-10 needs this second answer; the Cancel leaves the currency
        // with no rate, so the edit fails and changes nothing.
        if (c.rec.ccy == "USD" && c.rec.txndate == Date{2024, 2, 10}) host.answer(Cancel{});  // the rate prompt
        EXPECT_EQ(edit_txn_amt(core(), id), c.done);
        EXPECT_EQ(host.messages(), c.messages);
        // Every case asks for the amount first, under this caption, even those that are then
        // refused.
        EXPECT_EQ(host.questions().first(), "Enter amount unsigned");
        // Every queued answer must be used up, which shows the rate prompt really was asked in the
        // no-rate case.
        EXPECT_FALSE(host.answers_left());
        const TTxn t = read(id);
        EXPECT_EQ(t.amt, c.amt);
        EXPECT_EQ(t.val, c.val);
        // A refused or cancelled edit leaves the whole database snapshot unchanged.
        if (!c.done) {
            EXPECT_EQ(snapshot(), before);
        }
        if (c.done && t.type == QChar('F')) {
            EXPECT_EQ(at(id, t.accid1).amt, c.amt);
            EXPECT_EQ(at(id, t.accid1).val, c.val);
        }
        // The 'Z' posting's recamt follows the new signed amount.
        if (c.done && t.type == QChar('Z')) {
            EXPECT_EQ(at(id, bank).recamt, c.amt);
        }
        // A payment posts -amt to its own account and -val to food: -7500 and -6000 in the USD
        // case.
        if (c.done && t.type == QChar('P')) {
            EXPECT_EQ(at(id, t.accid1).amt, -c.amt);
            EXPECT_EQ(at(id, food).amt, -c.val);
        }
        EXPECT_TRUE(ledger_invariants_hold(core()));
    }
}

TEST_F(TxnEditTest, RedatingMovesTheExternalAndCounterpartyPostingsUnlessAReconciledBalanceIsUpset) {
    set_period(core(), {2024, 1, 1}, {2024, 12, 31});
    struct Case {
        const char* what;
        Date posted;     // the posting date before
        int listed;      // 0 bank, 1 shop: the posting the user redates
        Date new_date;
        bool cancelled;
        bool done;
    };
    // bank is reconciled to 2024-03-31. Redating is refused when the posting is dated on or before
    // that date, and when the new date is on or before it. A cancelled transaction moves even from
    // before that date, and the last case is done.
    const Case cases[] = {
        {"after the reconciled date, to after it", {2024, 4, 2}, 0, {2024, 4, 5}, false, true},
        {"after the reconciled date, to before it", {2024, 4, 2}, 0, {2024, 3, 15}, false, false},
        {"to the reconciled date itself", {2024, 4, 2}, 0, {2024, 3, 31}, false, false},
        {"from before the reconciled date", {2024, 3, 20}, 0, {2024, 4, 5}, false, false},
        {"the counterparty's posting moves the bank's too", {2024, 3, 20}, 1, {2024, 4, 5}, false, false},
        {"a cancelled one moves no money", {2024, 3, 20}, 0, {2024, 4, 5}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the reconciliation left by the previous case before reconcile() sets it again for
        // this one.
        sql("update account set reconciled = ''");
        // The third argument is the posting date, separate from the 2024-03-10 transaction date.
        TTxn t = payment(10000, {2024, 3, 10}, c.posted);
        t.cancelled = c.cancelled;
        const int id = stored(t);
        reconcile(bank, "2024-03-31");
        freeze_before(20241231);  // the freeze date is not consulted
        const QString before = snapshot();
        host.clear();
        host.answer(c.new_date);
        // listed chooses which posting the user acts on; redating shop's posting also moves
        // bank's, so that case is refused just like redating bank's.
        EXPECT_EQ(edit_pstgdate(core(), at(id, c.listed == 0 ? bank : shop)), c.done);
        EXPECT_EQ(host.questions(), QStringList{" Posting date"});
        if (c.done) {
            EXPECT_TRUE(host.messages().isEmpty());
            EXPECT_EQ(read(id).date2, c.new_date);
            EXPECT_EQ(at(id, bank).pstgdate, c.new_date);
            EXPECT_EQ(at(id, shop).pstgdate, c.new_date);
            EXPECT_EQ(at(id, food).pstgdate, (Date{2024, 3, 10})) << "the internal account stays on txndate";
        } else {
            EXPECT_EQ(host.messages(), QStringList{"Cannot redate : will upset reconciled balance"});
            EXPECT_EQ(snapshot(), before);
        }
        EXPECT_TRUE(ledger_invariants_hold(core()));
        // Clears the freeze after each case so it does not carry into the next.
        freeze_before(0);
    }
}

TEST_F(TxnEditTest, WhichPostingsCarryThePostingDate) {
    struct Case {
        const char* what;
        TTxn rec;
        std::vector<std::pair<int, bool>> postings;  // account, redatable
    };
    TTxn master = payment(100, {2024, 3, 1});
    // A master transaction is refused a posting date for every account, as the two checks after
    // the loop show.
    master.kind = TxnKind::Master;
    const Case cases[] = {
        {"payment", payment(100, {2024, 3, 1}), {{bank, true}, {shop, true}, {food, false}, {0, false}}},
        {"receipt", txn('R', bank, employer, salary, 100), {{bank, true}, {employer, true}, {salary, false}}},
        {"transfer between external accounts", txn('C', bank, cash, 0, 100), {{bank, true}, {cash, true}}},
        {"transfer between internal accounts", txn('C', food, savings, 0, 100), {{food, false}, {savings, false}}},
        {"transfer from an external to an internal account", txn('C', bank, savings, 0, 100),
         {{bank, false}, {savings, false}}},
        {"FX gain/loss", txn('F', usd_bank, fees, 0, 500), {{usd_bank, false}, {fees, false}}},
        {"reconciled balance", txn('Z', bank, 0, 0, 500), {{bank, false}}},
        {"diary entry", txn('D', 0, 0, 0, 0), {{0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the bank-to-savings transfer is written through stored_mixed.
        const bool mixed = c.rec.type == QChar('C') && c.rec.accid1 == bank && c.rec.accid2 == savings;
        const TTxn rec = read(mixed ? stored_mixed(c.rec) : stored(c.rec));  // the account types come with the read
        for (const auto& [objid, allowed] : c.postings) EXPECT_EQ(pstgdate_edit_allowed(rec, objid), allowed) << objid;
        if (rec.type == QChar('C')) {
            EXPECT_FALSE(pstgdate_edit_allowed(c.rec, rec.accid1)) << "a transfer whose account types were not read";
        }
    }
    EXPECT_FALSE(pstgdate_edit_allowed(master, bank));
    EXPECT_FALSE(pstgdate_edit_allowed(master, shop));
}

TEST_F(TxnEditTest, OnlyThePostingsThatCarryThePostingDateAreRedated) {
    const QString refused =
        "Cannot redate : only the external account and counterparty postings of a payment, receipt or external "
        "transfer have a posting date";
    const int pay = stored(payment(10000, {2024, 3, 10}, {2024, 3, 12}));
    const int internal = stored(txn('C', food, savings, 0, 500));
    const int fx = stored(txn('F', usd_bank, 0, 0, 500));
    const int mixed = stored_mixed(txn('C', bank, savings, 0, 500));
    // Each pair is a posting that carries no posting date of its own: the internal side of a
    // payment, an internal transfer, an FX entry, and both sides of the mixed transfer. Each is
    // refused with the message and no question.
    for (const auto& [id, objid] : {std::pair{pay, food}, std::pair{internal, food}, std::pair{fx, usd_bank},
                                    std::pair{mixed, bank}, std::pair{mixed, savings}}) {
        host.clear();
        EXPECT_FALSE(edit_pstgdate(core(), at(id, objid)));
        EXPECT_EQ(host.messages(), QStringList{refused});
        EXPECT_TRUE(host.questions().isEmpty());
    }
    // an external transfer: both accounts move
    const int tfr = stored(txn('C', bank, cash, 0, 2000, {2024, 3, 10}));
    host.clear();
    host.answer(Date{2024, 3, 14});
    // Redating cash's posting moves bank's posting too, so both sides of an external transfer
    // share the date.
    EXPECT_TRUE(edit_pstgdate(core(), at(tfr, cash)));
    EXPECT_EQ(at(tfr, bank).pstgdate, (Date{2024, 3, 14}));
    EXPECT_EQ(at(tfr, cash).pstgdate, (Date{2024, 3, 14}));
    // back onto the actual date: no separate posting date is stored
    host.answer(Date{2024, 3, 10});
    // The payment was dated 2024-03-10 and posted on 2024-03-12; choosing 2024-03-10 moves bank's
    // posting back and stores date2 as 0.
    EXPECT_TRUE(edit_pstgdate(core(), at(pay, shop)));
    EXPECT_EQ(sql_int("select date2 from txn where id = " + QString::number(pay)), 0);
    EXPECT_EQ(at(pay, bank).pstgdate, (Date{2024, 3, 10}));
    // the calendar cancelled
    host.answer(Cancel{});
    const QString before = snapshot();
    // Cancelling the date prompt returns false and leaves the snapshot unchanged.
    EXPECT_FALSE(edit_pstgdate(core(), at(pay, bank)));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

TEST_F(TxnEditTest, ADescriptionOrReferenceChangesOnlyItsColumn) {
    TTxn t = payment(10000, {2024, 1, 15});
    t.narrative = "Groceries";
    t.ref = "R1";
    const int id = stored(t);
    // The postings are marked reconciled, so any re-posting would reset reconcode and show up in
    // the postings section compared below.
    sql("update pstg set reconcode = 1 where txnid = " + QString::number(id));
    // Section 1 of the "--\n"-separated snapshot holds the postings.
    const QString pstgs_before = snapshot().section("--\n", 1, 1);
    // Reads editts as seconds since 2000-01-01, so the check after each edit catches any change of
    // the stamp.
    const QString editts = QString::number(sql_int("select datediff(second from timestamp '2000-01-01 00:00:00' to "
                                                   "editts) from txn where id = " + QString::number(id)));
    struct Case {
        QChar which;
        Answer answer;
        const char* title;
        bool done;
        QString narrative, ref;
    };
    // The cases run in order on the same transaction, each starting from the one before. Quotes in
    // the description are stored as typed. The 30-character reference is cut to its first 20
    // characters, "A reference longer t". A cancelled prompt changes nothing.
    const Case cases[] = {
        {'D', QString("Weekly shop, it's \"big\" ''"), "Edit transaction description", true,
         "Weekly shop, it's \"big\" ''", "R1"},
        {'R', QString("CHQ 000123"), "Edit transaction reference", true, "Weekly shop, it's \"big\" ''", "CHQ 000123"},
        {'R', QString("A reference longer than twenty"), "Edit transaction reference", true,
         "Weekly shop, it's \"big\" ''", "A reference longer t"},
        {'D', Cancel{}, "Edit transaction description", false, "Weekly shop, it's \"big\" ''", "A reference longer t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        host.clear();
        host.answer(c.answer);
        EXPECT_EQ(edit_txn_text(core(), id, read(id).narrative, c.which), c.done);
        EXPECT_EQ(host.questions(), QStringList{c.title});
        const TTxn after = read(id);
        EXPECT_EQ(after.narrative, c.narrative);
        EXPECT_EQ(after.ref, c.ref);
        EXPECT_EQ(snapshot().section("--\n", 1, 1), pstgs_before) << "postings untouched";
        EXPECT_EQ(QString::number(sql_int("select datediff(second from timestamp '2000-01-01 00:00:00' to editts) "
                                          "from txn where id = " +
                                          QString::number(id))),
                  editts)
            << "stamps untouched";
    }
    host.clear();
    host.answer(QString("x"));
    // An unknown id returns false with "Txn not found 99".
    EXPECT_FALSE(edit_txn_text(core(), 99, "", 'D'));
    EXPECT_EQ(host.messages(), QStringList{"Txn not found 99"});
}

}  // namespace
}  // namespace posting_testing
