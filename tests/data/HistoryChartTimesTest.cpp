#include "Classes/data/HistoryChartTimes.h"

#include <gtest/gtest.h>

#include <cmath>

// The whole log's axis starts at the first logged date a received file or backup holds, which
// no typing sets: before 2001, -1e308, NaN or in the future. Its ticks stay a bounded number,
// at most one every six months over a century and the year begun. A date that is no number counts
// as nothing logged.
TEST(HistoryChartTimes, AnyFirstDateGivesABoundedAxis) {
    constexpr double kNow = 800000000;
    struct Case {
        const char* name;
        double first;
        bool limit3Y;
    };
    const Case cases[] = {
        {"nothing logged", 0, true},    {"ten years ago", kNow - 3.2e8, false},
        {"-1e308", -1e308, false},      {"minus infinite", -HUGE_VAL, true},
        {"NaN", std::nan(""), true},    {"just after the reference date", 1e-300, false},
        {"in the future", 1e308, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HistoryChartTimes times(kNow, c.first);
        EXPECT_EQ(times.limit3Y(), c.limit3Y);
        EXPECT_TRUE(std::isfinite(times.tmFirst()));
        for (const bool loose : {false, true}) {
            EXPECT_LE(times.ticks(0, loose).size(), 2u * 100 + 2);
            for (int period = 1; period <= 3; ++period)
                EXPECT_LE(times.ticks(period, loose).size(), 31u);
        }
    }
}
