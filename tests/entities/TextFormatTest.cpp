/*
 * Checks how text templates are filled in and how day counts and standard periods find their
 * wording, using a small string table set up inside the tests that need one.
 */
#include <gtest/gtest.h>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "tests/entities/BundleScope.h"

namespace {

// A placeholder with no argument left stays as written, as does a form that is not supported, such
// as %5d; %% becomes a single percent sign.
TEST(TextFormat, FillsPlaceholdersInOrderOrByNumber) {
    struct Case {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"%d days", "5 days"},          {"%@ / %@", "5 / x"},   {"%2$@ %1$@", "x 5"},
        {"100%% %d", "100% 5"},         {"%@ %@ %@", "5 x %@"}, {"%5d", "%5d"},
        {"ends with %", "ends with %"}, {"%s", "%s"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatText(c.format, {"5", "x"}), c.text) << c.format;
}

TEST(TextFormat, DayCountsUseTheirKeys) {
    kvtest::BundleScope bundle(
        {{"Day1", "%d day"}, {"Days2", "%d days"}, {"NDays", "%d days (n)"}});
    // Counts 1, 2 and 3 look up a key of their own, while 0 and 12 share NDays.
    EXPECT_EQ(KVUtils::strNDays(1), "1 day");
    EXPECT_EQ(KVUtils::strNDays(2), "2 days");
    EXPECT_EQ(KVUtils::strNDays(3), "Days3");  // a key the table lacks shows as itself
    EXPECT_EQ(KVUtils::strNDays(0), "0 days (n)");
    EXPECT_EQ(KVUtils::strNDays(12), "12 days (n)");
}

TEST(TextFormat, StandardPeriodNames) {
    kvtest::BundleScope bundle({{"msrSwDatesWeek", "This week"}, {"msrSwDates7DaysS", "7d"}});
    const KVPeriods p{1000, 400, 400, 100, 50};  // week started six days ago
    // Week and seven days both start at 400 here, and the week wins. Below, q starts its week at
    // 300, so 400 can mean just the seven days.
    EXPECT_EQ(WsUtils::periodsNameForTmFrom(p, 400, 1000, false), "This week");
    EXPECT_EQ(WsUtils::periodsNameForTmFrom(p, 100, 1000, true), "msrSwDatesMonthS");
    EXPECT_EQ(WsUtils::periodsNameForTmFrom(p, 50, 1000, false), "msrSwDates30Days");
    EXPECT_EQ(WsUtils::periodsNameForTmFrom(p, 60, 1000, false), std::nullopt);
    // The end must match too: 999 is not the 1000 the periods end at, so there is no name.
    EXPECT_EQ(WsUtils::periodsNameForTmFrom(p, 400, 999, false), std::nullopt);
    const KVPeriods q{1000, 300, 400, 100, 50};
    EXPECT_EQ(WsUtils::periodsNameForTmFrom(q, 400, 1000, true), "7d");
}

}  // namespace
