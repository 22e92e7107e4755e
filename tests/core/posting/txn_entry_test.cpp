// Building a transaction from the input form's boxes: every refusal in its order (the message,
// nothing written), the questions about dates, repeats and batches, the record built for each
// kind of entry, the split arithmetic, the FX amounts and pre-filling from an account.
#include <gtest/gtest.h>

#include <functional>

#include "core/accounts/acc_typing.h"
#include "core/posting/entry_selections.h"
#include "core/store/acctypes.h"
#include "core/posting/txn_entry.h"
#include "core/store/accounts.h"
#include "qwellib/amounts.h"
#include "support/posting_fixture.h"

using namespace mintor;
using testing_support::ledger_invariants_hold;

namespace posting_testing {

// Fixture for building entries: payment() supplies a baseline form that each test edits, build()
// runs build_entry against the fixture's core, and accounts() counts account rows so the refusal
// loop can tell whether a refused build still wrote one.
class TxnEntryTest : public PostingTest {
public:
    using PostingTest::core;  // the case table changes settings

protected:
    // Baseline GBP payment of 10.00 from bank to shop, categorised as food and dated 2024-03-01.
    // It builds as given (see the date tests), so each refusal case changes only the boxes needed
    // to trip one check. fx_ccy is preset to USD so the FX cases need only a foreign account and
    // amount; one case overrides it to GBP.
    EntryForm payment() {
        EntryForm f;
        f.type = EntryType::Payment;
        f.actual_on = true;
        f.actual_text = "2024-03-01";
        f.ccy = "GBP";
        f.amount_text = "10.00";
        f.ext_acc = bank;
        f.cpty = shop;
        f.int_acc = food;
        f.fx_ccy = "USD";
        return f;
    }
    // out is only read when this returns true; on false the tests check host messages or questions
    // instead.
    bool build(const EntryForm& f, EntryBuilt& out) { return build_entry(core(), f, out); }
    // Compared before and after each refused build, because a credit entry can lead to a
    // counterparty credit account being written (see CreditPostsToTheCounterpartysCreditAccount).
    qint64 accounts() { return sql_int("select count(*) from account"); }
};

// One row of the refusal table: name labels the trace, change edits the baseline form and may also
// edit the fixture's settings, and message must be the only message the host receives.
struct Refusal {
    const char* name;
    std::function<void(EntryForm&, TxnEntryTest&)> change;
    const char* message;
};

TEST_F(TxnEntryTest, EveryRefusalIsToldAndNothingIsWritten) {
    // Where a case leaves several things wrong, its expected message shows which check runs first.
    // For example, "split without first account" expects the internal-account message rather than
    // "Category not specified".
    const std::vector<Refusal> cases{
        {"no date", [](EntryForm& f, TxnEntryTest&) { f.actual_on = false; },
         "One or both of Actual Transaction/Posting Dates must be completed"},
        {"posting date not offered", [](EntryForm& f, TxnEntryTest&) {
             f.actual_on = false;
             f.posting_on = true;
             f.posting_text = "2024-03-02";
             // A posting date that the form did not offer is ignored, so this form counts as
             // having no date at all.
             f.posting_offered = false;
         }, "One or both of Actual Transaction/Posting Dates must be completed"},
        {"repeat with posting date", [](EntryForm& f, TxnEntryTest&) {
             f.posting_on = true;
             f.posting_text = "2024-03-02";
             f.repeat = true;
             // A valid frequency is given so that the refusal comes from the posting date and not
             // from a missing frequency.
             f.freq = 'M';
         }, "Posting dates not supported on Repeaters (sorry)"},
        {"equal dates", [](EntryForm& f, TxnEntryTest&) {
             f.posting_on = true;
             // Same text as the baseline actual date, so the two dates are equal.
             f.posting_text = "2024-03-01";
         }, "\"Actual txn date\" and \"posting date\" must not be the same"},
        {"bad date", [](EntryForm& f, TxnEntryTest&) { f.actual_text = "1st March"; }, "Invalid date \"1st March\""},
        {"no amount", [](EntryForm& f, TxnEntryTest&) { f.amount_text = " "; }, "Amount not specified"},
        {"negative amount", [](EntryForm& f, TxnEntryTest&) { f.amount_text = "-5.00"; }, "Amount must be >= 0"},
        {"no counterparty", [](EntryForm& f, TxnEntryTest&) { f.cpty = 0; }, "Counterparty not specified"},
        {"no counterparty on credit", [](EntryForm& f, TxnEntryTest&) {
             f.cpty = 0;
             // The counterparty check still comes first on a credit entry. The loop's account
             // count then shows that no credit account was made for the missing counterparty.
             f.credit = true;
         }, "Counterparty not specified"},
        {"no external account", [](EntryForm& f, TxnEntryTest&) { f.ext_acc = 0; }, "External account not specified"},
        {"external account in USD", [](EntryForm& f, TxnEntryTest& t) { f.ext_acc = t.usd_bank; },
         "Account/currency mismatch"},
        {"USD payment on credit", [](EntryForm& f, TxnEntryTest& t) {
             f.ccy = "USD";
             f.ext_acc = t.usd_bank;
             // The currency and the external account agree here, yet with credit set the entry is
             // still refused as a mismatch.
             f.credit = true;
         }, "Account/currency mismatch"},
        {"no category", [](EntryForm& f, TxnEntryTest&) { f.int_acc = 0; }, "Category not specified"},
        {"transfer without to", [](EntryForm& f, TxnEntryTest& t) {
             f.type = EntryType::Transfer;
             // A transfer with only a from account reports the missing to account with the
             // external-account message.
             f.from_acc = t.bank;
         }, "External account not specified"},
        {"transfer to itself", [](EntryForm& f, TxnEntryTest& t) {
             f.type = EntryType::Transfer;
             f.from_acc = f.to_acc = t.bank;
         }, "From & To accounts must be different"},
        {"transfer to USD", [](EntryForm& f, TxnEntryTest& t) {
             f.type = EntryType::Transfer;
             f.from_acc = t.bank;
             f.to_acc = t.usd_bank;
         }, "Account/currency mismatch"},
        {"internal transfer without from", [](EntryForm& f, TxnEntryTest& t) {
             f.type = EntryType::Transfer;
             f.internal_tfr = true;
             // For an internal transfer, a missing from account is reported as the internal
             // account.
             f.to_acc = t.savings;
         }, "Internal account not specified"},
        {"FX without foreign account", [](EntryForm& f, TxnEntryTest&) {
             f.type = EntryType::FX;
             f.fx_amount_text = "12.50";
         }, "Foreign ccy external account not specified"},
        {"FX without foreign amount", [](EntryForm& f, TxnEntryTest& t) {
             f.type = EntryType::FX;
             // The foreign amount box is left at its default; an empty amount counts as invalid.
             f.fx_acc = t.usd_bank;
         }, "Invalid foreign currency amount"},
        {"FX bad commission", [](EntryForm& f, TxnEntryTest& t) {
             f.type = EntryType::FX;
             f.fx_acc = t.usd_bank;
             f.fx_amount_text = "12.50";
             f.commission_text = "abc";
         }, "Invalid commission amount"},
        {"FX in the home currency", [](EntryForm& f, TxnEntryTest& t) {
             f.type = EntryType::FX;
             f.fx_acc = t.usd_bank;
             f.fx_amount_text = "12.50";
             // GBP equals the form's ccy, so the foreign currency is the home one.
             f.fx_ccy = "GBP";
         }, "Fgn ccy = home ccy"},
        {"FX foreign account in GBP", [](EntryForm& f, TxnEntryTest& t) {
             f.type = EntryType::FX;
             // cash is a GBP account, which does not match the preset foreign currency USD.
             f.fx_acc = t.cash;
             f.fx_amount_text = "12.50";
         }, "Account/currency mismatch"},
        {"cashback without cash account", [](EntryForm& f, TxnEntryTest& t) {
             // Safe to change, because the loop resets cashback_acc_id to cash before every case.
             t.core().settings.cashback_acc_id = 0;
             f.cashback = true;
             f.cashback_text = "20.00";
         }, "No cashback account selected"},
        {"cashback into a USD account", [](EntryForm& f, TxnEntryTest& t) {
             t.core().settings.cashback_acc_id = t.usd_bank;
             f.cashback = true;
             f.cashback_text = "20.00";
         }, "Account/currency mismatch"},
        {"repeat without frequency", [](EntryForm& f, TxnEntryTest&) {
             f.repeat = true;
             // A blank frequency counts as omitted.
             f.freq = ' ';
         }, "Repeat frequency omitted"},
        {"batch number not a number", [](EntryForm& f, TxnEntryTest&) {
             f.batch = BatchChoice::AddToExisting;
             f.batch_text = "x";
         }, "Batchnum invalid"},
        {"split incomplete", [](EntryForm& f, TxnEntryTest& t) {
             f.split = true;
             f.split_total_text = "100.00";
             // Only the total is given, so neither split part can be derived.
             f.split_acc2 = t.fees;
         }, "Invalid / incomplete Split details"},
        {"split without first account", [](EntryForm& f, TxnEntryTest& t) {
             f.split = true;
             f.int_acc = 0;
             f.split_total_text = "100.00";
             f.split1_text = "30.00";
             f.split_acc2 = t.fees;
         }, "Internal account not specified"},
        {"description too long", [](EntryForm& f, TxnEntryTest&) { f.description = QString(41, 'd'); },
         "Description is longer than 40 characters"},
    };
    const qint64 accs = accounts();
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases change this setting, so it is restored before every case to keep cases
        // independent.
        core().settings.cashback_acc_id = cash;
        // Cleared so the message comparison sees only this case's output.
        host.clear();
        EntryForm f = payment();
        c.change(f, *this);
        EntryBuilt out;
        EXPECT_FALSE(build(f, out));
        // Exactly one message, equal to the expected one; a second message would fail the
        // comparison.
        EXPECT_EQ(host.messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(txns(), 0);
        EXPECT_EQ(accounts(), accs) << "no credit account made for nobody";
    }
}

// With only a posting date, txndate and date2 both take that date and actualtxndate stays null.
// Each of the payment's three accounts (bank, shop, food) gets a posting on 2024-03-05.
TEST_F(TxnEntryTest, OnlyThePostingDateGivesTxndateAndDate2) {
    EntryForm f = payment();
    f.actual_on = false;
    f.posting_on = true;
    f.posting_text = "2024-03-05";
    EntryBuilt out;
    ASSERT_TRUE(build(f, out));
    EXPECT_EQ(out.entry.rec.txndate, (Date{2024, 3, 5}));
    EXPECT_EQ(out.entry.rec.date2, (Date{2024, 3, 5}));
    EXPECT_TRUE(is_null_date(out.entry.rec.actualtxndate));
    ASSERT_EQ(save_entered_txn(core(), out.entry), EntrySave::Saved);
    EXPECT_EQ(sql_int("select count(*) from pstg where pstgdate = 20240305"), 3);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

// With both dates, txndate is the actual date and date2 the posting date. The amount text 10.00 is
// stored as 1000, and a payment gets type 'P'.
TEST_F(TxnEntryTest, BothDatesTxndateIsTheActualDate) {
    EntryForm f = payment();
    f.posting_on = true;
    f.posting_text = "2024-03-04";
    EntryBuilt out;
    ASSERT_TRUE(build(f, out));
    EXPECT_EQ(out.entry.rec.txndate, (Date{2024, 3, 1}));
    EXPECT_EQ(out.entry.rec.date2, (Date{2024, 3, 4}));
    EXPECT_EQ(out.entry.rec.accid1, bank);
    EXPECT_EQ(out.entry.rec.amt, 1000);
    EXPECT_EQ(out.entry.rec.type, QChar('P'));
}

TEST_F(TxnEntryTest, QuestionsAboutDatesOutsideThePeriodAndBeforeTheStart) {
    EntryForm f = payment();
    f.actual_text = "2024-04-02";
    EntryBuilt out;
    // The answer is queued before the build because the question is asked during it. A "no"
    // refuses the build, and a "yes" on a fresh try lets the same form through.
    host.answer_no();
    EXPECT_FALSE(build(f, out));
    EXPECT_EQ(host.questions(), QStringList{"Txn date 2024-04-02 is outside period - OK ?"});
    host.clear();
    host.answer_yes();
    EXPECT_TRUE(build(f, out));

    // The start date is moved to the baseline date so that 2024-02-20 falls before it.
    core().params.start_date = Date{2024, 3, 1};
    f.actual_text = "2024-02-20";
    host.clear();
    host.answer_no();
    EXPECT_FALSE(build(f, out));
    EXPECT_EQ(host.questions(), QStringList{"Txn date before DB start date - OK ?"});
}

// The reminder question depends on frequency, increment and reminder: M/1 and W/2 are not asked,
// M/3 and Y/1 are, and a reminder of 5 on M/3 stops the question. A "no" answer refuses the build.
// When no question is asked, the record becomes a master carrying the frequency, until date and
// start date.
TEST_F(TxnEntryTest, TheReminderQuestionByFrequencyAndIncrement) {
    struct Case {
        QChar freq;
        const char* inc;
        const char* reminder;
        bool asked;
    };
    for (const Case& c : {Case{'M', "1", "", false}, Case{'M', "3", "", true}, Case{'M', "3", "5", false},
                          Case{'Y', "1", "", true}, Case{'W', "2", "", false}}) {
        // The trace label joins frequency, increment and reminder, for example "M35".
        SCOPED_TRACE(std::string(1, char(c.freq.unicode())) + c.inc + c.reminder);
        host.clear();
        EntryForm f = payment();
        f.repeat = true;
        f.freq = c.freq;
        f.increment_text = c.inc;
        f.reminder_text = c.reminder;
        f.until_text = "2024-12-31";
        // An answer is queued only when the question is expected, so an unexpected question shows
        // up in the count below.
        if (c.asked) host.answer_no();
        EntryBuilt out;
        EXPECT_EQ(build(f, out), !c.asked);
        EXPECT_EQ(host.questions().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(host.questions().front(), " No reminder, are you sure?");
        } else {
            EXPECT_EQ(out.entry.rec.kind, TxnKind::Master);
            EXPECT_EQ(out.entry.rec.freq, c.freq);
            EXPECT_EQ(out.entry.rec.enddate, (Date{2024, 12, 31}));
            EXPECT_EQ(out.entry.rec.startdate, (Date{2024, 3, 1}));
        }
    }
}

// On credit, accid1 is replaced by the counterparty's credit account, named here "Shop owes", and
// the entry then saves with balanced postings.
TEST_F(TxnEntryTest, CreditPostsToTheCounterpartysCreditAccount) {
    EntryForm f = payment();
    f.credit = true;
    EntryBuilt out;
    ASSERT_TRUE(build(f, out));
    ASSERT_GT(out.credit_acc, 0);
    EXPECT_EQ(out.entry.rec.accid1, out.credit_acc);
    EXPECT_EQ(acc_name(core(), out.credit_acc), "Shop owes");
    ASSERT_EQ(save_entered_txn(core(), out.entry), EntrySave::Saved);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

// FX deal: 100.00 GBP buys 125.00 USD with 2.50 commission. The ref is built from the rate text,
// and the batch is left at -1 for the save to settle. The save writes three transactions (main,
// commission, second leg) in one batch. The bank pays 10000 + 250 = 10250, and the USD account
// receives 12500.
TEST_F(TxnEntryTest, AnFxDealWithCommission) {
    EntryForm f = payment();
    f.type = EntryType::FX;
    f.amount_text = "100.00";
    f.fx_acc = usd_bank;
    f.fx_amount_text = "125.00";
    f.commission_text = "2.50";
    f.rate_text = "1.25000";
    EntryBuilt out;
    ASSERT_TRUE(build(f, out));
    EXPECT_EQ(out.entry.rec.ref, "FX, rate = 1.25000");
    EXPECT_EQ(out.entry.rec.batchnum, -1);
    ASSERT_EQ(save_entered_txn(core(), out.entry), EntrySave::Saved);
    EXPECT_EQ(txns(), 3);
    EXPECT_EQ(sql_int("select count(distinct batchnum) from txn"), 1);
    EXPECT_EQ(sql_int("select amt from pstg where objid = " + QString::number(usd_bank)), 12500);
    EXPECT_EQ(sql_int("select sum(amt) from pstg where objid = " + QString::number(bank)), -10250);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

// A negative cashback is cash paid out: the cash account posting is -2000, and the cashback
// companion is a second 'P' transaction beside the main one.
TEST_F(TxnEntryTest, ANegativeCashbackIsCashPaid) {
    EntryForm f = payment();
    f.cashback = true;
    f.cashback_text = "-20.00";
    EntryBuilt out;
    ASSERT_TRUE(build(f, out));
    ASSERT_EQ(save_entered_txn(core(), out.entry), EntrySave::Saved);
    EXPECT_EQ(sql_int("select amt from pstg where objid = " + QString::number(cash)), -2000);
    EXPECT_EQ(sql_int("select count(*) from txn where \"type\" = 'P'"), 2);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

// check_split fills in the missing one of total, first and second part and rewrites all three as
// formatted amounts. 100 - 30 gives 70.00; 100 - 25 gives 75.00, with "25" shown as 25.00; 30 + 70
// gives a total of 100.00. It fails when the parts do not add up (30 + 80), when a part exceeds
// the total (130), or when only the total is given.
TEST_F(TxnEntryTest, TheSplitArithmetic) {
    struct Case {
        const char *t, *a, *b;
        bool ok;
        const char *rt, *ra, *rb;
    };
    for (const Case& c : {Case{"100.00", "30.00", "", true, "100.00", "30.00", "70.00"},
                          Case{"100.00", "", "25", true, "100.00", "75.00", "25.00"},
                          Case{"", "30.00", "70.00", true, "100.00", "30.00", "70.00"},
                          Case{"100.00", "30.00", "80.00", false, "", "", ""},
                          Case{"100.00", "130.00", "", false, "", "", ""},
                          Case{"100.00", "", "", false, "", "", ""}}) {
        SCOPED_TRACE(std::string(c.t) + "/" + c.a + "/" + c.b);
        host.clear();
        QString t = c.t, a = c.a, b = c.b;
        EXPECT_EQ(check_split(t, a, b, food, fees), c.ok);
        if (c.ok) {
            EXPECT_EQ(t, c.rt);
            EXPECT_EQ(a, c.ra);
            EXPECT_EQ(b, c.rb);
        } else {
            EXPECT_TRUE(host.said("Invalid / incomplete Split details"));
        }
    }
}

// 10000 × 1.16 = 11600 foreign; 11600 / 1.16 = 10000 home. A zero rate is refused rather than
// divided by.
TEST_F(TxnEntryTest, FxAmountsFromTheRate) {
    qint64 fgn = 0, home = 0;
    ASSERT_TRUE(fx_foreign_amount(10000, 1.16, fgn));
    EXPECT_EQ(fgn, 11600);
    ASSERT_TRUE(fx_home_amount(11600, 1.16, home));
    EXPECT_EQ(home, 10000);
    EXPECT_FALSE(fx_home_amount(11600, 0, home));
}

// sel.picks holds the current form picks. prefill_for_acc places the given account in one slot of
// r and takes the other slots from the picks. Here the employer account yields type 'R' with bank
// as accid1, food as accid4, a zero amount and today's date.
TEST_F(TxnEntryTest, PrefillFromAnAccountPutsItInTheSlotOfItsType) {
    EntrySelections sel;
    sel.picks.ext_acc = bank;
    sel.picks.cpty = shop;
    sel.picks.int_acc = food;
    sel.picks.tfr_from = bank;
    sel.picks.tfr_to = cash;
    Tacc a;
    ASSERT_TRUE(read_acc(core(), employer, a));
    TTxn r;
    ASSERT_TRUE(prefill_for_acc(sel, 2, a, r));
    EXPECT_EQ(r.type, QChar('R'));
    EXPECT_EQ(r.accid1, bank);
    EXPECT_EQ(r.accid2, employer);
    EXPECT_EQ(r.accid4, food);
    EXPECT_EQ(r.amt, 0);
    EXPECT_EQ(r.txndate, qwel::today());

    ASSERT_TRUE(read_acc(core(), bank, a));
    ASSERT_TRUE(prefill_for_acc(sel, 3, a, r));  // to the bank: from would be the bank too
    EXPECT_EQ(r.type, QChar('C'));
    EXPECT_EQ(r.accid2, bank);
    EXPECT_EQ(r.accid1, cash);
    // With 4 the bank takes accid1 and the picked tfr_to, cash, takes accid2.
    ASSERT_TRUE(prefill_for_acc(sel, 4, a, r));
    EXPECT_EQ(r.accid1, bank);
    EXPECT_EQ(r.accid2, cash);

    // For savings with 3, accid1 comes from the food pick and the currency is GBP.
    ASSERT_TRUE(read_acc(core(), savings, a));
    ASSERT_TRUE(prefill_for_acc(sel, 3, a, r));
    EXPECT_EQ(r.accid2, savings);
    EXPECT_EQ(r.accid1, food);
    EXPECT_EQ(r.ccy, "GBP");
}

}  // namespace posting_testing

namespace posting_testing {

// accounts_matching returns id-first pairs for open accounts of the given types. Names starting
// with the text come before names merely containing it, and the group path is searched too. Fees
// gets a path and salary a close date, to exercise the path match and the closed exclusion.
TEST_F(TxnEntryTest, TypedLettersFindOpenAccountsNamesFirstThenPaths) {
    sql("update account set path = 'Household : ' where id = " + QString::number(fees));
    sql("update account set closedate = 20240101 where id = " + QString::number(salary));
    auto ids = [&](const std::vector<int>& types, const QString& text) {
        QList<int> out;
        for (const auto& m : accounts_matching(core(), types, text)) out << m.first;
        return out;
    };
    EXPECT_EQ(ids({kTypeCategory, kTypePot}, "s"), (QList<int>{savings, fees})) << "Savings begins with it, Fees contains it";
    EXPECT_EQ(ids({kTypeCategory}, "house"), (QList<int>{fees})) << "by its group path";
    EXPECT_EQ(ids({kTypeCategory}, "sal"), (QList<int>{})) << "a closed account is not offered";
    // Empty text matches every open external account, three in this fixture.
    EXPECT_EQ(ids({kTypeExternal}, "").size(), 3);
}

}  // namespace posting_testing
