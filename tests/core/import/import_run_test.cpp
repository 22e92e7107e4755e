// Importing statements into a ledger: every sample file posting by posting, a second import
// that creates nothing, a repeater instance confirmed by a line, a transfer imported from
// both sides, the payee rules, the currency check, the closing balance and the reconcile
// call, and an import that stops half-way leaving nothing.

#include <gtest/gtest.h>

#include "core/import/import_run.h"
#include "core/import/import_tables.h"
#include "core/import/payee_rules.h"
#include "core/import/statement_file.h"
#include "core/posting/txn_save.h"
#include "core/store/txnrows.h"
#include "support/repeater_fixture.h"

using namespace mintor;
using testing_support::ledger_invariants_hold;

namespace posting_testing {

namespace {
// The data folder macro is joined to the literal at compile time, so the path is fixed when the
// test is built.
QString sample(const char* name) { return QStringLiteral(MINTOR_TEST_DATA_DIR "/import/") + QLatin1String(name); }

// Fills only the fields the matching reads. bank_id is empty by default, so such a line carries no
// id that an earlier import could know.
StatementLine line(Date d, qint64 amount, const QString& payee, const QString& bank_id = QString()) {
    StatementLine l;
    l.date = d;
    l.amount = amount;
    l.payee = payee;
    l.bank_id = bank_id;
    return l;
}
}  // namespace

// Builds on the repeater fixture's ledger and adds an external "Card" account for the transfer
// test. Food becomes the category that unattended defaults fall back to, and the host's record is
// cleared so each test sees only its own questions.
class ImportRunTest : public RepeaterTest {
protected:
    void SetUp() override {
        RepeaterTest::SetUp();
        card = add_acc(kTypeExternal, "Card");
        core().settings.default_ctgy_id = food;
        host.clear();
    }
    // Reads with default options, so the format and settings are detected from the file. If the
    // read fails, the test fails with the reader's own words and the statement comes back empty.
    Statement file(const char* name) {
        StatementReadOptions opts;
        Statement st;
        ReadError err;
        EXPECT_TRUE(read_statement_file(sample(name), opts, st, err)) << err.text().toStdString();
        return st;
    }
    // On a refusal the preview comes back as prepare_import left it, and the failure message
    // carries prepare_import's error text.
    ImportPreview preview(int acc, const Statement& st) {
        ImportPreview pv;
        QString error;
        EXPECT_TRUE(prepare_import(core(), acc, st, pv, error)) << error.toStdString();
        return pv;
    }
    // Anything other than Done fails the test and prints what import_problems lists for the
    // preview, which is usually a line without its counterparty.
    ImportOutcome commit(ImportPreview& pv) {
        ImportOutcome out;
        EXPECT_EQ(commit_import(core(), pv, out), ImportResult::Done) << import_problems(core(), pv).join(", ").toStdString();
        return out;
    }
    // Collects each line's match status in line order, so that a whole preview can be compared in
    // one expectation.
    std::vector<LineStatus> statuses(const ImportPreview& pv) {
        std::vector<LineStatus> s;
        for (const ImportLine& l : pv.lines) s.push_back(l.match.status);
        return s;
    }
    // Reads the reconcile code of the posting that txnid makes on objid; 1 marks a posting
    // confirmed by a statement.
    int reconcode(int txnid, int objid) { return pstg(txnid, objid).reconcode; }
    int card = 0;
};

// Each sample file into a fresh ledger, unattended (counterparties after the payees, the
// default category): every line one transaction, its postings as the rules give them.
TEST_F(ImportRunTest, EverySampleFileBecomesItsTransactionsPostingByPosting) {
    // The amounts are the lines' figures in hundredths as seen from the account: negative means
    // paid out, e.g. -4560 is 45.60 paid.
    struct Case {
        const char* file;
        std::vector<qint64> amounts;
    } cases[] = {
        {"current.ofx", {250000, -4560, -12000}},
        {"card.qif", {-2350, -8000, 15000}},
        {"bank.qif", {-125000, 250000}},
        {"simple.csv", {-1230, 250000, -12000}},
        {"bank_de.csv", {-840, 125, -125000}},
    };
    // the counterparties stay from file to file: one opened by a later line is asked about,
    // as the transaction form asks, and its open date revised
    host.set_default_answer(true);
    // Only txn and pstg are emptied between files and accounts are kept, so a counterparty made by
    // an earlier file is found again by name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        sql("delete from pstg");
        sql("delete from txn");
        const Statement st = file(c.file);
        ImportPreview pv = preview(bank, st);
        apply_unattended_defaults(core(), pv);
        const ImportOutcome out = commit(pv);
        ASSERT_EQ(out.txnids.size(), c.amounts.size());
        for (size_t i = 0; i < c.amounts.size(); ++i) {
            // The lambda lets t stay const while read_txn's success is still checked.
            const TTxn t = [&] {
                TTxn r;
                EXPECT_TRUE(read_txn(core(), out.txnids[i], r));
                return r;
            }();
            const qint64 a = c.amounts[i];
            // The sign picks the type and amt keeps the size. For -4560 the type is 'P' with amt
            // 4560; for 250000 it is 'R' with amt 250000.
            EXPECT_EQ(t.type, a < 0 ? QChar('P') : QChar('R')) << i;
            EXPECT_EQ(t.amt, qAbs(a)) << i;
            EXPECT_EQ(t.txndate, st.lines[i].date) << i;
            EXPECT_EQ(t.accid1, bank);
            EXPECT_EQ(t.accid4, food) << "the default category";
            // A counterparty made from a payee takes the line's text cut to its first 40
            // characters.
            EXPECT_EQ(acc(t.accid2).name, line_text(st.lines[i]).left(40)) << "a counterparty named after the payee";
            const TPstg p = pstg(t.id, bank);
            // There are three postings: the account takes a, the counterparty -a, and the category
            // a. For -4560 these are bank -4560, counterparty +4560 and food -4560.
            EXPECT_EQ(p.amt, a) << i;
            EXPECT_EQ(p.reconcode, 1) << "the statement confirms the account's posting";
            EXPECT_EQ(pstg(t.id, t.accid2).amt, -a);
            EXPECT_EQ(pstg(t.id, food).amt, a);
            EXPECT_EQ(posted_accounts(t.id).size(), 3);
        }
        EXPECT_TRUE(ledger_invariants_hold(core()));
    }
    // Latin-1 text arrives as read
    EXPECT_EQ(sql_int("select count(*) from txn where narrative = 'Bäckerei Müller'"), 1);
    EXPECT_EQ(sql_int("select count(*) from account where type2 = 4 and name = 'Café Rouge'"), 1);
}

TEST_F(ImportRunTest, ImportingTheSameFileTwiceCreatesNothingTheSecondTime) {
    for (const char* name : {"current.ofx", "simple.csv"}) {
        SCOPED_TRACE(name);
        const Statement st = file(name);
        ImportPreview first = preview(bank, st);
        apply_unattended_defaults(core(), first);
        commit(first);
        // These counts are taken after the first import, so the second one must leave all three
        // unchanged.
        const qint64 txns_before = txns(), pstgs_before = pstgs(), accs_before = sql_int("select count(*) from account");

        ImportPreview again = preview(bank, st);
        apply_unattended_defaults(core(), again);
        for (const ImportLine& l : again.lines) {
            EXPECT_EQ(l.match.status, LineStatus::Duplicate);
            EXPECT_FALSE(l.take);
            EXPECT_TRUE(line_becomes(again, l).startsWith(QStringLiteral("skipped")));
        }
        const ImportOutcome out = commit(again);
        EXPECT_EQ(out.created, 0);
        EXPECT_EQ(out.skipped, int(st.lines.size()));
        EXPECT_EQ(txns(), txns_before);
        EXPECT_EQ(pstgs(), pstgs_before);
        EXPECT_EQ(sql_int("select count(*) from account"), accs_before);
    }
    // The count is still 3 after both files and both rounds, so a repeated import stores no bank
    // id again and the CSV lines add none.
    EXPECT_EQ(sql_int("select count(*) from impbankid"), 3) << "the OFX lines' bank ids, once each";
}

TEST_F(ImportRunTest, ABankIdKnownFromAnEarlierImportIsADuplicateOnlyWithItsAmountNearItsDate) {
    Statement st;
    // Bank id X1 with -10.00 on 2024-03-01 is committed first; the three previews below vary the
    // date or the amount under that same id.
    st.lines = {line({2024, 3, 1}, -1000, "Shop", "X1")};
    ImportPreview pv = preview(bank, st);
    commit(pv);
    st.lines[0].date = {2024, 3, 3};  // the bank moved it a little: the same transaction
    EXPECT_EQ(preview(bank, st).lines[0].match.status, LineStatus::Duplicate);
    st.lines[0].date = {2024, 3, 20};  // weeks later under the same id: another transaction
    EXPECT_EQ(preview(bank, st).lines[0].match.status, LineStatus::New);
    st.lines[0].date = {2024, 3, 1};
    st.lines[0].amount = -2000;  // another amount under the same id
    EXPECT_EQ(preview(bank, st).lines[0].match.status, LineStatus::New);
}

TEST_F(ImportRunTest, ALineMatchingARepeaterInstanceReconcilesIt) {
    const TRptr m = master('M', 1, {2024, 3, 1}, 'P', 2500);
    generate(m.id, {2024, 3, 31});
    // txndate is held as a yyyymmdd integer, so 20240301 selects the instance that generate made
    // for 1 March.
    const int inst = int(sql_int("select id from txn where masterid = " + QString::number(m.id) + " and txndate = 20240301"));
    ASSERT_GT(inst, 0);
    Statement st;
    // The two lines have the same date and amount. Only the first is Matched to the instance, and
    // the second stays New because the instance is already spoken for.
    st.lines = {line({2024, 3, 3}, -2500, "STANDING ORDER RENT"), line({2024, 3, 3}, -2500, "SHOP")};
    ImportPreview pv = preview(bank, st);
    EXPECT_EQ(statuses(pv), (std::vector<LineStatus>{LineStatus::Matched, LineStatus::New}))
        << "an instance answers one line only";
    EXPECT_EQ(pv.lines[0].match.txnid, inst);
    EXPECT_EQ(line_becomes(pv, pv.lines[0]), "reconciles txn " + QString::number(inst));
    const qint64 before = txns();
    // The unmatched line is left out so that the commit writes no transaction, and only the
    // reconcile of the instance is counted.
    pv.lines[1].take = false;
    const ImportOutcome out = commit(pv);
    EXPECT_EQ(out.matched, 1);
    EXPECT_EQ(txns(), before);
    EXPECT_EQ(reconcode(inst, bank), 1);
    EXPECT_EQ(reconcode(inst, shop), 0) << "only the account's own posting";
    // a line further than a few days away does not match
    sql("update pstg set reconcode = 0");
    // The line is dated kMatchDays + 1 days after the instance, one day outside the window, so it
    // is not matched.
    st.lines = {line({2024, 3, 1 + kMatchDays + 1}, -2500, "SHOP")};
    EXPECT_EQ(preview(bank, st).lines[0].match.status, LineStatus::New);
}

TEST_F(ImportRunTest, ATransferImportedFromBothSidesBecomesOneTransfer) {
    PayeeRule rule;
    rule.pattern = "card payment";
    rule.cptyid = card;
    // The rule's pattern is lower case while the line is upper case, so proposing it depends on
    // matching that ignores case.
    ASSERT_TRUE(save_payee_rule(core(), rule));
    Statement from_bank;
    from_bank.lines = {line({2024, 3, 10}, -30000, "CARD PAYMENT THANK YOU")};
    ImportPreview pv = preview(bank, from_bank);
    // The rule's counterparty is the external Card account, so the line becomes a transfer of type
    // 'C' rather than a payment.
    EXPECT_EQ(line_txn_type(pv, pv.lines[0]), QChar('C'));
    EXPECT_EQ(line_becomes(pv, pv.lines[0]), QStringLiteral("transfer to Card"));
    const ImportOutcome out = commit(pv);
    ASSERT_EQ(out.txnids.size(), 1u);
    const int tfr = out.txnids[0];

    Statement from_card;
    // This is the card's side, two days later and with the opposite sign; it matches the transfer
    // already written from the bank side.
    from_card.lines = {line({2024, 3, 12}, 30000, "PAYMENT RECEIVED")};
    ImportPreview pc = preview(card, from_card);
    EXPECT_EQ(statuses(pc), std::vector<LineStatus>{LineStatus::Matched});
    commit(pc);
    // The card-side import added no transaction; it only reconciled the card's posting of the
    // existing transfer.
    EXPECT_EQ(txns(), 1);
    EXPECT_EQ(pstg(tfr, bank).amt, -30000);
    EXPECT_EQ(pstg(tfr, card).amt, 30000);
    EXPECT_EQ(reconcode(tfr, bank), 1);
    EXPECT_EQ(reconcode(tfr, card), 1);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

TEST_F(ImportRunTest, PayeeRulesThenTheLedgerProposeAndWhatTheUserPicksIsLearned) {
    // a counterparty named as the payee, with its linked category
    TxnEntry e;
    // The saved payment teaches the ledger that shop goes with fees, which the preview then
    // proposes for the "Shop" line.
    e.rec = txn('P', bank, shop, fees, 500);
    ASSERT_EQ(save_entered_txn(core(), e), EntrySave::Saved);
    Statement st;
    st.lines = {line({2024, 3, 5}, -700, "Shop"), line({2024, 3, 6}, -800, "MEGASTORE 123"),
                line({2024, 3, 7}, -900, "MEGASTORE 456")};
    ImportPreview pv = preview(bank, st);
    EXPECT_EQ(pv.lines[0].cptyid, shop);
    EXPECT_EQ(pv.lines[0].ctgyid, fees);
    EXPECT_EQ(pv.lines[1].cptyid, 0);
    EXPECT_EQ(line_becomes(pv, pv.lines[1]), QStringLiteral("no counterparty yet"));
    ImportOutcome out;
    // A line without a counterparty stops the whole commit as NotReady before anything is written.
    EXPECT_EQ(commit_import(core(), pv, out), ImportResult::NotReady);
    EXPECT_EQ(import_problems(core(), pv),
              (QStringList{QStringLiteral("line 0: no counterparty"), QStringLiteral("line 0: no counterparty")}));
    EXPECT_EQ(txns(), 1) << "nothing written";
    pick_line_accounts(core(), pv, 1, shop, food);
    pick_line_accounts(core(), pv, 2, shop, food);
    commit(pv);
    // the picked payee now has a rule; a user's rule with a longer text wins
    PayeeProposer p(core());
    // The learned rule holds the payee in lower case, and it matches the text passed here.
    EXPECT_EQ(p.propose("megastore 123", "", false).cptyid, shop);
    PayeeRule mine;
    mine.pattern = "X MEGASTORE 123";  // longer than the learned "megastore 123"
    mine.cptyid = employer;
    mine.ctgyid = salary;
    ASSERT_TRUE(save_payee_rule(core(), mine));
    PayeeProposer p2(core());
    // Both patterns occur in the text, and the longer user rule, at 15 characters against 13, wins
    // with its category salary.
    const PayeeProposal got = p2.propose("x MEGASTORE 123 y", "", false);
    EXPECT_TRUE(got.from_rule);
    EXPECT_EQ(got.ctgyid, salary);
}

TEST_F(ImportRunTest, UnattendedCounterpartiesAreCreatedOnceThenReused) {
    Statement st;
    st.lines = {line({2024, 3, 5}, -700, "NEWCO"), line({2024, 3, 6}, -800, "NEWCO")};
    ImportPreview pv = preview(bank, st);
    apply_unattended_defaults(core(), pv);
    // The preview's words name the counterparty to be made and the default category, before
    // anything is written.
    EXPECT_EQ(line_becomes(pv, pv.lines[0]), QStringLiteral("payment to new counterparty \"NEWCO\" (default category Food)"));
    commit(pv);
    // Both NEWCO lines of one import share a single new account instead of making one each.
    EXPECT_EQ(sql_int("select count(*) from account where name = 'NEWCO'"), 1);
    st.lines = {line({2024, 3, 20}, -900, "NEWCO")};
    ImportPreview next = preview(bank, st);
    // The later import finds NEWCO by its account name, so it proposes the counterparty without
    // applying unattended defaults.
    EXPECT_GT(next.lines[0].cptyid, 0) << "found by its name";
    commit(next);
    EXPECT_EQ(sql_int("select count(*) from account where name = 'NEWCO'"), 1);
    // Every transaction written in this test points at the same counterparty.
    EXPECT_EQ(sql_int("select count(distinct accid2) from txn"), 1);
}

TEST_F(ImportRunTest, TheStatementMustBeInTheAccountsCurrencyAndAccountExternal) {
    Statement st;
    st.ccy = "USD";
    st.lines = {line({2024, 3, 5}, -700, "Shop")};
    ImportPreview pv;
    QString error;
    // bank is in GBP, so the whole USD statement is refused at prepare time, while usd_bank takes
    // it.
    EXPECT_FALSE(prepare_import(core(), bank, st, pv, error));
    EXPECT_EQ(error, QStringLiteral("Statement currency USD does not match the account's GBP"));
    EXPECT_TRUE(prepare_import(core(), usd_bank, st, pv, error)) << error.toStdString();
    // food is a category rather than an external account, so it cannot receive a statement
    // whatever the currency.
    EXPECT_FALSE(prepare_import(core(), food, st, pv, error));
    EXPECT_EQ(error, QStringLiteral("\"Food\" is not an external account"));
}

TEST_F(ImportRunTest, AnImportThatStopsHalfWayLeavesNothing) {
    Statement st;
    // The first line is valid on its own; the second is what stops the commit, which shows that
    // the first line's work is undone too.
    st.lines = {line({2024, 3, 1}, -1000, "A", "B1"), line({2024, 2, 1}, -500, "B", "B2")};  // no USD rate on 2024-02-01
    ImportPreview pv = preview(usd_bank, st);
    apply_unattended_defaults(core(), pv);
    // The host answers Cancel to the question about the missing rate, and the commit returns
    // Declined.
    host.set_default_answer(testing_support::Cancel{});
    ImportOutcome out;
    EXPECT_EQ(commit_import(core(), pv, out), ImportResult::Declined);
    EXPECT_EQ(txns(), 0);
    EXPECT_EQ(pstgs(), 0);
    // Neither counterparty A nor B survives and no bank id is stored, so the whole commit is
    // undone as one.
    EXPECT_EQ(sql_int("select count(*) from account where type2 = 4 and name in ('A', 'B')"), 0);
    EXPECT_EQ(sql_int("select count(*) from impbankid"), 0);
}

TEST_F(ImportRunTest, ClosingBalanceIsCheckedAndReconciledThroughTheCall) {
    // The import tables are created by the first import, not by opening the ledger.
    ASSERT_FALSE(import_tables_exist(core())) << "created on first need only";
    const Statement st = file("current.ofx");
    ImportPreview pv = preview(bank, st);
    apply_unattended_defaults(core(), pv);
    commit(pv);
    EXPECT_TRUE(import_tables_exist(core()));
    BalanceCheck c = check_closing_balance(core(), bank, st);
    EXPECT_TRUE(c.agrees) << c.text.toStdString();
    // The running balance of the account on the statement's closing date equals the file's closing
    // balance, 2,334.40.
    EXPECT_EQ(c.running, 233440);
    struct Call {
        int accid;
        Date date;
        qint64 balance;
    };
    std::vector<Call> calls;
    // The callback records its arguments and returns 77, to show that reconcile_statement hands
    // back the callback's own result.
    const int result = reconcile_statement(core(), bank, st, [&](Core&, int a, Date d, qint64 b) {
        calls.push_back({a, d, b});
        return 77;
    });
    EXPECT_EQ(result, 77);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].accid, bank);
    EXPECT_EQ(calls[0].date, (Date{2024, 3, 31}));
    EXPECT_EQ(calls[0].balance, 233440);

    // a payment typed after the statement's date leaves the balance on that date alone; one
    // inside it makes them disagree, and the words say so
    TxnEntry e;
    // This payment of 10.00 falls on 20 March, inside the statement, so the running balance on 31
    // March drops to 233440 - 1000 = 232440, which is 2,324.40 against the statement's 2,334.40.
    e.rec = txn('P', bank, shop, food, 1000, {2024, 3, 20});
    ASSERT_EQ(save_entered_txn(core(), e), EntrySave::Saved);
    c = check_closing_balance(core(), bank, st);
    EXPECT_FALSE(c.agrees);
    EXPECT_EQ(c.text, QStringLiteral("Running balance on 2024-03-31 is 2,324.40 but the statement's closing balance "
                                     "is 2,334.40 (difference 10.00)"));
}

}  // namespace posting_testing

namespace posting_testing {

// The transaction form's checks on an import: a line after the account's close date asks what
// the form asks (and no refuses the import, nothing written); a figure in another currency
// than the account's is refused before anything.
TEST_F(ImportRunTest, AClosedAccountAndAnotherCurrencyAreNotPassedSilently) {
    Tacc a = acc(bank);
    // The account closes on 1 February, so the line of 5 March falls after the close date and
    // raises the form's question.
    a.closedate = {2024, 2, 1};
    ASSERT_TRUE(save_acc(core(), a));
    Statement st;
    st.lines = {line({2024, 3, 5}, -700, "Shop")};
    ImportPreview pv = preview(bank, st);
    // Answering no to that question makes the commit Declined and leaves nothing written.
    host.set_default_answer(false);
    ImportOutcome out;
    EXPECT_EQ(commit_import(core(), pv, out), ImportResult::Declined);
    EXPECT_EQ(host.questions().filter("\"Bank\"is closed - continue anyway? ?").size(), 1)
        << host.questions().join(" | ").toStdString();
    EXPECT_EQ(txns(), 0);

    // A line naming its own currency is checked against the account's currency at prepare time,
    // before any question is asked.
    st.lines[0].ccy = "EUR";  // "EUR -7.00" in the file
    QString error;
    EXPECT_FALSE(prepare_import(core(), bank, st, pv, error));
    EXPECT_EQ(error, QStringLiteral("line 0: the amount is in EUR, the account is in GBP"));
}

}  // namespace posting_testing
