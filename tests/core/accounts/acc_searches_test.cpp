// The two account searches over a real ledger: the find-account search that sorts an
// account type's matches into active, dormant and closed ones in every currency, and the
// name/notes search over accounts and groups of one base type with its grid texts; and the
// list settings kept per type (default accounts, favourites, the dormancy window).
#include <gtest/gtest.h>

#include "core/accounts/acc_defaults.h"
#include "core/accounts/acc_text_search.h"
#include "core/accounts/find_acc.h"
#include "core/store/acctypes.h"
#include "core/store/notes.h"
#include "qwellib/dates.h"
#include "support/store_test_support.h"

using namespace mintor;

namespace {

// The dormant date of these tests. In the cases below, a last posting on it counts as dormant and
// one a day later as active.
constexpr int kDormant = 20240601;

// Every search here sorts accounts against run.dormant_date, so the fixture pins it to kDormant.
class AccSearchTest : public store_testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        core().run.dormant_date = kDormant;
    }
    // Adds an account and sets its movte first and last posting dates. A negative last deletes the
    // movte row, leaving the account with no posting dates at all.
    int with_dates(int type2, const QString& name, int first, int last, const QString& ccy = "GBP") {
        const int id = add_acc(type2, name, ccy);
        if (last < 0)
            sql("delete from movte where objid = " + QString::number(id));
        else
            sql(QString("update movte set firstpstgdate = %1, lastpstgdate = %2 where objid = %3").arg(first).arg(last).arg(id));
        return id;
    }
    // The display texts of one tab's items, in their listed order.
    static QStringList texts(const std::vector<FindAccItem>& items) {
        QStringList out;
        for (const FindAccItem& i : items) out << i.text;
        return out;
    }
};

// The cases in order: a closed account is Closed even with a recent posting. An open account is
// Active when its last posting, or its first posting when the last is 0, falls after kDormant. An
// account posted on kDormant or with no postings is Dormant.
TEST(FindAccTab, ClosedThenDormantByLastOrFirstPostingElseActive) {
    struct Case {
        int close, last, first;
        FindAccTab tab;
    } cases[] = {
        {20230101, 20240701, 20200101, FindAccTab::Closed},
        {99999999, kDormant, 20200101, FindAccTab::Dormants},
        {99999999, kDormant + 1, 20200101, FindAccTab::Actives},
        {99999999, 0, 0, FindAccTab::Dormants},            // no postings at all
        {99999999, 0, kDormant + 1, FindAccTab::Actives},  // first posting after the dormant date
        {99999999, 99999999, 99999999, FindAccTab::Actives},
    };
    for (const Case& c : cases) EXPECT_EQ(find_acc_tab(c.close, c.last, c.first, kDormant), c.tab) << c.last;
}

// Matching ignores case ("CURRENT" finds "Current account"). An account in another currency shows
// it in brackets. tabs[0] holds the active matches, tabs[1] the dormant ones and tabs[2] the
// closed ones. "Current never used", with no movte row, is dormant.
TEST_F(AccSearchTest, FindAccountSortsMatchesOfEveryCurrencyIntoTheTabs) {
    with_dates(kTypeExternal, "Current account", 20200101, 20240901);
    with_dates(kTypeExternal, "Dollar current", 20200101, 20240901, "USD");
    with_dates(kTypeExternal, "Old current", 20200101, 20210101);
    const int shut = with_dates(kTypeExternal, "Closed current", 20200101, 20210101);
    sql("update account set closedate = 20210201 where id = " + QString::number(shut));
    with_dates(kTypeExternal, "Current never used", 0, -1);
    with_dates(kTypeExternal, "Visa card", 20200101, 20240901);

    FindAccResult r = find_acc_search(core(), kTypeExternal, "CURRENT", true);
    EXPECT_EQ(texts(r.tabs[0]), (QStringList{"Current account", "Dollar current (USD)"}));
    EXPECT_EQ(texts(r.tabs[1]), (QStringList{"Current never used", "Old current"}));
    EXPECT_EQ(texts(r.tabs[2]), (QStringList{"Closed current"}));

    // With the last argument false, only names that start with the text match. That drops "Dollar
    // current", "Old current" and "Closed current", which contain "cur" only later in the name. A
    // search with no match at all is empty().
    r = find_acc_search(core(), kTypeExternal, "cur", false);
    EXPECT_EQ(texts(r.tabs[0]), (QStringList{"Current account"}));
    EXPECT_EQ(texts(r.tabs[1]), (QStringList{"Current never used"}));
    EXPECT_TRUE(r.tabs[2].empty());
    EXPECT_TRUE(find_acc_search(core(), kTypeExternal, "Tesco", true).empty());
}

// A category search also lists pots, while counterparties appear only in the counterparty search.
TEST_F(AccSearchTest, FindAccountForCategoriesAlsoFindsPots) {
    with_dates(kTypeCategory, "Holiday spending", 20240701, 20240901);
    with_dates(kTypePot, "Holiday fund", 20240701, 20240901);
    with_dates(kTypeCounterparty, "Holiday Inn", 20240701, 20240901);
    EXPECT_EQ(texts(find_acc_search(core(), kTypeCategory, "holiday", false).tabs[0]),
              (QStringList{"Holiday fund", "Holiday spending"}));
    EXPECT_EQ(texts(find_acc_search(core(), kTypeCounterparty, "holiday", false).tabs[0]), (QStringList{"Holiday Inn"}));
}

// Accounts and groups of the counterparty base type are matched by name or note, ignoring case.
// Acme Ltd is found only through its note's "TESCO". Asda does not match, and the "Tesco vouchers"
// category appears only in the category search.
TEST_F(AccSearchTest, NameNotesSearchFindsAccountsAndGroupsByNameOrNote) {
    const int tesco = with_dates(kTypeCounterparty, "Tesco", 20230105, 20240920);
    sql("update account set cptypays = 1, cptyrcvs = 1 where id = " + QString::number(tesco));
    const int acme = with_dates(kTypeCounterparty, "Acme Ltd", 99999999, 99999999);
    sql("update account set cptyrcvs = 1, closedate = 20240301 where id = " + QString::number(acme));
    Tacc a = acc(acme);
    // The note is set on the core before write_acc, and the later search finds Acme by it, so it
    // is stored with the account.
    set_write_note(core(), "Buys our widgets; contact at TESCO house");
    ASSERT_TRUE(write_acc(core(), a));
    with_dates(kTypeCptyGroup, "Supermarkets (Tesco, Asda)", 0, -1);
    with_dates(kTypeCounterparty, "Asda", 0, -1);
    with_dates(kTypeCategory, "Tesco vouchers", 0, -1);

    const std::vector<AccSearchRow> rows = acc_text_search(core(), kTypeCounterparty, "tesco");
    QStringList got;
    for (const AccSearchRow& r : rows)
        got << QStringList{r.name, acc_search_group_text(r), acc_search_payer_text(r),
                           acc_search_date_text(r.firstpstgdate), acc_search_date_text(r.lastpstgdate),
                           acc_search_closed_text(r.closedate)}
                   .join("|");
    // Rows are in name order. cptypays and cptyrcvs both set show "payer/ee", cptyrcvs alone shows
    // "payee". A date of 99999999 shows "notyetposted", and 20240301 shows "2024-03-01". A group
    // row shows "GROUP" and leaves the other columns empty.
    EXPECT_EQ(got, (QStringList{"Acme Ltd||payee|notyetposted|notyetposted|2024-03-01",
                                "Supermarkets (Tesco, Asda)|GROUP||||", "Tesco||payer/ee|2023-01-05|2024-09-20|"}));
    // The caption counts the rows and uses "item" for exactly one.
    EXPECT_EQ(acc_search_caption(kTypeCounterparty, "tesco", 3), "Counterparty search results \"tesco\" - 3 items");
    EXPECT_EQ(acc_search_caption(kTypeCounterparty, "asda", 1), "Counterparty search results \"asda\" - 1 item");
    EXPECT_EQ(acc_text_search(core(), kTypeCategory, "TESCO").size(), 1u);
    // An empty search text returns no rows.
    EXPECT_TRUE(acc_text_search(core(), kTypeCounterparty, "").empty());
}

// The text is compared as typed, apostrophe included. A text longer than the name column still
// matches the whole note, and adding " nowhere" matches nothing, so the text is not cut to the
// column's length.
TEST_F(AccSearchTest, NameNotesSearchTakesTextLongerThanANameAndQuotesAsTyped) {
    const int id = add_acc(kTypeCounterparty, "O'Brien's");
    Tacc a = acc(id);
    const QString note = "Paid every month for the allotment behind the church hall";
    set_write_note(core(), note);
    ASSERT_TRUE(write_acc(core(), a));
    EXPECT_EQ(acc_text_search(core(), kTypeCounterparty, "o'brien").size(), 1u);
    // longer than the name column: still matched in full against the notes
    EXPECT_EQ(acc_text_search(core(), kTypeCounterparty, note.mid(5)).size(), 1u);
    EXPECT_TRUE(acc_text_search(core(), kTypeCounterparty, note.mid(5) + " nowhere").empty());
}

TEST_F(AccSearchTest, DefaultsFavouritesAndTheDormancyWindow) {
    const int cash = add_acc(kTypeExternal, "Cash");
    const int pot = add_acc(kTypePot, "Savings pot");
    core().settings.default_cash_id = cash;
    // -1 means no default pot, for which the hint is empty.
    core().settings.default_pot_id = -1;
    EXPECT_EQ(default_acc_hint(core(), kTypeExternal), "Select the default External Account which is \"Cash\"");
    EXPECT_EQ(default_acc_hint(core(), kTypePot), "");
    set_default_acc_id(core(), kTypePot, pot);
    EXPECT_EQ(core().settings.default_pot_id, pot);
    // Setting the default pot leaves the default category at -1.
    EXPECT_EQ(core().settings.default_ctgy_id, -1) << "a pot is not the default category";

    // List code 4 starts on Recent until set_favs_or_recents stores 0 in favs_or_recents_cpty,
    // after which it starts on Favorites.
    EXPECT_EQ(start_filter(core(), 4), AccFilter::Recent);
    set_favs_or_recents(core(), 4, 0);
    EXPECT_EQ(start_filter(core(), 4), AccFilter::Favorites);
    EXPECT_EQ(core().settings.favs_or_recents_cpty, 0);

    // toggle_favorite flips the account's fav column and returns the new state through fav.
    // make_favorite sets fav to 1 without toggling.
    bool fav = false;
    ASSERT_TRUE(toggle_favorite(core(), cash, fav));
    EXPECT_TRUE(fav);
    EXPECT_EQ(sql_int("select fav from account where id = " + QString::number(cash)), 1);
    ASSERT_TRUE(toggle_favorite(core(), cash, fav));
    EXPECT_FALSE(fav);
    EXPECT_EQ(sql_int("select fav from account where id = " + QString::number(cash)), 0);
    ASSERT_TRUE(make_favorite(core(), pot));
    EXPECT_EQ(sql_int("select fav from account where id = " + QString::number(pot)), 1);

    // The host's messages are cleared so that only this call's message is checked. A window of 0
    // days is refused with a message. A window of 30 days is stored and run.dormant_date is
    // recomputed as today minus 30 days in yyyymmdd form.
    host.clear();
    EXPECT_FALSE(set_dormant_after(core(), 0));
    EXPECT_EQ(host.messages(), QStringList{"Dormant after must be 1 day or more"});
    ASSERT_TRUE(set_dormant_after(core(), 30));
    EXPECT_EQ(core().settings.dormant_after, 30);
    EXPECT_EQ(core().run.dormant_date, qwel::date_to_int(qwel::days_before(qwel::today(), 30)));
}

}  // namespace
