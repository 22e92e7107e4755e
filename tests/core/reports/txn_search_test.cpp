// The transaction search over a real ledger: each kind finds what it says and only that, in
// its order; the texts of the result columns; the summary; the journal's block, date flags
// and position; the follow-ups (missing instances, a batch of one); and the refusals.
#include <gtest/gtest.h>

#include "core/maintenance/batches.h"
#include "core/reports/journal.h"
#include "core/reports/txn_search.h"
#include "core/posting/txn_write.h"
#include "support/repeater_fixture.h"

using namespace mintor;

namespace posting_testing {
namespace {

// Only the kind and the text are set; every other field of the criteria keeps its default.
TxnSearch crit(SearchKind kind, const QString& text = QString()) {
    TxnSearch s;
    s.kind = kind;
    s.text = text;
    return s;
}

// This uses the repeater fixture's ledger, accounts and host. The host records every message and
// question and plays back the scripted answers.
class TxnSearchTest : public RepeaterTest {
public:
    // stored returns the id that save_txn left in this copy of the transaction.
    int stored(TTxn t) {
        EXPECT_TRUE(mintor::save_txn(core(), t));
        return t.id;
    }
    // This makes a payment from bank to shop in the food category; date2, when given, is the
    // posting date the straddle search compares.
    TTxn payment(qint64 amt, Date txndate, Date date2 = {}) {
        TTxn t = txn('P', bank, shop, food, amt, txndate);
        t.date2 = date2;
        return t;
    }
    // Runs the search; the ids it lists (empty when it did not list).
    QList<int> ids(SearchKind kind, const QString& text, SearchResults* out = nullptr) {
        TxnSearch s;
        s.kind = kind;
        s.text = text;
        return ids(s, out);
    }
    QList<int> ids(const TxnSearch& s, SearchResults* out = nullptr) {
        SearchResults r;
        QList<int> got;
        // Rows are collected only for a Listed outcome. A stopped search or a shown transaction
        // gives an empty list, but *out still receives the results.
        if (run_txn_search(core(), s, r) == SearchOutcome::Listed)
            for (const SearchRow& row : r.rows) got << row.id;
        if (out) *out = r;
        return got;
    }
    int stored_with(TTxn t, const QString& narrative, const QString& ref = QString()) {
        t.narrative = narrative;
        t.ref = ref;
        return stored(t);
    }
};

TEST_F(TxnSearchTest, AmountMatchesTheAmountOrTheBaseValue) {
    // 125.00 dollars are worth 100.00 pounds at 1.25
    TTxn usd = txn('P', usd_bank, shop, food, 12500, {2024, 3, 2}, "USD");
    usd.rate = 1.25;
    // val holds the base-currency value: 12500 at a rate of 1.25 gives 10000, which is the same
    // figure as the pound payment.
    usd.val = 10000;
    const int dollars = stored(usd);
    const int pounds = stored(payment(10000, {2024, 3, 1}));
    stored(payment(10001, {2024, 3, 1}));
    ASSERT_EQ(sql_int("select val from txn where id = " + QString::number(dollars)), 10000);

    SearchResults r;
    // "100.00" matches the pound payment on its amount and the dollar one on its value. 10001
    // matches neither. The dollar row is last because its date is later.
    EXPECT_EQ(ids(SearchKind::Amount, "100.00", &r), (QList<int>{pounds, dollars})) << "in date order";
    EXPECT_EQ(r.caption, "Transaction search results  :  Amount = 100.00");
    EXPECT_EQ(r.current, 1) << "on the last row";
    // One dollar row and one pound row make the currencies mixed, so no total value is given.
    EXPECT_EQ(r.summary, "2 item(s),  mixed currencies");
    // "125" with no decimals is read as 125.00, which matches the dollar amount 12500.
    EXPECT_EQ(ids(SearchKind::Amount, "125"), QList<int>{dollars});
    EXPECT_EQ(ids(SearchKind::Amount, "1,000.00"), QList<int>{});

    // an amount that does not parse stops with the parse's own message
    EXPECT_EQ(run_txn_search(core(), crit(SearchKind::Amount, "12.5"), r), SearchOutcome::Stopped);
    EXPECT_EQ(host.messages(), QStringList{"Invalid amount \"12.5\""});
}

TEST_F(TxnSearchTest, TextMatchesReferenceOrDescriptionInAnyCase) {
    const int a = stored_with(payment(100, {2024, 3, 5}), "Tesco Superstore");
    const int b = stored_with(payment(200, {2024, 3, 4}), "Rent", "TESCO-9");
    const int c = stored_with(payment(300, {2024, 3, 6}), "O'Brien's shop", "inv 7");
    // The reference "TES" is shorter than the search text, so it does not match. This shows the
    // whole text has to appear in the field.
    stored_with(payment(400, {2024, 3, 3}), "Market", "TES");

    SearchResults r;
    // b matches on its reference and a on its description. They are listed in date order, the 4th
    // before the 5th.
    EXPECT_EQ(ids(SearchKind::Text, "tesco", &r), (QList<int>{b, a}));
    EXPECT_EQ(r.caption, "Transaction search results  :  \"tesco\"");
    // The summed value is 100 + 200 = 300 in minor units, shown as 3.00.
    EXPECT_EQ(r.summary, "2 item(s),  value 3.00");
    EXPECT_EQ(ids(SearchKind::Text, "TeScO"), (QList<int>{b, a}));
    EXPECT_EQ(ids(SearchKind::Text, "o'brien"), QList<int>{c}) << "a quote in the text is only text";
    EXPECT_EQ(ids(SearchKind::Text, "INV 7"), QList<int>{c});
    // The text is matched as one string, not as separate words. "superstore rent" appears in no
    // field.
    EXPECT_EQ(ids(SearchKind::Text, "superstore rent"), QList<int>{});
    EXPECT_TRUE(host.messages().isEmpty());
}

TEST_F(TxnSearchTest, JournalListsTheBlockWithEachDateOnceAndStandsOnTheDate) {
    // Block size 1 makes the block run one month either side of the journal date, from 2024-02-15
    // to 2024-04-15 inclusive.
    core().settings.journal_block_size = 1;
    stored(payment(1, {2024, 2, 14}));
    const int first = stored(payment(2, {2024, 2, 15}));
    const int feb15b = stored(payment(3, {2024, 2, 15}));
    const int mar14 = stored(payment(4, {2024, 3, 14}));
    const int mar16 = stored(payment(5, {2024, 3, 16}));
    const int mar15a = stored(payment(6, {2024, 3, 15}));  // a later id on an earlier date
    const int mar15b = stored(payment(7, {2024, 3, 15}));
    const int last = stored(payment(8, {2024, 4, 15}));
    stored(payment(9, {2024, 4, 16}));
    // flags left wrong by earlier changes are put right, in the ledger too
    sql("update txn set dpdate = 1");
    sql("update txn set dpdate = 0 where id = " + QString::number(first));

    SearchResults r;
    // The rows are sorted by date before id. mar15a has a higher id than mar16 but comes before
    // it. The 14th of February and the 16th of April fall outside.
    EXPECT_EQ(ids(SearchKind::Journal, "2024-03-15", &r), (QList<int>{first, feb15b, mar14, mar15a, mar15b, mar16, last}));
    EXPECT_TRUE(r.journal);
    EXPECT_EQ(r.caption, "Transaction search results  :  Journal 2024-03-15");
    EXPECT_EQ(r.current, 3) << "the first transaction of the journal date";
    QStringList dates;
    for (const SearchRow& row : r.rows) dates << search_cell_text(row, SearchCol::Date, true);
    // In the journal only the first row of each date shows it: feb15b and mar15b leave the cell
    // empty.
    EXPECT_EQ(dates, (QStringList{"2024-02-15", "", "2024-03-14", "2024-03-15", "", "2024-03-16", "2024-04-15"}));
    EXPECT_EQ(search_cell_text(r.rows[1], SearchCol::Date, false), "2024-02-15") << "the date on every row elsewhere";
    // Five rows start a date: first, mar14, mar15a, mar16 and last. Only those keep dpdate = 1.
    EXPECT_EQ(sql_int("select count(*) from txn where dpdate = 1 and txndate between 20240215 and 20240415"), 5);
    EXPECT_EQ(sql_int("select dpdate from txn where id = " + QString::number(mar15b)), 0);

    EXPECT_EQ(core().run.journal_date, (Date{2024, 3, 15}));
    EXPECT_EQ(core().run.journal_d1, (Date{2024, 2, 15}));
    EXPECT_EQ(core().run.journal_d2, (Date{2024, 4, 15}));
    // From the journal date of 03-15, the next block dates move by two block sizes: forward to
    // 05-15 and back to 01-15.
    EXPECT_EQ(next_block_date(core(), true), (Date{2024, 5, 15}));
    EXPECT_EQ(next_block_date(core(), false), (Date{2024, 1, 15}));
    EXPECT_TRUE(in_journal_block(core(), {2024, 4, 15}));
    // The block's end date is inside the block and the day after it is outside.
    EXPECT_FALSE(in_journal_block(core(), {2024, 4, 16}));

    // positioned on a given transaction; a date without transactions stands on the next one
    TxnSearch at = crit(SearchKind::Journal, "2024-03-15");
    // For a journal search, position holds a transaction id. mar16 is at row 5.
    at.position = mar16;
    ids(at, &r);
    EXPECT_EQ(r.current, 5);
    // The 1st of March has no transaction, so current lands on the first row on or after it. That
    // is mar14, at index 2 of the block that begins on the 1st of February.
    ids(SearchKind::Journal, "2024-03-01", &r);
    EXPECT_EQ(r.rows[r.current].id, mar14);
    ids(SearchKind::Journal, "2024-06-30", &r);
    // A block with no transactions gives no rows, and current is -1.
    EXPECT_EQ(r.rows.size(), 0u);
    EXPECT_EQ(r.current, -1);

    // a wider spread takes in more months
    core().settings.journal_block_size = 2;
    // Block size 2 runs from 2024-01-15 to 2024-05-15, which takes in all nine payments.
    EXPECT_EQ(ids(SearchKind::Journal, "2024-03-15").size(), 9);
}

TEST_F(TxnSearchTest, JournalBlockKeepsTheDayNumberAndItsDateMayBeADayTheMonthLacks) {
    // The day number is carried over unchanged, so the 31st of March one month back gives the 31st
    // of February, 20240231.
    EXPECT_EQ(qwel::date_to_int(journal_block({2024, 3, 31}, 1).d1), 20240231);
    EXPECT_EQ(qwel::date_to_int(journal_block({2024, 3, 31}, 1).d2), 20240431);
    // Two months before January crosses into the previous year: 2024-01-15 gives 2023-11-15.
    EXPECT_EQ(qwel::date_to_int(journal_block({2024, 1, 15}, 2).d1), 20231115);
    EXPECT_EQ(qwel::date_to_int(journal_block({2024, 12, 15}, 1).d2), 20250115);

    // Next block from the 31st of December gives "2024-02-31", which the journal still takes
    const int feb29 = stored(payment(1, {2024, 2, 29}));
    const int mar31 = stored(payment(2, {2024, 3, 31}));
    stored(payment(3, {2024, 1, 30}));
    core().settings.journal_block_size = 1;
    set_journal_date(core(), {2023, 12, 31});
    const Date next = next_block_date(core(), true);
    // Two months on from 2023-12-31, keeping day 31, gives 20240231.
    EXPECT_EQ(qwel::date_to_int(next), 20240231);
    SearchResults r;
    // The block from 2024-01-31 to 2024-03-31 holds feb29 and mar31, but not the 30th of January.
    EXPECT_EQ(ids(SearchKind::Journal, qwel::format_date(next), &r), (QList<int>{feb29, mar31}));
    EXPECT_EQ(r.rows[r.current].id, mar31) << "the first on or after the 31st of February";

    // The four bad dates cover a month past 12, day 32, a year alone and another date format. Each
    // one stops the search with the same message.
    for (const char* bad : {"2024-13-01", "2024-02-32", "2024", "15/03/2024"}) {
        host.clear();
        EXPECT_EQ(run_txn_search(core(), crit(SearchKind::Journal, bad), r), SearchOutcome::Stopped) << bad;
        EXPECT_EQ(host.messages(), QStringList{QStringLiteral("Invalid date \"%1\"").arg(QLatin1String(bad))});
    }
}

TEST_F(TxnSearchTest, StraddlesAreThoseWithAPostingDateOnTheOtherSideOfTheDate) {
    const int before_after = stored(payment(1, {2024, 3, 30}, {2024, 4, 2}));
    const int after_before = stored(payment(2, {2024, 4, 1}, {2024, 3, 31}));
    // A transaction dated on the straddle date counts as before it, so a posting date after the
    // date still makes it straddle.
    const int on_the_day = stored(payment(3, {2024, 3, 31}, {2024, 4, 1}));  // close of business on the 31st
    stored(payment(4, {2024, 3, 29}, {2024, 3, 31}));  // both before
    stored(payment(5, {2024, 4, 1}, {2024, 4, 3}));    // both after
    stored(payment(6, {2024, 3, 30}));                 // no posting date
    SearchResults r;
    // The three straddling transactions come in transaction date order, the 30th, 31st and 1st.
    // Those with both dates on one side, or with no posting date, are left out.
    EXPECT_EQ(ids(SearchKind::Straddles, "2024-03-31", &r), (QList<int>{before_after, on_the_day, after_before}));
    EXPECT_EQ(r.caption, "Transaction search results  :  Txn/Pstg dates straddle 2024-03-31");
}

TEST_F(TxnSearchTest, IdRangeAndInputDayAreInIdOrderAndNeedNoText) {
    const int a = stored(payment(1, {2024, 3, 20}));
    const int b = stored(payment(2, {2024, 3, 10}));
    const int c = stored(payment(3, {2024, 3, 1}));
    TxnSearch range = crit(SearchKind::IdRange);
    // A blank last id is read as the largest int, as the caption shows.
    range.first_id = b;  // the last id left blank
    SearchResults r;
    EXPECT_EQ(ids(range, &r), (QList<int>{b, c}));
    EXPECT_EQ(r.caption, QStringLiteral("Transaction search results  :  Transaction id range %1 - 2147483647").arg(b));
    range.first_id = 0;
    range.last_id = b;
    // Here the list is in id order, a before b, although a has the later transaction date.
    EXPECT_EQ(ids(range), (QList<int>{a, b}));

    // every transaction here was entered today; a day given with its weekday is read as the date
    sql("update txn set createdate = 20240102 where id = " + QString::number(b));
    const QString today = qwel::format_date(qwel::today());
    // The weekday in brackets is dropped and only the date is read. The caption keeps the text as
    // it was typed.
    EXPECT_EQ(ids(SearchKind::InputDate, today + " (Tue)", &r), (QList<int>{a, c}));
    EXPECT_EQ(r.caption, "Transaction search results  :  Input on " + today + " (Tue)");
    EXPECT_EQ(ids(SearchKind::InputDate, "2024-01-02"), QList<int>{b});

    sql("update txn set cancelled = 1 where id in (" + QString::number(a) + "," + QString::number(c) + ")");
    // c comes before a because the cancelled list follows transaction date, not id.
    EXPECT_EQ(ids(SearchKind::Cancelled, ""), (QList<int>{c, a}));
    EXPECT_TRUE(host.messages().isEmpty()) << "neither needs a text";
}

TEST_F(TxnSearchTest, AMissingTextStopsEveryKindThatNeedsOne) {
    for (SearchKind k : {SearchKind::Amount, SearchKind::TxnId, SearchKind::Text, SearchKind::Journal,
                         SearchKind::Instances, SearchKind::CptyCtgy, SearchKind::Batch, SearchKind::Straddles,
                         SearchKind::InputDate}) {
        host.clear();
        SearchResults r;
        // A text of spaces only counts as missing. Every kind gives the same message and sets
        // missing_text.
        EXPECT_EQ(run_txn_search(core(), crit(k, "  "), r), SearchOutcome::Stopped) << int(k);
        EXPECT_TRUE(r.missing_text);
        EXPECT_EQ(host.messages(), QStringList{"Amount / id / journal date / straddle date / text missing"});
    }
    host.clear();
    SearchResults r;
    // A batch number that is not an integer stops the search with the integer parse's message.
    EXPECT_EQ(run_txn_search(core(), crit(SearchKind::Batch, "x1"), r), SearchOutcome::Stopped);
    EXPECT_EQ(host.messages(), QStringList{"Invalid integer \"x1\""});
}

TEST_F(TxnSearchTest, ATransactionIdIsShownNotListed) {
    SearchResults r;
    // The id is read with its spaces dropped. A TxnId search shows that one transaction and lists
    // no rows, and id 42 was never stored here.
    EXPECT_EQ(run_txn_search(core(), crit(SearchKind::TxnId, " 42 "), r), SearchOutcome::ShowTxn);
    EXPECT_EQ(r.txnid, 42);
    EXPECT_TRUE(r.rows.empty());
}

TEST_F(TxnSearchTest, CounterpartyWithCategory) {
    const int a = stored(payment(1, {2024, 3, 1}));
    stored(txn('P', bank, shop, fees, 2, {2024, 3, 2}));
    stored(txn('P', bank, employer, food, 3, {2024, 3, 3}));
    SearchResults r;
    // Given as "counterparty / category", both have to match. So the fees payment to shop and the
    // food payment to employer are left out.
    const QString text = QString::number(shop) + " / " + QString::number(food);
    EXPECT_EQ(ids(SearchKind::CptyCtgy, text, &r), QList<int>{a});
    EXPECT_EQ(r.caption, "Transaction search results  :  Counterparty/Category = " + text);
}

TEST_F(TxnSearchTest, ColumnTextsAndSummary) {
    TTxn t = payment(123456, {2024, 3, 1});
    t.chnum = 7;
    t.narrative = "Groceries";
    t.ref = "R1";
    const int a = stored(t);
    TTxn u = txn('C', bank, cash, 0, 500, {2024, 3, 2});
    u.cancelled = true;
    const int b = stored(u);
    const int c = stored_with(payment(700, {2024, 3, 3}), "Paper");
    sql("update txn set cancelled = 1 where id = " + QString::number(c));
    // This gives a repeater master 9 and instance 3 in the Instance column, and a batch number in
    // the B column.
    sql("update txn set masterid = 9, instance = 3, batchnum = " + QString::number(a) + " where id = " + QString::number(a));

    SearchResults r;
    // The journal search also lists cancelled transactions. Its block from 02-02 to 04-02 holds
    // all three.
    ids(SearchKind::Journal, "2024-03-02", &r);
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(search_col_titles(), (QStringList{"Date", "Txn id", "Instance", "Type", "Ref", "Account 1", "Account 2",
                                                "Account 4", "B", "Amount", "Ccy ", "Description"}));
    EXPECT_EQ(search_row_texts(r.rows[0], true),
              (QStringList{"2024-03-01", QString::number(a), "9-3", "Payt/Purch", "R1", "Bank / Card", "Shop", "Food", "B",
                           "1,234.56", "GBP", "Groceries"}));
    EXPECT_EQ(search_row_texts(r.rows[1], true),
              (QStringList{"2024-03-02", QString::number(b), "", "Tfr", "", "Bank", "Cash", "", "", "5.00", "GBP",
                           "Cancelled"}));
    // A cancelled transaction's description is "Cancelled", with " - " and its own text added when
    // it has one.
    EXPECT_EQ(search_cell_text(r.rows[2], SearchCol::Description, true), "Cancelled - Paper");
    // Mixing type 'P' and type 'C' gives "mixed txn types" in place of a total.
    EXPECT_EQ(r.summary, "3 item(s),  mixed txn types");

    std::vector<SearchRow> same(2, r.rows[0]);
    same[1].amt = -56;
    // Same type and currency, so the values add: 123456 - 56 = 123400, shown as 1,234.00.
    EXPECT_EQ(search_summary(same), "2 item(s),  value 1,234.00");
    EXPECT_EQ(search_summary({}), "0 item(s),  value 0.00");
}

TEST_F(TxnSearchTest, ABatchOfOneIsOfferedForUnbatching) {
    const int a = stored(payment(1, {2024, 3, 1}));
    const int b = stored(payment(2, {2024, 3, 2}));
    sql(QStringLiteral("update txn set batchnum = %1 where id in (%1, %2)").arg(a).arg(b));
    SearchResults r;
    EXPECT_EQ(ids(SearchKind::Batch, QString::number(a), &r), (QList<int>{a, b}));
    EXPECT_EQ(r.caption, QStringLiteral("Transaction search results  :  Batch %1").arg(a));
    // The batch has two members, so nothing is asked and the result is false.
    EXPECT_FALSE(offer_unbatch_single(core(), r)) << "two members: nothing asked";
    EXPECT_TRUE(host.questions().isEmpty());

    sql("update txn set batchnum = 0 where id = " + QString::number(b));
    ids(SearchKind::Batch, QString::number(a), &r);
    host.answer_no();
    EXPECT_FALSE(offer_unbatch_single(core(), r));
    host.answer_yes();
    EXPECT_TRUE(offer_unbatch_single(core(), r));
    // The question is asked both times, and only the yes answer clears the batch.
    EXPECT_EQ(host.questions(), (QStringList(2, QStringLiteral("Transaction %1 is in a batch of 1, OK to un-batch ?").arg(a))));
    EXPECT_EQ(sql_int("select batchnum from txn where id = " + QString::number(a)), 0);
    // Un-batching clears batchnum on the transaction and on its postings.
    EXPECT_EQ(sql_int("select count(*) from pstg where batchnum <> 0"), 0);
}

TEST_F(TxnSearchTest, MissingInstancesAreOfferedForRegeneration) {
    const TRptr m = master('M', 1, {2024, 1, 10});
    generate(m.id, {2024, 5, 31});
    ASSERT_EQ(numbers(m.id), (QList<int>{1, 2, 3, 4, 5, 6}));
    const QList<int> inst = RepeaterTest::ids(m.id);
    // Instances #2 and #4 are removed from both tables, which leaves gaps in the numbering.
    sql("delete from pstg where txnid in (" + QString::number(inst[1]) + "," + QString::number(inst[3]) + ")");
    sql("delete from txn where id in (" + QString::number(inst[1]) + "," + QString::number(inst[3]) + ")");

    TxnSearch s = crit(SearchKind::Instances, QString::number(m.id));
    // For an instance search, position holds an instance number, not a transaction id.
    s.position = 5;
    SearchResults r;
    ASSERT_EQ(this->ids(s, &r).size(), 4);
    EXPECT_EQ(r.caption, QStringLiteral("Transaction search results  :  Repeater #%1 instances").arg(m.id));
    EXPECT_EQ(r.rows[r.current].instance, 5) << "on the instance asked for";

    // #2: yes (generated); #4: no, then stop checking
    host.answer('Y');
    host.answer('N');
    host.answer_no();
    EXPECT_TRUE(check_missing_insts(core(), m.id, r.rows));
    EXPECT_EQ(host.questions(), (QStringList{"Regenerate missing instance #2 ?", "Regenerate missing instance #4 ?",
                                             "Check for next missing instance ?"}));
    EXPECT_EQ(host.messages(), QStringList{"Use Refresh to confirm instance has been regenerated OK"});
    // Only #2 was regenerated, so #4 is still missing. The result is true because one instance was
    // made.
    EXPECT_EQ(numbers(m.id), (QList<int>{1, 2, 3, 5, 6}));
    EXPECT_EQ(sql_int("select txndate from txn where masterid = " + QString::number(m.id) + " and instance = 2"),
              20240210);

    // instance numbers that run ahead of the counter cannot be checked
    host.clear();
    // Renumbering #2 as 1 leaves two rows with instance 1. The check then refuses before it asks
    // anything.
    sql("update txn set instance = 1 where masterid = " + QString::number(m.id) + " and instance = 2");
    this->ids(s, &r);
    EXPECT_FALSE(check_missing_insts(core(), m.id, r.rows));
    EXPECT_EQ(host.messages(), QStringList{"Cannot check for missing instances"});
    EXPECT_TRUE(host.questions().isEmpty());

    // an instance dated before the ledger's start is not offered
    host.clear();
    sql("update txn set instance = 2 where masterid = " + QString::number(m.id) + " and txndate = 20240210");
    sql("delete from pstg where txnid in (select id from txn where masterid = " + QString::number(m.id) + " and instance = 1)");
    sql("delete from txn where masterid = " + QString::number(m.id) + " and instance = 1");
    // The missing #1 would be dated 2024-01-10, before this start date, so only #4 is asked about.
    core().params.start_date = {2024, 2, 1};
    this->ids(s, &r);
    host.answer('C');
    // The answer 'C' to the question about #4 makes the check return false.
    EXPECT_FALSE(check_missing_insts(core(), m.id, r.rows));
    EXPECT_EQ(host.questions(), QStringList{"Regenerate missing instance #4 ?"});
}

}  // namespace
}  // namespace posting_testing
