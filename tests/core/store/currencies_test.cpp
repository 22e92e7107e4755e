// Currencies: the first one becomes the base currency and brings the default pot; updates,
// reads, deletes and the refusals.
#include <gtest/gtest.h>

#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/currencies.h"
#include "support/ledger_fixture.h"

using namespace mintor;
using testing_support::LedgerTest;

namespace {

// A ledger with no currency yet.
class CurrenciesTest : public LedgerTest {
protected:
    // Each test starts from an opened ledger with no currency, so the first insert_ccy in a test
    // makes the base currency; clearing the host drops anything said while opening, so the exact
    // message-list checks below see only what the test itself caused.
    void SetUp() override {
        LedgerTest::SetUp();
        open_ledger();
        host.clear();
    }
};

TEST_F(CurrenciesTest, FirstCurrencyBecomesTheBaseWithTheDefaultPot) {
    // With no currency yet, require_base_ccy fails and tells the user where to enter one; the
    // whole wording is compared.
    EXPECT_FALSE(require_base_ccy(core()));
    EXPECT_EQ(host.messages(),
              QStringList{"Use main menu option \"Currencies\" to enter base-currency (with rate = 1.0000)"});
    host.clear();

    // Typed in lower case, the code is kept as "GBP". Being the first currency, it gets base = 1
    // in its row, becomes run.base_ccy, and brings a new pot account in GBP whose id is kept in
    // settings.default_pot_id.
    ASSERT_TRUE(insert_ccy(core(), "gbp", "Pound sterling"));
    EXPECT_EQ(core().run.base_ccy, "GBP");
    EXPECT_EQ(sql_int("select base from ccy where id = 'GBP'"), 1);
    const int pot = core().settings.default_pot_id;
    ASSERT_GT(pot, 0);
    Tacc p;
    ASSERT_TRUE(read_acc(core(), pot, p));
    EXPECT_EQ(p.name, "Default pot");
    EXPECT_EQ(p.type2, kTypePot);
    EXPECT_EQ(p.ccy, "GBP");
    EXPECT_FALSE(p.fav);
    EXPECT_TRUE(require_base_ccy(core()));

    // A second currency gets base = 0 and changes nothing else: run.base_ccy, the pot id and the
    // single account row all stay as they were, and nothing is said.
    ASSERT_TRUE(insert_ccy(core(), "EUR", "Euro"));
    EXPECT_EQ(sql_int("select base from ccy where id = 'EUR'"), 0);
    EXPECT_EQ(core().run.base_ccy, "GBP");
    EXPECT_EQ(sql_int("select count(*) from account"), 1) << "no second pot";
    EXPECT_EQ(core().settings.default_pot_id, pot);
    EXPECT_TRUE(host.messages().isEmpty());
}

TEST_F(CurrenciesTest, CodesAndNamesThatDoNotFitAreRefusedWithTheirWords) {
    const QString three = "Currency code must be three letters (eg GBP, EUR, USD)";
    struct Case {
        const char* code;
        QString name;
        QString said;
    };
    // Each case fails on one thing only. The code cases carry the valid name "x"; the name cases
    // carry the valid code GBP. Names are measured in UTF-8 bytes: "Pound sterling of GBP" is 21
    // one-byte letters, and "Livre sterling " is 15 bytes plus three é at 2 bytes each, also 21.
    const Case cases[] = {
        {"", "x", three},
        {"GB", "x", three},
        {"GBPX", "x", three},
        {"G1P", "x", three},
        {"GB ", "x", three},
        {"G-P", "x", three},
        {"\u00c9UR", "x", three},  // a letter beyond A-Z
        {"GBP", "Pound sterling of GBP", "Currency name too long (21 bytes) - at most 20 bytes, where an accented letter takes 2"},
        {"GBP", QString::fromUtf8("Livre sterling \u00e9\u00e9\u00e9"),
         "Currency name too long (21 bytes) - at most 20 bytes, where an accented letter takes 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        host.clear();
        // The code is taken through fromUtf8 because the É case is a UTF-8 byte string held in a
        // char pointer.
        EXPECT_FALSE(insert_ccy(core(), QString::fromUtf8(c.code), c.name));
        EXPECT_EQ(host.messages(), QStringList{c.said});
    }
    // After every refusal nothing at all is written: no currency row, no default pot and no base
    // currency. So each refusal comes before any write.
    EXPECT_EQ(sql_int("select count(*) from ccy"), 0);
    EXPECT_EQ(sql_int("select count(*) from account"), 0) << "no default pot either";
    EXPECT_TRUE(core().run.base_ccy.isEmpty());

    // typed in lower case with blanks around: kept as three capitals
    host.clear();
    // Blanks are trimmed and letters upper-cased. Two é make 15 + 4 = 19 bytes, within the 20, so
    // this name is accepted.
    ASSERT_TRUE(insert_ccy(core(), " gbp ", QString::fromUtf8("Livre sterling \u00e9\u00e9")));
    EXPECT_EQ(core().run.base_ccy, "GBP");
    EXPECT_TRUE(host.messages().isEmpty());
    host.clear();
    // update_ccy keeps the same 20-byte limit. The refused name leaves the stored name unchanged.
    EXPECT_FALSE(update_ccy(core(), "GBP", "Pound sterling of GBP"));
    EXPECT_EQ(host.messages().size(), 1);
    QString name;
    ASSERT_TRUE(read_ccy(core(), "GBP", name));
    EXPECT_EQ(name, QString::fromUtf8("Livre sterling \u00e9\u00e9"));
}

TEST_F(CurrenciesTest, ACodeThatExistsIsRefusedBeforeAnythingIsWritten) {
    ASSERT_TRUE(insert_ccy(core(), "GBP", "Pound"));
    // The count taken after the first insert includes its default pot. It is the baseline for
    // showing that the refused duplicate adds no second pot.
    const int accounts = int(sql_int("select count(*) from account"));
    // The duplicate check runs on the upper-cased code, so "gbp" clashes with GBP. The first row
    // keeps its name.
    EXPECT_FALSE(insert_ccy(core(), "gbp", "Again"));
    EXPECT_EQ(host.messages(), QStringList{"Currency GBP already exists"});
    EXPECT_EQ(sql_int("select count(*) from account"), accounts) << "no second default pot";
    QString name;
    ASSERT_TRUE(read_ccy(core(), "GBP", name));
    EXPECT_EQ(name, "Pound");
}

// Renaming leaves the base flags as they were, and an apostrophe is stored as typed. read_ccy
// returns false for a code with no row.
TEST_F(CurrenciesTest, UpdateAndRead) {
    ASSERT_TRUE(insert_ccy(core(), "GBP", "Pound"));
    ASSERT_TRUE(insert_ccy(core(), "USD", "Dollar"));
    ASSERT_TRUE(update_ccy(core(), "USD", "US dollar's"));
    ASSERT_TRUE(update_ccy(core(), "GBP", "Sterling"));
    QString name;
    ASSERT_TRUE(read_ccy(core(), "USD", name));
    EXPECT_EQ(name, "US dollar's");
    EXPECT_EQ(sql_int("select base from ccy where id = 'GBP'"), 1) << "the base currency stays the base";
    EXPECT_EQ(sql_int("select base from ccy where id = 'USD'"), 0);
    EXPECT_FALSE(read_ccy(core(), "JPY", name));
}

TEST_F(CurrenciesTest, DeleteAsksAndRefusesWhileAnythingIsHeldInIt) {
    ASSERT_TRUE(insert_ccy(core(), "GBP", "Pound"));
    ASSERT_TRUE(insert_ccy(core(), "USD", "Dollar"));
    ASSERT_TRUE(insert_ccy(core(), "EUR", "Euro"));
    sql("insert into rate (ccycode, rdate, rate) values ('USD', 20240101, 1.25)");
    sql("insert into rate (ccycode, rdate, rate) values ('USD', 20240201, 1.26)");
    sql("insert into rate (ccycode, rdate, rate) values ('EUR', 20240101, 1.15)");

    // Delete asks first. Answering no returns false, and the exact question is checked.
    host.answer_no();
    EXPECT_FALSE(delete_ccy(core(), "USD"));
    EXPECT_EQ(host.questions(), QStringList{"OK to delete currency USD ?"});

    // each kind of row that holds the currency, alone, stops the delete with its words
    struct Case {
        QString add, remove, said;
    };
    // Each case adds one row that names USD, expects its own refusal, then removes the row so the
    // next case starts clean. Rows in txn and in pstg give the same transaction message.
    const Case cases[] = {
        {"insert into account (id, name, ccy, type2) values (50, 'Dollar account', 'USD', 1)",
         "delete from account where id = 50", "Cannot delete currency USD - account(s) exist for it"},
        {"insert into txn (id, ccy, \"type\", amt) values (7, 'USD', 'P', 100)", "delete from txn where id = 7",
         "Cannot delete currency USD - transaction(s) exist for it"},
        {"insert into pstg (txnid, objid, ccy, amt) values (0, 9, 'USD', 100)", "delete from pstg where txnid = 0",
         "Cannot delete currency USD - transaction(s) exist for it"},
        {"insert into rptr (id, ccy, \"type\", amt) values (3, 'USD', 'P', 100)", "delete from rptr where id = 3",
         "Cannot delete currency USD - repeater(s) exist for it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        sql(c.add);
        host.clear();
        // A yes is queued on every try, so the refusal comes from the row that holds USD and not
        // from a declined question.
        host.answer_yes();
        EXPECT_FALSE(delete_ccy(core(), "USD"));
        EXPECT_EQ(host.messages(), QStringList{c.said});
        EXPECT_EQ(sql_int("select count(*) from ccy where id = 'USD'"), 1);
        // A refused delete also leaves both USD rates in place.
        EXPECT_EQ(sql_int("select count(*) from rate where ccycode = 'USD'"), 2);
        sql(c.remove);
    }

    host.clear();
    host.answer_yes();
    // Once nothing holds USD, the delete succeeds and takes its rates with it. EUR's rate is
    // untouched.
    EXPECT_TRUE(delete_ccy(core(), "USD"));
    EXPECT_EQ(sql_int("select count(*) from ccy where id = 'USD'"), 0);
    EXPECT_EQ(sql_int("select count(*) from rate where ccycode = 'USD'"), 0) << "its rates go with it";
    EXPECT_EQ(sql_int("select count(*) from rate where ccycode = 'EUR'"), 1) << "another's stay";
    EXPECT_TRUE(host.messages().isEmpty()) << "the base currency is still there";
}

TEST_F(CurrenciesTest, TheBaseCurrencyIsNeverDeleted) {
    ASSERT_TRUE(insert_ccy(core(), "GBP", "Pound"));
    // a ledger whose base currency holds nothing (its default pot moved away by hand)
    sql("delete from account");
    host.answer_yes();
    EXPECT_FALSE(delete_ccy(core(), "GBP"));
    EXPECT_EQ(host.messages(), QStringList{"Cannot delete currency GBP - it is the Base Currency"});
    EXPECT_EQ(sql_int("select count(*) from ccy"), 1);
    // run.base_ccy is left as it was.
    EXPECT_EQ(core().run.base_ccy, "GBP");
}

}  // namespace
