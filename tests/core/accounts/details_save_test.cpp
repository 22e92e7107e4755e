// The core of the account details dialogs without their windows: the write unit that undoes a
// group back-date when the record is refused, the group placement that refuses a parent inside
// the object before asking anything, a counterparty named like an existing one (quotes and
// all), and the counterparty-category links.
#include <gtest/gtest.h>

#include "core/accounts/cpty_links.h"
#include "core/accounts/cpty_save.h"
#include "core/accounts/details_write.h"
#include "core/accounts/group_placement.h"
#include "core/accounts/group_save.h"
#include "core/maintenance/name_check.h"
#include "core/store/acctypes.h"
#include "support/store_test_support.h"

using namespace mintor;

namespace store_testing {
namespace {

// Fixture that adds a helper for building groups with a chosen opening date and parent straight in
// the store.
class DetailsSaveTest : public StoreTest {
protected:
    // Creates the account through add_acc, then sets opendate (a yyyymmdd number such as 20240101)
    // and grpid by raw SQL; a parent of 0 leaves the group at the top level.
    int group(int kind, const QString& name, int opendate, int parent = 0) {
        const int id = add_acc(kind, name);
        sql(QStringLiteral("update account set opendate = %1, grpid = %2 where id = %3").arg(opendate).arg(parent).arg(id));
        return id;
    }
};

// Two copies of one record are read, and one is saved as "Shopping", so the other copy is out of
// date and its write must be refused. The expectations show that the back-date asked of group g
// (2024-01-01 moved to 2020-01-01) is undone, that the note is dropped and that the store keeps
// grpid 0.
TEST_F(DetailsSaveTest, ARefusedRecordWriteLeavesTheGroupUnbackdatedAndNoNoteWaiting) {
    const int g = group(kTypeInternalGroup, "Food", 20240101);
    const int id = add_acc(kTypeCategory, "Groceries");
    Tacc stale = acc(id);
    Tacc other = acc(id);
    other.name = "Shopping";
    ASSERT_TRUE(save_acc(core(), other));
    // Clears what the setup save said, so only the messages from write_details are checked.
    host.clear();

    Placement p;
    p.backdate = {g, qwel::Date{2020, 1, 1}};
    stale.grpid = g;
    EXPECT_FALSE(write_details(core(), stale, p, NoteEdit{"a note", true}));
    EXPECT_EQ(host.messages(), QStringList{"Program error : Downdating account #" + QString::number(id) + " \"Groceries\""});
    EXPECT_EQ(acc(g).opendate, (qwel::Date{2024, 1, 1}));
    // No note is left pending after the refusal, so no later save can pick it up.
    EXPECT_FALSE(core().store.note_changed);
    EXPECT_EQ(acc(id).grpid, 0);

    // the next write of another account does not carry that note
    Tacc g_rec = acc(g);
    // A later save of another account (the group) must not write "a note"; the count below proves
    // it went nowhere.
    ASSERT_TRUE(save_acc(core(), g_rec));
    EXPECT_EQ(sql_int("select count(*) from account where note = 'a note'"), 0);
}

// Builds a chain of Banks > Current > Joint and tries to put Banks under Joint, its own
// grandchild.
TEST_F(DetailsSaveTest, AParentInsideTheGroupIsRefusedBeforeAnyQuestion) {
    const int top = group(kTypeExternalGroup, "Banks", 20240101);
    const int mid = group(kTypeExternalGroup, "Current", 20240101, top);
    const int low = group(kTypeExternalGroup, "Joint", 20250101, mid);
    Tacc work = acc(top);
    // 2024-06-01 is earlier than Joint's 2025-01-01, so a placement check would raise a back-date
    // question; the empty questions list proves that the containment refusal comes first.
    work.opendate = qwel::Date{2024, 6, 1};  // would ask to back-date "Joint"
    Placement p;
    EXPECT_FALSE(place_in_group(core(), work, low, PlacementKind::Group, p));
    EXPECT_EQ(host.messages(), QStringList{"An Account Group must not contain itself"});
    EXPECT_EQ(host.questions(), QStringList{});
    // Neither the working record nor the placement is touched by the refusal.
    EXPECT_EQ(work.grpid, 0);
    EXPECT_EQ(p.backdate.grpid, 0);
}

// Sets the run's currency to USD. The internal group still gets GBP, both when it is built and
// once it is saved, while the external group takes USD.
TEST_F(DetailsSaveTest, AnInternalGroupIsAlwaysInTheBaseCurrency) {
    core().run.bals_ccy = "USD";
    Tacc g = new_group_record(core(), kTypeInternalGroup, "Food");
    EXPECT_EQ(g.ccy, "GBP");
    GroupInput in;
    in.name = "Food";
    // The opening date is given as ISO text, not as a yyyymmdd number.
    in.opened = "2024-01-01";
    EXPECT_EQ(save_group(core(), QLatin1Char('N'), kTypeInternalGroup, g, in), SaveOutcome::Saved);
    EXPECT_EQ(acc(g.id).ccy, "GBP");
    Tacc ext = new_group_record(core(), kTypeExternalGroup, "Banks");
    in.name = "Banks";
    EXPECT_EQ(save_group(core(), QLatin1Char('N'), kTypeExternalGroup, ext, in), SaveOutcome::Saved);
    EXPECT_EQ(acc(ext.id).ccy, "USD");
}

// Lookup ignores case: "o'neill's" finds "O'Neill's", the save reports Existing, and the working
// record takes the stored id and spelling.
TEST_F(DetailsSaveTest, ANewCounterpartyNamedLikeAnExistingOneGivesThatOneQuotesAndAll) {
    const int id = add_acc(kTypeCounterparty, "O'Neill's");
    // The stored name holds two apostrophes in a row, so the lookup below must not fold them into
    // one.
    const int twice = add_acc(kTypeCounterparty, "It''s");  // two quotes, as typed
    Tacc work = new_cpty_record(core(), "o'neill's");
    CptyInput in;
    in.name = "o'neill's";
    EXPECT_EQ(save_cpty(core(), QLatin1Char('N'), work, in), SaveOutcome::Existing);
    EXPECT_EQ(work.id, id);
    EXPECT_EQ(work.name, "O'Neill's");

    int found = 0;
    // A single quote does not match the stored double quote. The lower-case double-quote spelling
    // does match and writes the found id into found.
    EXPECT_FALSE(name_exists(core(), kTypeCounterparty, "It's", &found)) << "one quote is another name";
    EXPECT_TRUE(name_exists(core(), kTypeCounterparty, "it''s", &found));
    EXPECT_EQ(found, twice);
}

TEST_F(DetailsSaveTest, TheLinksOfACounterpartyByDirection) {
    const int cpty = add_acc(kTypeCounterparty, "Shop");
    const int a = add_acc(kTypeCategory, "Apples");
    const int b = add_acc(kTypeCategory, "Bread");
    const int c = add_acc(kTypeCategory, "Cheese");
    const int d = add_acc(kTypeCategory, "Dairy");
    // Dairy is closed, so its link is listed as closed even though it is not hidden.
    sql("update account set closedate = 20230101 where id = " + QString::number(d));
    // hidden is pasted into the SQL as literal text, so "null" stores SQL NULL rather than a
    // string.
    auto link = [&](int ctgy, const char* ps, const char* hidden) {
        sql(QStringLiteral("insert into cptyctgy (cptyid, ctgyid, purchsale, hidden) values (%1, %2, '%3', %4)")
                .arg(cpty)
                .arg(ctgy)
                .arg(QLatin1String(ps))
                .arg(QLatin1String(hidden)));
    };
    link(c, "P", "null");  // written by a payment: never marked
    link(a, "P", "0");
    link(b, "P", "1");
    link(d, "P", "0");
    // A sale-direction link for Apples, kept apart from the purchase links.
    link(a, "S", "0");
    auto names = [](const std::vector<CptyCtgyItem>& v) {
        QStringList out;
        for (const auto& i : v) out << i.name;
        return out;
    };
    // For 'P': hidden 0 or NULL on an open category counts as preferred, in name order (Apples,
    // Cheese); hidden 1 counts as hidden; a closed category goes to closed whatever its flag.
    CptyCtgyLinks l = read_cpty_ctgy_links(core(), cpty, 'P');
    EXPECT_EQ(names(l.preferred), (QStringList{"Apples", "Cheese"}));
    EXPECT_EQ(names(l.hidden), QStringList{"Bread"});
    EXPECT_EQ(names(l.closed), QStringList{"Dairy"});

    // Making Cheese the default hides every other purchase link, the closed Dairy included, and
    // leaves the 'S' link for Apples preferred.
    set_default_cpty_ctgy(core(), cpty, c, 'P');
    l = read_cpty_ctgy_links(core(), cpty, 'P');
    EXPECT_EQ(names(l.preferred), QStringList{"Cheese"});
    EXPECT_EQ(names(l.hidden), (QStringList{"Apples", "Bread"}));
    EXPECT_EQ(sql_int("select hidden from cptyctgy where ctgyid = " + QString::number(d)), 1);
    EXPECT_EQ(names(read_cpty_ctgy_links(core(), cpty, 'S').preferred), QStringList{"Apples"});

    // Unhides Apples and Bread so that three links are preferred. hide_all then keeps only Cheese,
    // the last of the three by name.
    set_cpty_ctgy_hidden(core(), cpty, a, 'P', false);
    set_cpty_ctgy_hidden(core(), cpty, b, 'P', false);
    hide_all_cpty_ctgies(core(), cpty, 'P');
    EXPECT_EQ(names(read_cpty_ctgy_links(core(), cpty, 'P').preferred), QStringList{"Cheese"}) << "the last by name";
}

// The chooser returns the category id and false when no window is needed. With no links it returns
// 0 in modes 0 and 1. Mode 0 shows the window once there is a link. Mode 1 returns a single link
// (7) but shows the window for two. Mode 2 returns a single link and 0 for two, without a window.
TEST_F(DetailsSaveTest, WhenTheChooserNeedsNoWindow) {
    CptyCtgyLinks none, one, two;
    one.preferred = {{7, "Food"}};
    two.preferred = {{7, "Food"}, {8, "Gifts"}};
    struct Case {
        const CptyCtgyLinks* links;
        int mode;
        int id;
        bool shown;
    } cases[] = {
        {&none, 0, 0, false}, {&none, 1, 0, false}, {&one, 2, 7, false}, {&two, 2, 0, false},
        {&one, 1, 7, false},  {&two, 1, 0, true},   {&one, 0, 0, true},
    };
    for (const Case& c : cases) {
        bool shown = false;
        // The mode is streamed so that a failing row can be told apart.
        EXPECT_EQ(cpty_ctgy_without_window(*c.links, c.mode, shown), c.id) << c.mode;
        EXPECT_EQ(shown, c.shown) << c.mode;
    }
}

}  // namespace
}  // namespace store_testing
