// The postings list without its window: the query text for each choice, opening an account
// (the currency question, "Back"), the brought-forward line by "When" choice, the column
// texts, the totals, the row of a transaction and moving a posting within its day.
#include <gtest/gtest.h>

#include "core/balances/bfd_line.h"
#include "core/balances/intraday_move.h"
#include "core/balances/postings_list.h"
#include "core/db/runstate.h"
#include "core/db/runners.h"
#include "core/db/sql.h"
#include "support/maintenance_fixture.h"

using namespace mintor;

namespace {

TEST(PostingsQueryText, LinesForEachChoice) {
    PostingsQueryOptions o;
    o.acc_id = 12;
    o.type2 = kTypeExternal;
    o.ccy = "GBP";
    const QStringList base = {
        "SELECT p.txnid, p.objid, p.seq, p.pstgdate, p.dppstgdate, p.dprngbal, p.amt, p.rngbal, p.reconcode, p.recamt, "
        "p.contra, p.txntype,",
        "p.chnum, t.ref, t.narrative, t.accid4, t.cancelled, t.\"type\", t.masterid, t.instance, o.name,",
        "p.ccy as chname,",
        "p.ccy as extaccname,",
        "p.ccy as ctgyname,",
        "p.batchnum",
        "FROM pstg p LEFT JOIN account o ON o.id = p.contra",
        "LEFT JOIN txn t ON (t.id = p.txnid)",
        "WHERE (p.ccy = 'GBP')",
        "AND (p.objid = :acc)",
        "AND  (p.pstgdate >= :fromdate)",
        "ORDER BY p.ccy, p.objid, p.pstgdate, p.seq",
    };
    EXPECT_EQ(postings_query_lines(o), base);

    // present lists lines that must appear in that order; absent lists lines that must not appear
    // anywhere.
    struct Case {
        const char* what;
        std::function<void(PostingsQueryOptions&)> set;
        QStringList present;  // lines that must be there, in this order
        QStringList absent;
    };
    // Statement mode adds "pstgdate = 0" as an alternative, so the b/fd posting is listed with the
    // period's rows. All excludes date 0, and Statement mode with All drops the date line
    // entirely. The final case shows a quote in the currency doubled inside the literal.
    const Case cases[] = {
        {"Statement mode, Period+", [](auto& o) { o.running = true; },
         {"AND  ( ( p.pstgdate = 0 ) OR (p.pstgdate >= :fromdate) )"}, {"AND  (p.pstgdate >= :fromdate)"}},
        {"Period", [](auto& o) { o.when = PostingsWhen::Period; },
         {"AND  ( (p.pstgdate >= :fromdate) AND (p.pstgdate <= :todate) )"}, {}},
        {"Statement mode, Period", [](auto& o) { o.when = PostingsWhen::Period; o.running = true; },
         {"AND  ( ( p.pstgdate = 0 ) OR ( (p.pstgdate >= :fromdate) AND (p.pstgdate <= :todate) ) )"}, {}},
        {"All", [](auto& o) { o.when = PostingsWhen::All; }, {"AND  ( p.pstgdate > 0 )"}, {}},
        {"Statement mode, All: no date line",
         [](auto& o) { o.when = PostingsWhen::All; o.running = true; },
         {"AND (p.objid = :acc)", "ORDER BY p.ccy, p.objid, p.pstgdate, p.seq"}, {"AND  ( p.pstgdate > 0 )"}},
        {"payments", [](auto& o) { o.filter = PostingsFilter::Payments; },
         {"AND (p.objid = :acc)", "AND (p.txntype='P')", "AND  (p.pstgdate >= :fromdate)"}, {}},
        {"receipts", [](auto& o) { o.filter = PostingsFilter::Receipts; }, {"AND (p.txntype='R')"}, {}},
        {"transfers", [](auto& o) { o.filter = PostingsFilter::Transfers; }, {"AND (p.txntype='C')"}, {}},
        {"one channel", [](auto& o) { o.chnum = 0; o.filter = PostingsFilter::Payments; },
         {"AND (p.txntype='P')", "AND (p.chnum = :chnum)", "AND  (p.pstgdate >= :fromdate)"}, {}},
        {"all channels", [](auto& o) { o.chnum = kAllChannels; }, {}, {"AND (p.chnum = :chnum)"}},
        {"Channel, Ref column",
         [](auto& o) { o.channel_ref_column = true; },
         {"c.chname,", "LEFT JOIN txn t ON (t.id = p.txnid)", "LEFT JOIN channel c ON (c.chnum = t.chnum)"},
         {"p.ccy as chname,"}},
        {"category column",
         [](auto& o) { o.ctgy_column = true; o.channel_ref_column = true; },
         {"o4.name as ctgyname,", "LEFT JOIN channel c ON (c.chnum = t.chnum)", "LEFT JOIN account o4 ON o4.id = t.accid4",
          "WHERE (p.ccy = 'GBP')"},
         {}},
        {"a category: its external accounts",
         [](auto& o) { o.type2 = kTypeCategory; o.channel_ref_column = true; },
         {"o1.name as extaccname,", "LEFT JOIN txn t ON (t.id = p.txnid)", "LEFT JOIN account o1 on o1.id = t.accid1",
          "LEFT JOIN channel c ON (c.chnum = t.chnum)"},
         {"p.ccy as extaccname,"}},
        {"a pot too", [](auto& o) { o.type2 = kTypePot; }, {"LEFT JOIN account o1 on o1.id = t.accid1"}, {}},
        {"a counterparty does not", [](auto& o) { o.type2 = kTypeCounterparty; }, {"p.ccy as extaccname,"}, {}},
        {"a quote in the currency", [](auto& o) { o.ccy = "A'B"; }, {"WHERE (p.ccy = 'A''B')"}, {}},
    };
    // Each case starts from the base options. Each present line's index must exceed the last one
    // found, which checks the order; a missing line's -1 fails the first comparison.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostingsQueryOptions x = o;
        c.set(x);
        const QStringList lines = postings_query_lines(x);
        int at = -1;
        for (const QString& want : c.present) {
            const int i = lines.indexOf(want);
            EXPECT_GT(i, at) << want.toStdString();
            at = std::max(at, i);
        }
        for (const QString& no : c.absent) EXPECT_FALSE(lines.contains(no)) << no.toStdString();
    }
}

}  // namespace

namespace posting_testing {
namespace {

// Fixture: the maintenance ledger with GBP as the balances currency. pay stores a payment from
// bank to shop under food. rows reads up to 1000 rows through a cursor. column renders one
// column's text for each row in the list's current view.
class PostingsListTest : public MaintenanceTest {
public:
    void SetUp() override {
        MaintenanceTest::SetUp();
        core().run.bals_ccy = "GBP";
    }
    int pay(qint64 amt, Date d) { return stored(txn('P', bank, shop, food, amt, d)); }
    std::vector<PostingRow> rows(const PostingsList& l) {
        PostingsCursor c(l);
        return c.fetch(1000);
    }
    QStringList column(const PostingsList& l, PstgCol col) {
        QStringList out;
        for (const PostingRow& r : rows(l)) out << pstg_cell_text(r, col, l.view());
        return out;
    }
};

// Opening bank adds its b/fd posting (txnid 0) and leaves no way back. Refusing the currency
// question leaves the account, the back place and the currency unchanged.
TEST_F(PostingsListTest, OpeningAnAccountSettlesTheCurrencyAndRemembersTheWayBack) {
    const QString question = "Switch selected currency from GBP to USD to view postings for this account - OK ?";
    PostingsList l(core());
    ASSERT_TRUE(l.open(bank));
    EXPECT_FALSE(l.has_back());
    EXPECT_EQ(count("pstg", "txnid = 0 and objid = " + QString::number(bank)), 1) << "the b/fd posting is added";

    host.answer_no();
    EXPECT_FALSE(l.open(usd_bank, 77));
    EXPECT_EQ(host.questions(), QStringList{question});
    EXPECT_EQ(l.acc_id, bank) << "no leaves the list as it was";
    EXPECT_FALSE(l.has_back());
    EXPECT_EQ(core().run.bals_ccy, "GBP");

    host.clear();
    // Accepting switches the balances currency and turns Statement mode off. The back place keeps
    // the previous account, the transaction passed in (77) and the old currency.
    host.answer_yes();
    l.running = true;
    ASSERT_TRUE(l.open(usd_bank, 77));
    EXPECT_EQ(core().run.bals_ccy, "USD");
    EXPECT_FALSE(l.running) << "Statement mode goes off";
    EXPECT_EQ(l.back_place().acc_id, bank);
    EXPECT_EQ(l.back_place().txn_id, 77);
    EXPECT_EQ(l.back_place().ccy, "GBP");

    // a category switches to the base currency without asking; a counterparty keeps it
    host.clear();
    // Without a question, a counterparty keeps the current currency and a category moves to the
    // base currency; a counterparty also gets no b/fd posting.
    ASSERT_TRUE(l.open(shop));
    EXPECT_EQ(core().run.bals_ccy, "USD");
    ASSERT_TRUE(l.open(food));
    EXPECT_EQ(core().run.bals_ccy, "GBP");
    EXPECT_TRUE(host.questions().isEmpty());
    EXPECT_EQ(count("pstg", "txnid = 0 and objid = " + QString::number(shop)), 0) << "no b/fd for a counterparty";

    // the diary: "All"
    l.when = PostingsWhen::PeriodPlus;
    // Account 0 opens the diary and forces When to All. -1 is refused and leaves account 0 open,
    // and an unknown id is refused with a message.
    ASSERT_TRUE(l.open(0));
    EXPECT_EQ(l.when, PostingsWhen::All);
    EXPECT_FALSE(l.open(-1));
    EXPECT_EQ(l.acc_id, 0);
    // a missing account
    EXPECT_FALSE(l.open(4321));
    EXPECT_TRUE(host.said("Account not found 4321"));
}

// The payment is dated 2023-12-30 with a second date of 2024-01-02. Bank and shop are posted on
// the second date inside the period, giving Period+. Food is posted on the transaction date before
// the period start, which needs All. An unknown transaction fails.
TEST_F(PostingsListTest, TheWhenChoiceForATransaction) {
    // the period starts 2024-01-01
    TTxn t = txn('P', bank, shop, food, 100, {2023, 12, 30});
    t.date2 = {2024, 1, 2};
    const int id = stored(t);
    PostingsList l(core());
    PostingsWhen w = PostingsWhen::Period;
    ASSERT_TRUE(l.when_for_txn(bank, id, w));
    EXPECT_EQ(w, PostingsWhen::PeriodPlus) << "the external account's posting date";
    ASSERT_TRUE(l.when_for_txn(shop, id, w));
    EXPECT_EQ(w, PostingsWhen::PeriodPlus);
    ASSERT_TRUE(l.when_for_txn(food, id, w));
    EXPECT_EQ(w, PostingsWhen::All) << "the category is posted on the transaction date";
    EXPECT_FALSE(l.when_for_txn(bank, 9999, w));
}

// Both accounts carry 5000 brought forward. Before the period, movtg nets bank +250 and food -40.
TEST_F(PostingsListTest, TheBroughtForwardLineByWhenChoice) {
    // period 2024-01-01 .. 2024-03-31; database start 2020-01-01
    core().params.start_date = {2020, 1, 1};
    sql("update account set bfdbal = 5000 where id in (" + QString::number(bank) + ", " + QString::number(food) + ")");
    sql("insert into movtg (accid, ccy, amtval, prepdnet) values (" + QString::number(bank) + ", 'GBP', 'A', 250)");
    sql("insert into movtg (accid, ccy, amtval, prepdnet) values (" + QString::number(food) + ", 'GBP', 'A', -40)");
    struct Case {
        const char* what;
        int acc;
        int opened;  // yyyymmdd, 0 = not set
        PostingsWhen when;
        bool wash;
        BfdLine want;
        QStringList messages;
    };
    const QString washed =
        "B/fd balance 49.60 has been washed to the Default Pot, select \"NO WASH\" to use it here";
    // An open date inside the period gives "Account opened" at 5000 on that date. An open date
    // before the period, or after its end, gives the prior-period line at 5000 + 250 = 5250 on
    // 2024-01-01. All with no open date starts at the database start date. A washed category shows
    // 0 and says its 5000 - 40 = 4960 (49.60) went to the default pot; unwashed it shows 4960.
    const Case cases[] = {
        {"Period+, opened in the period", bank, 20240210, PostingsWhen::PeriodPlus, true,
         {true, "Account opened", 20240210, 5000}, {}},
        {"Period, opened in the period", bank, 20240331, PostingsWhen::Period, true,
         {true, "Account opened", 20240331, 5000}, {}},
        {"Period+, opened before", bank, 20231231, PostingsWhen::PeriodPlus, true,
         {true, "B/fd from prior period(s)", 20240101, 5250}, {}},
        {"Period, opened after", bank, 20240401, PostingsWhen::Period, true,
         {true, "B/fd from prior period(s)", 20240101, 5250}, {}},
        {"All, opened", bank, 20231231, PostingsWhen::All, true, {true, "Account opened", 20231231, 5000}, {}},
        {"All, no open date", bank, 0, PostingsWhen::All, true, {true, "B/fd from prior records", 20200101, 5000}, {}},
        {"a washed category", food, 0, PostingsWhen::PeriodPlus, true, {true, "B/fd from prior period(s)", 20240101, 0},
         {washed}},
        {"a category without washing", food, 0, PostingsWhen::PeriodPlus, false,
         {true, "B/fd from prior period(s)", 20240101, 4960}, {}},
        {"a counterparty has none", shop, 20240210, PostingsWhen::PeriodPlus, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("update account set opendate = " + QString::number(c.opened) + " where id = " + QString::number(c.acc));
        core().run.wash_ctgies = c.wash;
        host.clear();
        const BfdLine b = compute_bfd_line(core(), acc(c.acc), c.when, true, "GBP");
        EXPECT_EQ(b.present, c.want.present);
        EXPECT_EQ(b.label, c.want.label);
        EXPECT_EQ(b.date, c.want.date);
        EXPECT_EQ(b.amount, c.want.amount);
        EXPECT_EQ(host.messages(), c.messages);
        // Outside Statement mode no b/fd line is produced, whatever the case.
        EXPECT_FALSE(compute_bfd_line(core(), acc(c.acc), c.when, false, "GBP").present) << "only in Statement mode";
    }
    // another currency than the account's opens at 0
    sql("update account set opendate = 20240210 where id = " + QString::number(bank));
    // A currency other than the account's starts at 0 rather than the brought-forward balance.
    EXPECT_EQ(compute_bfd_line(core(), acc(bank), PostingsWhen::PeriodPlus, true, "USD").amount, 0);
}

TEST_F(PostingsListTest, StatementModeShowsTheDateOnceAndTheBalanceAtTheEndOfEachDay) {
    // Worked day: 100.00 brought forward, payments of 25.00 and 10.00 and a reconciled balance of
    // 65.00 on 1 Feb, and 4.00 on 3 Feb.
    sql("update account set bfdbal = 10000, opendate = 20200101 where id = " + QString::number(bank));
    const int a = pay(2500, {2024, 2, 1});
    const int b = pay(1000, {2024, 2, 1});
    const int z = stored(txn('Z', bank, 0, 0, 6500, {2024, 2, 1}));
    const int c = pay(400, {2024, 2, 3});
    ASSERT_GT(c, 0);
    PostingsList l(core());
    ASSERT_TRUE(l.open(bank));
    l.when = PostingsWhen::All;
    l.refresh();
    EXPECT_EQ(l.row_count, 4) << "outside Statement mode the b/fd posting is not listed";
    EXPECT_EQ(column(l, PstgCol::Date), (QStringList{"2024-02-01", "2024-02-01", "2024-02-01", "2024-02-03"}));
    // Outside Statement mode the running balance is not computed, so the reconciled balance shows
    // its amount with "?".
    EXPECT_EQ(column(l, PstgCol::Reconciled), (QStringList{"", "", "65.00?", ""})) << "not yet computed";

    // In Statement mode the b/fd row comes first, dated at the open date. Each date shows only on
    // the first row of its day, and the running balance only on a day's last row: 100 - 25 - 10 =
    // 65, then 61 (6100).
    l.running = true;
    l.refresh();
    EXPECT_EQ(l.row_count, 5);
    EXPECT_EQ(l.final_balance, 6100);
    EXPECT_EQ(column(l, PstgCol::Date), (QStringList{"2020-01-01", "2024-02-01", "", "", "2024-02-03"}));
    EXPECT_EQ(column(l, PstgCol::Type), (QStringList{"B/FD", "Payt/Purch", "Payt/Purch", "ReconBal", "Payt/Purch"}));
    EXPECT_EQ(column(l, PstgCol::RunningBal), (QStringList{"100.00", "", "", "65.00", "61.00"}));
    EXPECT_EQ(column(l, PstgCol::AmtPlus), (QStringList{"+100.00", "", "", "", ""}));
    EXPECT_EQ(column(l, PstgCol::AmtMinus), (QStringList{"", "-25.00", "-10.00", "0.00", "-4.00"}));
    // The reconciled balance equals the running balance 65.00, so it reads "BAL OK". Its own
    // amount column shows 0.00.
    EXPECT_EQ(column(l, PstgCol::Reconciled), (QStringList{"", "", "", "BAL OK", ""}));
    EXPECT_EQ(column(l, PstgCol::Description).first(), "Account opened");
    EXPECT_EQ(column(l, PstgCol::TxnId), (QStringList{"", QString::number(a), QString::number(b), QString::number(z),
                                                     QString::number(c)}));
    // outside Statement mode the reconciled balance shows its amount
    l.running = false;
    l.refresh();
    EXPECT_EQ(column(l, PstgCol::Reconciled), (QStringList{"", "", "65.00", ""}));
    // an earlier change shows "?" at the next statement
    sql("update pstg set amt = -1100 where txnid = " + QString::number(b) + " and objid = " + QString::number(bank));
    l.running = true;
    l.refresh();
    EXPECT_EQ(column(l, PstgCol::Reconciled), (QStringList{"", "", "", "65.00?", ""}));

    // Period in Statement mode lists the b/fd posting first
    l.when = PostingsWhen::Period;
    l.refresh();
    const std::vector<PostingRow> r = rows(l);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].is_bfd());
    EXPECT_EQ(column(l, PstgCol::Description).first(), "B/fd from prior period(s)");
}

TEST_F(PostingsListTest, OtherColumnTexts) {
    // A payment with a reference, narrative, channel 7 and batch -1, a transfer with a reference,
    // and a zero receipt marked as instance 4 of master 3.
    TTxn t = txn('P', bank, shop, food, 1234, {2024, 2, 1});
    t.ref = "R1";
    t.narrative = "Lunch";
    t.chnum = 7;
    t.batchnum = -1;
    const int p = stored(t);
    TTxn tr = txn('C', bank, cash, 0, 500, {2024, 2, 2});
    tr.ref = "T9";
    tr.chnum = 7;
    stored(tr);
    const int r = stored(txn('R', bank, employer, salary, 0, {2024, 2, 3}));
    sql("update txn set masterid = 3, instance = 4 where id = " + QString::number(r));
    sql("update pstg set reconcode = 1 where txnid = " + QString::number(p));
    PostingsList l(core());
    ASSERT_TRUE(l.open(bank));
    core().settings.postings_ctgyname_visible = true;
    l.refresh();
    // Channel and reference share a column. A row with neither shows a single space, and Batch -1
    // shows "B". Reconcode 1 reads "pstg ok". With the category visible, the description reads
    // "category : narrative", and a zero receipt still shows 0.00.
    EXPECT_EQ(column(l, PstgCol::ChannelRef), (QStringList{"Card R1", "Card T9", " "}));
    EXPECT_EQ(column(l, PstgCol::Instance), (QStringList{"", "", "3-4"}));
    EXPECT_EQ(column(l, PstgCol::Batch), (QStringList{"B", "", ""}));
    EXPECT_EQ(column(l, PstgCol::Contra), (QStringList{"Shop", "Cash", "Employer"}));
    EXPECT_EQ(column(l, PstgCol::Reconciled), (QStringList{"pstg ok", "", ""}));
    EXPECT_EQ(column(l, PstgCol::Description), (QStringList{"Food : Lunch", "", "Salary"}));
    EXPECT_EQ(column(l, PstgCol::AmtPlus), (QStringList{"", "", "0.00"})) << "zero on a receipt";
    EXPECT_EQ(pstg_col_title(PstgCol::Description, l.view()), "Ctgy : Description");
    // the transfer's other side shows the reference alone
    ASSERT_TRUE(l.open(cash));
    l.refresh();
    EXPECT_EQ(column(l, PstgCol::ChannelRef), (QStringList{"T9"}));
    // a category shows its narrative and the external account
    ASSERT_TRUE(l.open(food));
    l.refresh();
    EXPECT_EQ(column(l, PstgCol::Description), (QStringList{"Lunch"}));
    EXPECT_EQ(column(l, PstgCol::ExtAccount), (QStringList{"Bank"}));
    EXPECT_EQ(pstg_col_title(PstgCol::Description, l.view()), "Description");
    // a cancelled transaction
    sql("update txn set cancelled = 1 where id = " + QString::number(p));
    ASSERT_TRUE(l.open(bank));
    l.refresh();
    EXPECT_EQ(column(l, PstgCol::Reconciled).first(), "cancelled");
}

// The period starts 2024-01-01, so the 2023 payment is left out. Credits 10000, debits -2500 - 300
// = -2800, net 7200.
TEST_F(PostingsListTest, TotalsAndTheRowOfATransaction) {
    const int a = pay(2500, {2024, 2, 1});
    const int b = stored(txn('R', bank, employer, salary, 10000, {2024, 2, 1}));
    const int c = stored(txn('C', bank, cash, 0, 300, {2024, 1, 5}));
    const int old = pay(99, {2023, 6, 1});
    PostingsList l(core());
    ASSERT_TRUE(l.open(bank));
    l.totals_mode = true;
    l.refresh();
    EXPECT_EQ(l.totals.credits, 10000);
    EXPECT_EQ(l.totals.debits, -2800);
    EXPECT_EQ(l.totals.net, 7200);
    EXPECT_TRUE(l.totals.has_payment_or_receipt);
    // Rows run by date, then by the order within a day: the 5 Jan transfer is row 0, then the two
    // 1 Feb postings. A transaction not listed gives -1.
    EXPECT_EQ(postings_row_of_txn(l, c), 0);
    EXPECT_EQ(postings_row_of_txn(l, a), 1);
    EXPECT_EQ(postings_row_of_txn(l, b), 2);
    EXPECT_EQ(postings_row_of_txn(l, old), -1) << "before the period: not listed";
    EXPECT_EQ(postings_row_of_txn(l, 9999), -1);
    // Only the 5 Jan transfer lies before 1 Feb in this list's options.
    EXPECT_EQ(count_postings_before(core(), l.query_options(), 20240201), 1);
    // Filtering to transfers leaves only -300, with no payment or receipt among the rows.
    l.filter = PostingsFilter::Transfers;
    l.refresh();
    EXPECT_FALSE(l.totals.has_payment_or_receipt);
    EXPECT_EQ(l.totals.net, -300);
}

// Two payments on 1 Feb and one on 2 Feb. A move swaps seq only with the next posting of the same
// account on the same day.
TEST_F(PostingsListTest, MovingAPostingWithinItsDaySwapsItsPlace) {
    const int a = pay(100, {2024, 2, 1});
    const int b = pay(200, {2024, 2, 1});
    const int c = pay(300, {2024, 2, 2});
    auto seq = [&](int t) { return sql_int("select seq from pstg where objid = " + QString::number(bank) +
                                           " and txnid = " + QString::number(t)); };
    const qint64 sa = seq(a), sb = seq(b);
    // the first of a day has no neighbour above; the next day is no neighbour
    EXPECT_FALSE(move_posting_intraday(core(), bank, a, 0));
    EXPECT_FALSE(move_posting_intraday(core(), bank, b, c));
    EXPECT_EQ(seq(a), sa);
    // moving the first down swaps it with the second
    EXPECT_TRUE(move_posting_intraday(core(), bank, a, b));
    EXPECT_EQ(seq(a), sb);
    EXPECT_EQ(seq(b), sa);
    // After the swap, the third posting's seq still equals its txnid, and a's shop posting keeps
    // the old value sa.
    EXPECT_EQ(seq(c), c) << "other postings keep theirs";
    EXPECT_EQ(sql_int("select seq from pstg where objid = " + QString::number(shop) + " and txnid = " +
                      QString::number(a)),
              sa)
        << "the other accounts' postings keep theirs";
    PostingsList l(core());
    ASSERT_TRUE(l.open(bank));
    l.refresh();
    const std::vector<PostingRow> r = rows(l);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].txnid, b);
    EXPECT_EQ(r[1].txnid, a);
    // refused while frozen
    core().settings.db_frozen = true;
    host.clear();
    EXPECT_FALSE(move_posting_intraday(core(), bank, a, b));
    EXPECT_TRUE(host.said("Cannot move posting, database is frozen"));
    EXPECT_EQ(seq(a), sb);
}

}  // namespace
}  // namespace posting_testing
