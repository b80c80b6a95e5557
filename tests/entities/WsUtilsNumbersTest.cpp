#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/LogCapture.h"

namespace {

struct TrimmedCase {
    int decimals;
    double value;
    const char* text;
};

TEST(DoubleToTrimmedCStr, CutsAndTrims) {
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
    const char* de = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(doubleToTrimmedCStr(2, 1.5), "1.5");
    if (de) std::setlocale(LC_NUMERIC, "C");
}

TEST(DoubleToTrimmedCStr, WritesNonFiniteAsZeroAndLogs) {
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        fnd::LogCapture log;
        EXPECT_EQ(doubleToTrimmedCStr(6, v), "0");
        EXPECT_TRUE(log.contains("non-finite"));
    }
}

TEST(DoubleToTrimmedCStr, WritesHugeValuesWhole) {
    std::string text = doubleToTrimmedCStr(6, 1e300);
    EXPECT_EQ(text.size(), 301u);
    EXPECT_EQ(text.substr(0, 2), "10");
}

TEST(StrAddListItem, SeparatesWithComma) {
    EXPECT_EQ(strAddListItem("", "a"), "a");
    EXPECT_EQ(strAddListItem("a", "b"), "a, b");
}

}  // namespace
