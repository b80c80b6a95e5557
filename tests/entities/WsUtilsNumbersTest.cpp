/*
 * Covers how WsUtils and two free functions turn numbers into text and typed text back into
 * numbers. Some writers cut decimals and others round them, some ignore the locale and others
 * follow it, and the tables show where they differ. Readers take the leading number of a text and
 * fall back to a fixed value when there is none. Lengths split into two units come last.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/entities/CalendarScope.h"

namespace {

struct TrimmedCase {
    int decimals;
    double value;
    const char* text;
};

TEST(DoubleToTrimmedCStr, CutsAndTrims) {
    // The value is rounded at six decimals and then cut to the wanted count, so 1.239 gives 1.23
    // at two. Counts below 0 act as 0 and counts above 6 as 6. Zeros are trimmed behind the
    // decimal point alone, so 120 stays whole.
    const TrimmedCase cases[] = {
        {2, 1.23456, "1.23"},
        {6, 2.5, "2.5"},
        {6, 7.0, "7"},
        {2, 1.239, "1.23"},
        {0, 1.9, "1"},
        {-3, 4.5, "4"},
        {9, 0.1234567, "0.123457"},
        {6, -0.25, "-0.25"},
        {6, 1e-7, "0"},
        {6, 120.0, "120"},
        {3, 1e15, "1000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doubleToTrimmedCStr(c.decimals, c.value), c.text)
            << c.value << " @" << c.decimals;
}

TEST(DoubleToTrimmedCStr, IgnoresProcessLocale) {
    // German writes a decimal comma, which must not reach this text. The call returns null if the
    // system lacks the locale, and then there is nothing to put back.
    const char* de = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(doubleToTrimmedCStr(2, 1.5), "1.5");
    if (de) std::setlocale(LC_NUMERIC, "C");
}

TEST(DoubleToTrimmedCStr, WritesNonFiniteAsZeroAndLogs) {
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        // A new capture for each value keeps one value's message from satisfying the check for the
        // next.
        fnd::LogCapture log;
        EXPECT_EQ(doubleToTrimmedCStr(6, v), "0");
        EXPECT_TRUE(log.contains("non-finite"));
    }
}

TEST(DoubleToTrimmedCStr, WritesHugeValuesWhole) {
    std::string text = doubleToTrimmedCStr(6, 1e300);
    // 1e300 has 301 digits before the point, so a small fixed buffer would not hold it.
    EXPECT_EQ(text.size(), 301u);
    EXPECT_EQ(text.substr(0, 2), "10");
}

TEST(StrAddListItem, SeparatesWithComma) {
    EXPECT_EQ(strAddListItem("", "a"), "a");
    EXPECT_EQ(strAddListItem("a", "b"), "a, b");
}

}  // namespace

namespace {

TEST(WsUtilsNumberTexts, TrimsZerosAfterRounding) {
    struct Case {
        double value;
        int p;
        const char* text;
    };
    // 1.25 is stored exactly and the tie goes to the even digit, giving 1.2, while 1.35 is stored
    // slightly above and gives 1.4. A negative value that rounds to zero keeps its sign.
    const Case cases[] = {
        {2.50, 2, "2.5"}, {3.0, 2, "3"},    {1.2, 0, "1"},    {10.0, 0, "10"},
        {1.25, 1, "1.2"}, {1.35, 1, "1.4"}, {-0.04, 1, "-0"}, {1234.5678, 2, "1234.57"},
        {100, 3, "100"},  {0.999, 2, "1"}};
    for (const auto& c : cases) EXPECT_EQ(WsUtils::doubleToStr(c.value, c.p), c.text) << c.value;
}

TEST(WsUtilsNumberTexts, EmptyWhenRoundingToZero) {
    // The test for zero is made on the rounded figure, so 0.04 at one decimal is empty although it
    // is not zero.
    const std::pair<double, int> empty[] = {{0.04, 1}, {0.004, 2}, {-0.49, 0}, {0, 3}};
    for (auto [v, p] : empty) EXPECT_EQ(WsUtils::doubleNot0ToStr(v, p), "") << v;
    EXPECT_EQ(WsUtils::doubleNot0ToStr(0.05, 1), WsUtils::doubleToStr(0.05, 1));
    EXPECT_EQ(WsUtils::doubleNot0ToStr(0.005, 2), "0.01");
}

TEST(WsUtilsNumberTexts, UsesLocaleSeparators) {
    struct Case {
        const char* locale;
        double value;
        int p;
        bool grouping;
        const char* text;
    };
    const Case cases[] = {
        {"de_DE", 1234.50, 2, false, "1234,5"}, {"de_DE", 1234.50, 2, true, "1.234,5"},
        {"de_DE", 1234.0, 2, true, "1.234"},    {"en_US", 1234.5, 2, true, "1,234.5"},
        {"en_US", 1234.5, 2, false, "1234.5"},  {"en_US", 1e6, 0, true, "1,000,000"},
        {"de_DE", 0.0, 2, false, "0"},
    };
    // The grouping flag affects the thousands separator, while the decimal separator follows the
    // locale either way.
    for (const auto& c : cases) {
        kvtest::CalendarScope scope(c.locale, "UTC");
        EXPECT_EQ(WsUtils::doubleToLocalizedStr(c.value, c.p, c.grouping), c.text)
            << c.locale << " " << c.value;
    }
    kvtest::CalendarScope scope("de_DE", "UTC");
    EXPECT_EQ(WsUtils::doubleNot0ToLocalizedStr(0.004, 2, true), "");
    EXPECT_EQ(WsUtils::doubleNot0ToLocalizedStr(2.5, 2, true), "2,5");
}

TEST(WsUtilsNumberTexts, ReadsTypedNumbers) {
    // Comma and point both work as the decimal separator, whatever the locale. Reading stops at
    // the first character that doesn't fit, so "0x10" is 0, and results that are not finite, such
    // as "1e999", become 0 as well.
    const std::pair<const char*, double> cases[] = {
        {"1,5", 1.5}, {"1.5", 1.5}, {" 2.25kg", 2.25}, {"abc", 0},    {"-3,5", -3.5},
        {"+4", 4},    {".5", 0.5},  {"", 0},           {"nan", 0},    {"inf", 0},
        {"1e999", 0}, {"0x10", 0},  {"1e3", 1000},     {"12abc", 12},
    };
    for (auto [text, value] : cases) EXPECT_EQ(WsUtils::strToDoubleLocalized(text), value) << text;
    EXPECT_EQ(WsUtils::strToDoubleLocalized(std::nullopt), 0);
}

TEST(WsUtilsNumberTexts, ReadsLeadingIntegers) {
    // The fallback applies to missing or empty text; a text without digits gives 0 instead.
    EXPECT_EQ(WsUtils::strToInt(std::nullopt, 7), 7);
    EXPECT_EQ(WsUtils::strToInt("", 7), 7);
    EXPECT_EQ(WsUtils::strToInt("42abc", 7), 42);
    EXPECT_EQ(WsUtils::strToInt("abc", 7), 0);
    EXPECT_EQ(WsUtils::strToInt(" -12", 0), -12);
    // A number too large for 32 bits stops at the maximum and does not wrap.
    EXPECT_EQ(WsUtils::strToInt("99999999999", 0), INT32_MAX);
}

TEST(WsUtilsLengthTexts, SplitsIntoTwoUnits) {
    using Pair = std::array<std::string, 2>;
    // A zero part is left empty here. Inches are rounded before the split: 70.5 becomes 71, which
    // is 5 × 12 + 11.
    EXPECT_EQ(WsUtils::strFeetAndInchesOfInches(72), (Pair{"6", ""}));
    EXPECT_EQ(WsUtils::strFeetAndInchesOfInches(5), (Pair{"", "5"}));
    EXPECT_EQ(WsUtils::strFeetAndInchesOfInches(0), (Pair{"", ""}));
    EXPECT_EQ(WsUtils::strFeetAndInchesOfInches(70.5), (Pair{"5", "11"}));
    EXPECT_EQ(WsUtils::strMAndCmOfCm(175.4), (Pair{"1", "75"}));
    // A zero divisor gives no result. Division goes towards zero and the remainder takes the
    // dividend's sign, so -7 by 2 is -3 and -1.
    EXPECT_EQ(WsUtils::strDivAndModOf(7, 0, false), std::nullopt);
    EXPECT_EQ(WsUtils::strDivAndModOf(-7, 2, false), (Pair{"-3", "-1"}));
    EXPECT_EQ(WsUtils::strDivAndModOf(0, 5, false), (Pair{"0", "0"}));
    // This quotient is one more than a 32-bit int can hold, so the division needs a wider type.
    EXPECT_EQ(WsUtils::strDivAndModOf(INT32_MIN, -1, false), (Pair{"2147483648", "0"}));
}

}  // namespace
