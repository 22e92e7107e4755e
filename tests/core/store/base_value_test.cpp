// The base-currency value of a foreign amount: exact division by the rate as entered, halves
// to even, for every 64-bit amount.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/store/base_value.h"

using namespace mintor;

namespace {

// One case: a label, an integer amount, the rate as entered, and the expected rounded quotient
// amount / rate.
struct ValueCase {
    const char* what;
    qint64 amount;
    double rate;
    qint64 value;
};

// Expected values worked out with exact fractions of the decimal rates.
const ValueCase kValueCases[] = {
    {"exact half rounds down to even", 5, 2.0, 2},
    {"exact half rounds up to even", 7, 2.0, 4},
    {"negative halves mirror positive ones", -7, 2.0, -4},
    {"negative half to even", -5, 2.0, -2},
    {"half at a decimal rate goes to even (up)", 6, 0.8, 8},
    {"half at a decimal rate goes to even (down)", 10, 0.8, 12},
    {"negative half at a decimal rate", -6, 0.8, -8},
    {"receipt of 50.00 at 1.25", 5000, 1.25, 4000},
    {"1.16: 116 is exactly 100", 116, 1.16, 100},
    {"1.16: 58 is exactly 50", 58, 1.16, 50},
    {"nearest below a half", 1, 3.0, 0},
    {"nearest above a half", 2, 3.0, 1},
    {"2^60 + 3 over 2: half above 2^53 to even", 1152921504606846979LL, 2.0, 576460752303423490LL},
    {"2^60 + 1 over 2: half above 2^53 to even", 1152921504606846977LL, 2.0, 576460752303423488LL},
    {"2^53 + 3 over 2", 9007199254740995LL, 2.0, 4503599627370498LL},
    {"2^53 + 5 at 0.5", 9007199254740997LL, 0.5, 18014398509481994LL},
    {"2^53 + 1 at 0.87", 9007199254740993LL, 0.87, 10353102591656314LL},
    {"2^62 + 12345 at 1.16", 4611686018427400249LL, 1.16, 3975591395196034697LL},
    {"largest amount at 1.16", std::numeric_limits<qint64>::max(), 1.16, 7951182790392048109LL},
    {"most negative amount + 1 at 1.16", -std::numeric_limits<qint64>::max(), 1.16, -7951182790392048109LL},
    {"most negative amount at 1.16", std::numeric_limits<qint64>::min(), 1.16, -7951182790392048110LL},
    {"2^62 - 1 at 1.3333", 4611686018427387903LL, 1.3333, 3458850985095168306LL},
    {"large amount at a long rate", 123456789012345678LL, 1.2345678, 100000007300000598LL},
    {"large amount at a rate above 1000", 1234567890123456789LL, 1234.5678, 1000000073000006LL},
    {"largest amount at rate 1", std::numeric_limits<qint64>::max(), 1.0, std::numeric_limits<qint64>::max()},
    {"a huge rate values to 0", 1, 3e20, 0},
    {"a huge rate values the largest amount to 0", std::numeric_limits<qint64>::max(), 1e300, 0},
    {"zero amount", 0, 1.16, 0},
    {"100 at 0.8", 100, 0.8, 125},
    {"a half up to even", 15, 2.0, 8},
    {"rate 1", 12345, 1.0, 12345},
};

// The value is amount / rate with the rate taken as the decimal it was entered as, not its nearest
// binary fraction, and exact halves go to the even neighbour. For example, 5 / 2 = 2.5 gives 2, 7
// / 2 = 3.5 gives 4, 6 / 0.8 = 7.5 gives 8 and 10 / 0.8 = 12.5 gives 12.
TEST(ExactBaseValue, TableOfAmountsAndRates) {
    for (const ValueCase& c : kValueCases) {
        const std::optional<qint64> v = exact_base_value(c.amount, c.rate);
        ASSERT_TRUE(v.has_value()) << c.what;
        EXPECT_EQ(*v, c.value) << c.what;
    }
}

// Each check shows a floating-point quotient missing a table result. That proves the table
// exercises exact arithmetic rather than agreeing with a plain division by chance.
TEST(ExactBaseValue, FloatingPointDivisionWouldBeWrongHere) {
    // the cases above that a double or long double quotient gets wrong, so the table really
    // tests the exact division
    const qint64 big = std::numeric_limits<qint64>::max();
    EXPECT_NE(qint64(std::nearbyintl((long double)big / (long double)1.16)), 7951182790392048109LL);
    // 2^60 + 3 cannot be held exactly in a double, so the amount is already off before the
    // division.
    EXPECT_NE(qint64(std::nearbyint(double(1152921504606846979LL) / 2.0)), 576460752303423490LL);
    // the binary fraction nearest 0.8 lies above it: taken literally, 6 / 0.8 would be 7
    EXPECT_EQ(qint64(std::nearbyintl(6.0L / (long double)0.8)), 7);
}

// There is no value for a zero, negative, NaN or infinite rate, or when the quotient exceeds the
// qint64 range.
TEST(ExactBaseValue, NoValueForUnusableRatesOrTooLargeResults) {
    for (double rate : {0.0, -1.25, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(exact_base_value(100, rate).has_value()) << rate;
    // Dividing the largest amount by a rate below 1 would exceed the qint64 maximum, so no value
    // is returned.
    EXPECT_FALSE(exact_base_value(std::numeric_limits<qint64>::max(), 0.99).has_value());
    // 12345678901234567 / 0.001 is about 1.23e19, above the qint64 maximum of about 9.22e18.
    EXPECT_FALSE(exact_base_value(12345678901234567LL, 0.001).has_value());
    EXPECT_FALSE(exact_base_value(7, 1e-300).has_value());
    EXPECT_FALSE(exact_base_value(-7, std::numeric_limits<double>::denorm_min()).has_value());
    // A zero amount gives 0 even at a rate whose quotient would overflow for any other amount.
    EXPECT_EQ(exact_base_value(0, 1e-300), 0) << "nothing is nothing at any rate";
    // 9223372036854775 / 0.001 = 9223372036854775000, which is 807 below the qint64 maximum, so it
    // is returned.
    EXPECT_EQ(exact_base_value(9223372036854775, 0.001), 9223372036854775000LL) << "just fits";
}

}  // namespace
