// Exchange rates: the lookup and its questions, the rate prompt, storing a typed rate
// safely (only the parsed number reaches the SQL), and one rate per date.
#include <gtest/gtest.h>

#include <QLocale>

#include "core/store/rates.h"
#include "core/db/sql.h"
#include "support/store_test_support.h"

using namespace mintor;
using store_testing::StoreTest;
using testing_support::Cancel;

namespace {

class RatesTest : public StoreTest {
protected:
    // Writes a USD rate straight into the table, with the rate given as SQL text, so the test
    // controls exactly what is stored.
    void add(int rdate, const char* rate) {
        sql(QStringLiteral("insert into rate (ccycode, rdate, rate) values ('USD', %1, %2)").arg(rdate).arg(QLatin1String(rate)));
    }
    qint64 rates() { return sql_int("select count(*) from rate"); }
    double stored(int rdate) {
        return query_value(core(), QStringLiteral("select rate from rate where ccycode = 'USD' and rdate = %1").arg(rdate))
            .toDouble();
    }
    const qwel::Date day{2024, 3, 5};
    // The exact wordings expected from the host: both show the asked day, and the prompt names GBP
    // as the base.
    const QString prompt = QStringLiteral("Enter mid-market exchange rate (per 1 GBP)\nfor USD on 2024-03-05");
    const QString closest = QStringLiteral("No USD rate found for 2024-03-05, closest is 2024-03-01 [Enter new/Use closest]");
};

TEST_F(RatesTest, BaseCurrencyIsOneWithoutLookingAtRates) {
    // The rate table is dropped first. Getting 1.0 with no host events shows that the base
    // currency is answered without any query or question.
    sql("drop table rate");
    EXPECT_EQ(get_rate(core(), "GBP", day), 1.0);
    double r = 0;
    EXPECT_TRUE(rate_for(core(), "GBP", day, r));
    EXPECT_EQ(r, 1.0);
    EXPECT_TRUE(host.events().empty());
}

TEST_F(RatesTest, RateOnTheDayIsUsedSilently) {
    // The rate on the day is taken without a question. The later rate of 9.99 is ignored.
    add(20240301, "1.10");
    add(20240305, "1.25");
    add(20240306, "9.99");
    EXPECT_EQ(get_rate(core(), "USD", day), 1.25);
    EXPECT_TRUE(host.events().empty());
}

// With no rate on the day, the latest earlier one (1.10, not 1.05) is offered. Answer 2 uses it, 0
// cancels and gives 0.0, and 1 leads to the rate prompt; the typed rate is then stored under the
// asked day.
TEST_F(RatesTest, EarlierRateAsksClosestOrNew) {
    add(20240201, "1.05");
    add(20240301, "1.10");
    add(20240310, "9.99");  // after the date: never a candidate

    host.answer(2);  // Use closest
    EXPECT_EQ(get_rate(core(), "USD", day), 1.10);
    EXPECT_EQ(host.questions(), QStringList{closest});

    host.clear();
    host.answer(0);  // Cancel
    EXPECT_EQ(get_rate(core(), "USD", day), 0.0);

    host.clear();
    host.answer(1);  // Enter new
    host.answer(QStringLiteral("1.2"));
    EXPECT_EQ(get_rate(core(), "USD", day), 1.2);
    EXPECT_EQ(host.questions(), (QStringList{closest, prompt}));
    EXPECT_EQ(stored(20240305), 1.2);
}

// With no rate at all, the prompt is asked straight away, with no closest-rate question.
TEST_F(RatesTest, NoRateAsksForOne) {
    host.answer(QStringLiteral("1.3"));
    EXPECT_EQ(get_rate(core(), "USD", day), 1.3);
    EXPECT_EQ(host.questions(), QStringList{prompt});
    EXPECT_EQ(stored(20240305), 1.3);

    // Cancelling, or typing text that is not a number, both give 0.0 and store no JPY rate.
    for (const testing_support::Answer& a : {testing_support::Answer(Cancel{}), testing_support::Answer(QString("abc"))}) {
        host.clear();
        host.answer(a);
        EXPECT_EQ(get_rate(core(), "JPY", day), 0.0);
    }
    EXPECT_EQ(sql_int("select count(*) from rate where ccycode = 'JPY'"), 0);
}

// When no rate is found, rate_for returns false, leaves r at its old 7, and points the user to the
// Currencies menu. When a rate is found, it writes that rate into r.
TEST_F(RatesTest, NoUsableRateRefusesWithItsWords) {
    host.answer(Cancel{});
    double r = 7;
    EXPECT_FALSE(rate_for(core(), "USD", day, r));
    EXPECT_EQ(r, 7.0);
    EXPECT_EQ(host.messages(), QStringList{"Use main menu option \"Currencies\" to specify a rate for USD on 2024-03-05"});
    host.clear();
    host.answer(QStringLiteral("0.8"));
    EXPECT_TRUE(rate_for(core(), "USD", day, r));
    EXPECT_EQ(r, 0.8);
}

TEST_F(RatesTest, OnlyPositiveNumbersAreStored) {
    sql("insert into txn (id) values (1)");
    struct Case {
        const char* text;
        const char* message;  // shown; empty = none
        bool stored;
        double value;
    };
    // Texts that are not one whole finite number in point notation are refused without a message,
    // including the overflow 1e400. Zero and negative numbers are refused with a message. Blanks
    // around a number, an exponent, a leading plus and a trailing point are accepted.
    const Case cases[] = {
        {"1); delete from txn; --", "", false, 0},
        {"1.5'); delete from txn; --", "", false, 0},
        {"1e400", "", false, 0},
        {"1,5", "", false, 0},
        {"1.5.2", "", false, 0},
        {"1e", "", false, 0},
        {"0x10", "", false, 0},
        {"abc", "", false, 0},
        {"", "", false, 0},
        {"  ", "", false, 0},
        {".", "", false, 0},
        {"nan", "", false, 0},
        {"inf", "", false, 0},
        {"0", "Rate must be > 0", false, 0},
        {"0.000", "Rate must be > 0", false, 0},
        {"-1.5", "Rate must be > 0", false, 0},
        {"-1e3", "Rate must be > 0", false, 0},
        {" 1.5 ", "", true, 1.5},
        {"1e3", "", true, 1000.0},
        {"1.5E-2", "", true, 0.015},
        {"2.", "", true, 2.0},
        {"7.25e+1", "", true, 72.5},
        {".75", "", true, 0.75},
        {"+2", "", true, 2.0},
        {"0.12345678901234567", "", true, 0.12345678901234567},
        {"123456789012345678901234567890.5", "", true, 123456789012345678901234567890.5},
    };
    // Each case uses the next day, so stored() reads that case's own row and no rate replaces an
    // earlier one.
    int rdate = 20240101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.clear();
        const qint64 before = rates();
        const bool ok = add_rate(core(), "USD", qwel::int_to_date(++rdate), c.text);
        EXPECT_EQ(ok, c.stored);
        // An empty message in the table means nothing should be said.
        if (*c.message) EXPECT_EQ(host.messages(), QStringList{c.message});
        else EXPECT_TRUE(host.messages().isEmpty());
        EXPECT_EQ(rates(), before + (c.stored ? 1 : 0));
        if (c.stored) {
            EXPECT_EQ(stored(rdate), c.value);
        }
    }
    // The single txn row survives, so the delete statements in the typed texts never ran.
    EXPECT_EQ(sql_int("select count(*) from txn"), 1);
}

TEST_F(RatesTest, RateIsWrittenWithAPointUnderACommaLocale) {
    const QLocale saved;
    // The French locale uses a comma as its decimal mark. The old default is restored before any
    // assertion, so a failing check cannot leave French as the default for later tests.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const bool ok = add_rate(core(), "USD", day, "1.0625");
    const bool exponent = add_rate(core(), "EUR", day, "1.5E-2");
    const bool comma = add_rate(core(), "CHF", day, "1,0625");
    QLocale::setDefault(saved);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(exponent);
    EXPECT_FALSE(comma) << "the locale's comma is not a decimal point here";
    EXPECT_EQ(stored(20240305), 1.0625);
    // The EUR rate typed as "1.5E-2" is stored as 0.015.
    EXPECT_EQ(sql_int("select count(*) from rate where ccycode = 'EUR' and rate = 0.015e0"), 1);
    EXPECT_TRUE(host.messages().isEmpty());
}

// A second rate for the same currency and day replaces the first. A different currency on that day
// gets its own row, which makes two rows in all.
TEST_F(RatesTest, SecondRateForTheSameDateReplacesTheFirst) {
    ASSERT_TRUE(add_rate(core(), "USD", day, "1.1"));
    ASSERT_TRUE(add_rate(core(), "USD", day, "1.2"));
    ASSERT_TRUE(add_rate(core(), "EUR", day, "1.3"));
    EXPECT_EQ(sql_int("select count(*) from rate where ccycode = 'USD'"), 1);
    EXPECT_EQ(stored(20240305), 1.2);
    EXPECT_EQ(rates(), 2);
}

}  // namespace
