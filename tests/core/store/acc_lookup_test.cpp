// Looking accounts up for the account forms: the unique-name check, the items of an account
// drop-down, and the status and posting-date texts.
#include <gtest/gtest.h>

#include "core/db/runstate.h"
#include "core/maintenance/name_check.h"
#include "core/store/acc_picker.h"
#include "core/store/acc_status.h"
#include "core/store/acctypes.h"
#include "support/store_test_support.h"

using namespace mintor;

namespace store_testing {
namespace {

class AccLookupTest : public StoreTest {};

// name_exists matches whole names within one account type, ignoring letter case: "current account"
// finds "Current Account" among externals, but "Current" does not, and the same name under another
// type does not. On a match it reports the stored spelling and that type's label, not the text
// that was looked up.
TEST_F(AccLookupTest, ANameIsTakenWhateverItsLetterCaseWithinOneType) {
    add_acc(kTypeExternal, "Current Account");
    add_acc(kTypeCategory, "O'Brien fees");
    EXPECT_TRUE(name_exists(core(), kTypeExternal, "current account"));
    EXPECT_EQ(host.messages(), QStringList{"External Account \"Current Account\"already exists"});
    // Clearing here lets the last check show that the two misses added no message: exactly one
    // message is expected after the category match.
    host.clear();
    EXPECT_FALSE(name_exists(core(), kTypeCounterparty, "Current Account")) << "another type";
    EXPECT_FALSE(name_exists(core(), kTypeExternal, "Current"));
    // The apostrophe in the name has to match as well, while the letter case of both words differs
    // from the stored name.
    EXPECT_TRUE(name_exists(core(), kTypeCategory, "o'brien FEES"));
    EXPECT_EQ(host.messages(), QStringList{"Internal Account \"O'Brien fees\"already exists"});
}

TEST_F(AccLookupTest, TheItemsOfAnAccountDropDown) {
    const int b = add_acc(kTypeExternal, "beta");
    const int a = add_acc(kTypeExternal, "Alpha");
    const int c = add_acc(kTypeExternal, "Closed one");
    add_acc(kTypeCounterparty, "Shop");
    // An open account has closedate 99999999, as the generated SQL below filters on, so any real
    // date here marks "Closed one" as closed.
    sql("update account set closedate = 20240101 where id = " + QString::number(c));
    // Joins each item's id and text into one string, so a single list comparison checks the order,
    // the ids and the texts together.
    auto texts = [&](int type2, bool open_only) {
        QStringList out;
        for (const AccPickerItem& i : acc_picker_items(core(), type2, open_only))
            out << QString::number(i.id) + " " + i.text;
        return out;
    };
    // The order follows lname: "alpha" < "beta" < "closed one". A plain case-sensitive sort would
    // have put "Closed one" before "beta".
    EXPECT_EQ(texts(kTypeExternal, false),
              (QStringList{"0 <none>", QString::number(a) + " Alpha", QString::number(b) + " beta",
                           QString::number(c) + " (closed) Closed one"}));
    EXPECT_EQ(texts(kTypeExternal, true),
              (QStringList{"0 <none>", QString::number(a) + " Alpha", QString::number(b) + " beta"}));
    // external account groups of the selected currency only
    const int g1 = add_acc(kTypeExternalGroup, "Banks");
    // This group is in USD, so it is dropped once the selected currency is GBP, while "Banks",
    // added without a currency, stays.
    add_acc(kTypeExternalGroup, "Dollar banks", "USD");
    // For group types the listing filters on run.bals_ccy, which is core state and so is set here
    // before the listing is built.
    core().run.bals_ccy = "GBP";
    EXPECT_EQ(texts(kTypeExternalGroup, true), (QStringList{"0 <none>", QString::number(g1) + " Banks"}));
    // The SQL that is built: the type code, the open-only filter on closedate = 99999999, the
    // currency filter and the lower-case ordering. Each is a separate line, so a change to any
    // clause fails here.
    EXPECT_EQ(acc_picker_lines(kTypeExternalGroup, true, "GBP"),
              (QStringList{"select id, name, lower (name) as lname, closedate, path", "from account a",
                           "where (a.type2 = 8)", " and (a.closedate = 99999999)", " and (a.ccy = 'GBP')",
                           "order by lname"}));
}

// Each case sets the four dates and the rebalance flag, then checks the close label, the hint, the
// status and both posting-date texts.
TEST_F(AccLookupTest, StatusAndPostingDateTexts) {
    // With records starting on 2020-01-01 and the dormant date set to 2023-06-01, a last posting
    // on 2023-05-01 makes an account dormant, while one on 2024-05-01 leaves it in use with an
    // empty status.
    core().params.start_date = {2020, 1, 1};
    core().run.dormant_date = 20230601;
    struct Case {
        const char* what;
        int opened, first, last, closed;
        bool rebal;
        QString close_label, hint, status, first_text, last_text;
    };
    // 99999999 as the first and last posting date means no postings yet. Zeros with an open date
    // before the start date (2019 < 2020) read as "archived?", with "no postings" and an empty
    // last text. Only a real close date fills the close label and the reopen hint.
    const Case cases[] = {
        {"not yet posted", 20210101, 99999999, 99999999, 99999999, false, "", "", "Account has no postings- yet?",
         "notyetposted", "notyetposted"},
        {"while a rebalance is needed", 20210101, 99999999, 99999999, 99999999, true, "", "",
         "Account has no postings? (Rebalance!)", "notyetposted", "notyetposted"},
        {"opened before the records", 20190101, 0, 0, 99999999, false, "", "", "Account has no postings- archived?",
         "no postings", ""},
        {"dormant", 20210101, 20210201, 20230501, 99999999, false, "", "", "Account is dormant", "2021-02-01",
         "2023-05-01"},
        {"in use", 20210101, 20210201, 20240501, 99999999, false, "", "", "", "2021-02-01", "2024-05-01"},
        {"closed", 20210101, 20210201, 20240501, 20240601, false, "2024-06-01",
         "to reopen the account, delete this date", "Account is closed", "2021-02-01", "2024-05-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tacc a;
        a.type2 = kTypeExternal;
        // init_acc runs first, so the case's dates overwrite whatever defaults it sets.
        init_acc(core(), a);
        a.opendate = qwel::int_to_date(c.opened);
        a.firstpstgdate = qwel::int_to_date(c.first);
        a.lastpstgdate = qwel::int_to_date(c.last);
        a.closedate = qwel::int_to_date(c.closed);
        // rebal_needed lives in core state, not on the account, so every case sets it to keep one
        // case's value from leaking into the next.
        core().run.rebal_needed = c.rebal;
        const AccStatusTexts s = acc_status_texts(core(), a);
        EXPECT_EQ(s.close_label, c.close_label);
        EXPECT_EQ(s.close_hint, c.hint);
        EXPECT_EQ(s.status, c.status);
        const PstgDatesTexts d = pstg_dates_texts(core(), a);
        EXPECT_EQ(d.first, c.first_text);
        EXPECT_EQ(d.last, c.last_text);
    }
}

}  // namespace
}  // namespace store_testing
