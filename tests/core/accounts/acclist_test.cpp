// The account list over a real ledger: the statement each filter runs, the status of a row in
// its order of tests and at the dormant boundary, the rows each filter lists, the period
// figures in the list's currency, the name seek and the widening seek.
#include <gtest/gtest.h>

#include "core/accounts/acclist.h"
#include "core/store/acctypes.h"
#include "support/store_test_support.h"

using namespace mintor;

namespace {

constexpr int kDormant = 20240601;  // the dormant date of these tests

// The list's filters and period figures use run.bals_ccy, so the fixture fixes it to GBP alongside
// the dormant date.
class AccListTest : public store_testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        core().run.dormant_date = kDormant;
        core().run.bals_ccy = "GBP";
    }
    // An account opened long ago whose movte row says it was last posted on last (-1: no
    // movte row).
    int acc_last(int type2, const QString& name, int last, const QString& ccy = "GBP") {
        // The open date of 20190101 is before kDormant, so the Recent filter's "opendate >=
        // :dmtchk" clause never lets such an account in: only its posting date decides.
        const int id = add_acc(type2, name, ccy);
        set(id, "opendate = 20190101");
        // The first and last posting dates are both set to last.
        if (last < 0)
            sql("delete from movte where objid = " + QString::number(id));
        else
            sql(QString("update movte set firstpstgdate = %1, lastpstgdate = %1 where objid = %2").arg(last).arg(id));
        return id;
    }
    // Runs raw SQL assignments on one account row, e.g. "fav = 1, closedate = 20230201".
    void set(int id, const QString& assignments) {
        sql("update account set " + assignments + " where id = " + QString::number(id));
    }
    // Loads one list for a list code, current type and filter, and returns "name=status" per row,
    // with status judged at kDormant.
    QStringList names(int list_code, int type, AccFilter f) {
        AccList list(core(), list_code);
        list.set_cur_type(type);
        list.set_filter(f);
        list.load();
        QStringList out;
        for (const AccListRow& r : list.rows()) out << r.name + "=" + acc_row_status(r, kDormant);
        return out;
    }
};

// The external list (code 1) joins the account's accwith row as o2 and adds a clause for its
// currency, here EUR. Recent keeps open accounts opened or posted on or after :dmtchk.
TEST(AccListLines, EachFilterAddsItsConditionAndTheExternalListItsCurrency) {
    EXPECT_EQ(acc_list_lines(1, 1, AccFilter::Recent, "EUR"),
              (QStringList{"SELECT o1.id, o1.type2, o1.name, o1.note, lower (o1.name) as lname, o1.fav, o1.opendate, "
                           "o1.closedate, o1.dmtlock, m.lastpstgdate ",
                           " FROM account o1", " LEFT JOIN movte m on (m.objid = o1.id) ",
                           " LEFT JOIN account o2 ON o2.id = o1.accwith", "WHERE o1.type2 = :objtype",
                           "AND (o1.closedate = 99999999) and ( (o1.opendate >= :dmtchk) or (m.lastpstgdate >= "
                           ":dmtchk))",
                           "AND (o1.ccy = 'EUR')", "ORDER BY lname"}));
    struct Case {
        int list_code, type;
        AccFilter filter;
        QStringList tail;  // the lines after the joins
    };
    const Case cases[] = {
        {6, 3, AccFilter::Dormant,
         {"WHERE ((o1.type2 = 3) or (o1.type2 = 6))",
          "AND (o1.closedate = 99999999) and (m.lastpstgdate < :dmtchk) and ( not m.lastpstgdate is null) and "
          "(m.lastpstgdate <> 0) ",
          "ORDER BY lname"}},
        {6, 6, AccFilter::Closed, {"WHERE ((o1.type2 = 3) or (o1.type2 = 6))", "AND (o1.closedate < 99999999)", "ORDER BY lname"}},
        {4, 4, AccFilter::Favorites, {"WHERE o1.type2 = :objtype", "AND (o1.fav = 1)", "ORDER BY lname"}},
        {4, 4, AccFilter::Unused,
         {"WHERE o1.type2 = :objtype",
          "AND ((m.lastpstgdate is null) or (m.lastpstgdate = 99999999)) AND (o1.closedate = 99999999)", "ORDER BY lname"}},
        {4, 4, AccFilter::All, {"WHERE o1.type2 = :objtype", "ORDER BY lname"}},
    };
    for (const Case& c : cases) {
        const QStringList l = acc_list_lines(c.list_code, c.type, c.filter, "GBP");
        EXPECT_EQ(l.mid(3), c.tail) << acc_filter_name(c.filter).toStdString();
        // No non-external list mentions o2 anywhere.
        EXPECT_FALSE(l.join("").contains("o2")) << "only the external list joins the provider";
    }
}

// Favorite wins even over closed. Then closed. Then unused, when the last posting is null, 0 or
// kOpenDate. Then dormant, at or before kDormant: kDormant itself and 20200101 are dormant,
// kDormant + 1 and -5 give no status.
TEST(AccListStatus, TestedInOrderFavoriteClosedUnusedThenTheDormantBoundary) {
    auto row = [](bool fav, int close, bool null_last, int last) {
        AccListRow r;
        r.fav = fav;
        r.closedate = close;
        r.last_null = null_last;
        r.lastpstgdate = last;
        return r;
    };
    struct Case {
        AccListRow r;
        const char* status;
    } cases[] = {
        {row(true, 20240101, false, 20240101), "favorite"},  // a closed favourite
        {row(false, 20240101, true, 0), "closed"},
        {row(false, kOpenDate, true, 0), "unused"},
        {row(false, kOpenDate, false, 0), "unused"},
        {row(false, kOpenDate, false, kOpenDate), "unused"},  // added since the last rebalance
        {row(false, kOpenDate, false, -5), ""},
        {row(false, kOpenDate, false, kDormant + 1), ""},
        {row(false, kOpenDate, false, kDormant), "dormant"},
        {row(false, kOpenDate, false, 20200101), "dormant"},
    };
    for (const Case& c : cases) EXPECT_EQ(acc_row_status(c.r, kDormant), QString(c.status)) << c.r.lastpstgdate;
}

// Rows sort by lower-cased name, so "added since" comes before "after" and "Boundary". The
// category is not in the counterparty list. Closed accounts fall only under All and Closed.
// "Boundary" is Recent but its status is "dormant", because the Dormant filter needs a date
// strictly before kDormant.
TEST_F(AccListTest, EachFilterListsItsRowsInNameOrder) {
    const int fav = acc_last(kTypeCounterparty, "Fav closed", 20230101);
    set(fav, "fav = 1, closedate = 20230201");
    const int closed = acc_last(kTypeCounterparty, "closed one", 20230101);
    set(closed, "closedate = 20230201");
    acc_last(kTypeCounterparty, "Never posted", -1);
    const int fresh = acc_last(kTypeCounterparty, "Fresh never posted", -1);
    set(fresh, "opendate = " + QString::number(kDormant));
    acc_last(kTypeCounterparty, "added since", kOpenDate);
    acc_last(kTypeCounterparty, "Boundary", kDormant);
    acc_last(kTypeCounterparty, "after", kDormant + 1);
    acc_last(kTypeCounterparty, "Old", 20200101);
    acc_last(kTypeCategory, "a category", kDormant + 1);

    EXPECT_EQ(names(4, 4, AccFilter::All),
              (QStringList{"added since=unused", "after=", "Boundary=dormant", "closed one=closed", "Fav closed=favorite",
                           "Fresh never posted=unused", "Never posted=unused", "Old=dormant"}));
    // posted on the dormant date: recent, yet "dormant"; never posted: recent only when opened
    // on or after the dormant date
    EXPECT_EQ(names(4, 4, AccFilter::Recent),
              (QStringList{"added since=unused", "after=", "Boundary=dormant", "Fresh never posted=unused"}));
    EXPECT_EQ(names(4, 4, AccFilter::Dormant), (QStringList{"Old=dormant"}));
    EXPECT_EQ(names(4, 4, AccFilter::Closed), (QStringList{"closed one=closed", "Fav closed=favorite"}));
    EXPECT_EQ(names(4, 4, AccFilter::Unused),
              (QStringList{"added since=unused", "Fresh never posted=unused", "Never posted=unused"}));
    EXPECT_EQ(names(4, 4, AccFilter::Favorites), (QStringList{"Fav closed=favorite"}));
}

// Internal list 6 shows categories and pots for either current type. External list 1 shows only
// accounts in bals_ccy, which also names the currency in the caption. The counter says "1 items",
// unlike the search caption's singular.
TEST_F(AccListTest, InternalListsHoldCategoriesAndPotsTheExternalListOneCurrency) {
    acc_last(kTypeCategory, "Groceries", kDormant + 10);
    acc_last(kTypePot, "Holiday fund", kDormant + 10);
    acc_last(kTypeExternal, "Current account", kDormant + 10);
    acc_last(kTypeExternal, "Dollar account", kDormant + 10, "USD");
    for (int type : {3, 6}) EXPECT_EQ(names(6, type, AccFilter::All), (QStringList{"Groceries=", "Holiday fund="}));
    EXPECT_EQ(names(1, 1, AccFilter::All), (QStringList{"Current account="}));
    core().run.bals_ccy = "USD";
    EXPECT_EQ(names(1, 1, AccFilter::All), (QStringList{"Dollar account="}));

    AccList list(core(), 1);
    EXPECT_EQ(list.caption(), "Select EXTERNAL ACCOUNT in currency USD");
    list.set_filter(AccFilter::All);
    list.load();
    EXPECT_EQ(list.counter_text(), "1 items");
    AccList internal(core(), 6);
    internal.set_cur_type(3);
    EXPECT_EQ(internal.caption(), "Select INTERNAL ACCOUNT ");
}

// Only movtg rows in the list's currency with amtval 'A' count, so the GBP 'V' row changes
// nothing. period_net sums payments, receipts and transfers, e.g. -5000 + 20000 - 1000 = 14000.
// balance is pdcfd. An account without a row has has_figures 0 and zeros.
TEST_F(AccListTest, PeriodFiguresComeFromMovtgInTheListsCurrency) {
    const int cur = acc_last(kTypeExternal, "Current account", kDormant + 10);
    const int cpty = acc_last(kTypeCounterparty, "Tesco", kDormant + 10);
    acc_last(kTypeCounterparty, "No figures", kDormant + 10);
    sql(QString("insert into movtg (accid, ccy, amtval, pdpayts, pdrcpts, pdtfrs, pdcfd) values "
                "(%1, 'GBP', 'A', -5000, 20000, -1000, 114000)").arg(cur));
    sql(QString("insert into movtg (accid, ccy, amtval, pdpayts, pdcfd) values (%1, 'GBP', 'A', 3000, 9000)").arg(cpty));
    sql(QString("insert into movtg (accid, ccy, amtval, pdpayts, pdcfd) values (%1, 'USD', 'A', 700, 700)").arg(cpty));
    sql(QString("insert into movtg (accid, ccy, amtval, pdpayts, pdcfd) values (%1, 'GBP', 'V', 1, 1)").arg(cpty));

    auto figures = [&](int code, int type) {
        AccList list(core(), code);
        list.set_cur_type(type);
        list.set_filter(AccFilter::All);
        list.load();
        QStringList out;
        for (const AccListRow& r : list.rows())
            out << QString("%1 %2 %3 %4").arg(r.name).arg(r.has_figures).arg(r.period_net).arg(r.balance);
        return out;
    };
    EXPECT_EQ(figures(1, 1), (QStringList{"Current account 1 14000 114000"}));
    EXPECT_EQ(figures(4, 4), (QStringList{"No figures 0 0 0", "Tesco 1 3000 9000"}));
    core().run.bals_ccy = "USD";
    EXPECT_EQ(figures(4, 4), (QStringList{"No figures 0 0 0", "Tesco 1 700 700"}));
}

// Both accounts' movte rows say kOpenDate, which alone would give "unused". The pstg row dated
// kDormant - 100 makes "Posted" dormant, while "Not posted" stays unused.
TEST_F(AccListTest, AnAccountPostedSinceTheLastRebalanceShowsItsOwnStatus) {
    const int posted = acc_last(kTypeCounterparty, "Posted", kOpenDate);
    acc_last(kTypeCounterparty, "Not posted", kOpenDate);
    sql(QString("insert into pstg (txnid, objid, txntype, amt, pstgdate) values (1, %1, 'P', 100, %2)")
            .arg(posted)
            .arg(kDormant - 100));
    EXPECT_EQ(names(4, 4, AccFilter::All), (QStringList{"Not posted=unused", "Posted=dormant"}));
}

// Matching ignores case. found is true when a name starts with the text, at its row. Otherwise row
// is the first name sorting after the text, or 0 when none does ("zzz", "cherry pie") or the text
// is empty. An empty list gives -1.
TEST(AccSeekName, StopsOnTheFirstNameStartingWithOrAfterTheText) {
    std::vector<AccListRow> rows;
    for (const char* n : {"Apple", "Banana", "bandana", "Cherry"}) {
        AccListRow r;
        r.name = QString::fromLatin1(n);
        rows.push_back(r);
    }
    struct Case {
        const char* text;
        int row;
        bool found;
    } cases[] = {
        {"", 0, false},        {"ban", 1, true},    {"BAND", 2, true}, {"bb", 3, false},
        {"zzz", 0, false},     {"Applesauce", 1, false},               {"cherry pie", 0, false},
        {"c", 3, true},
    };
    for (const Case& c : cases) {
        const AccSeek s = seek_acc_name(rows, QString::fromLatin1(c.text));
        EXPECT_EQ(s.row, c.row) << c.text;
        EXPECT_EQ(s.found, c.found) << c.text;
    }
    EXPECT_EQ(seek_acc_name({}, "a").row, -1);
}

// From Favorites, "sle" is found only once the list has widened to Dormant. From Recent, "gone" is
// found under Closed. Each time the list is left on the filter where the match was found.
TEST_F(AccListTest, WideningSeekWidensUntilFoundAndStopsWhereThereIsNothingToWiden) {
    const int gone = acc_last(kTypeCounterparty, "Gone away", 20200101);
    set(gone, "closedate = 20210101");
    acc_last(kTypeCounterparty, "Sleepy", 20200101);
    acc_last(kTypeCounterparty, "Busy", kDormant + 5);

    AccList list(core(), 4);
    list.set_filter(AccFilter::Favorites);
    list.load();
    AccSeek s = list.widen_seek("sle");
    EXPECT_TRUE(s.found);
    EXPECT_EQ(list.filter(), AccFilter::Dormant);
    EXPECT_EQ(list.rows()[size_t(s.row)].name, "Sleepy");

    list.set_filter(AccFilter::Recent);
    list.load();
    s = list.widen_seek("gone");
    EXPECT_TRUE(s.found);
    EXPECT_EQ(list.filter(), AccFilter::Closed);

    // Closed, ALL and Unused: one attempt
    for (AccFilter f : {AccFilter::Closed, AccFilter::All, AccFilter::Unused}) {
        list.set_filter(f);
        list.load();
        s = list.widen_seek("nobody");
        EXPECT_FALSE(s.found);
        EXPECT_EQ(list.filter(), f);
    }
}

}  // namespace
