#include "Classes/exlog/ExLogCardioValues.h"

#include <gtest/gtest.h>

#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

using Values = ExLogCardioValues;

TEST(ExLogCardioValues, SpeedByUnit) {
    const struct {
        double dst;
        int32_t unit;
        double seconds;
        double kmh;
    } cases[] = {{5, 1, 1800, 10.0}, {3, 0, 1800, 9.66}, {400, 5, 100, 14.4},
                 {400, 7, 100, 0},   {5, 1, 0, 0},       {0, 1, 1800, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Values::speedKmHForDst(c.dst, c.unit, c.seconds), c.kmh)
            << c.dst << " " << c.unit;
}

TEST(ExLogCardioValues, TimeLengthCodesAndCaptions) {
    auto& bundle = fnd::Bundle::main();
    bundle.setResourcePath(KV_BUNDLE_DIR);
    const std::string h = bundle.localizedString("hrShrt"), m = bundle.localizedString("minShrt"),
                      s = bundle.localizedString("secShrt");
    const struct {
        double seconds;
        int32_t code;
        std::string caption;
    } cases[] = {{59, 2, s},
                 {3599, 6, m + ":" + s},
                 {3600, 9, h + ":" + m},
                 {3601, 8, h + ":" + m + ":" + s}};
    for (const auto& c : cases) {
        EXPECT_EQ(WsUtils::timeLenForExTime(c.seconds), c.code) << c.seconds;
        EXPECT_EQ(Values::strLblForTimeLen(c.code), c.caption) << c.seconds;
    }
    // Tenths for an exercise timed in tenths.
    EXPECT_EQ(WsUtils::timeLenAddMsTo(WsUtils::timeLenForExTime(59.5)), 1);
    EXPECT_EQ(Values::strLblForTimeLen(1), h + ":" + m + ":" + s);
    EXPECT_EQ(WsUtils::timeLenAddMsTo(9), 9);
    // A workout of 45 minutes is written in whole minutes.
    EXPECT_EQ(WsUtils::timeLenForWkTime(45 * 60), 7);
    EXPECT_EQ(Values::strLblForTimeLen(7), bundle.localizedString("min"));
    EXPECT_EQ(WsUtils::timeLenForWkTime(3600), 9);
}

// Whole minutes, as the session's time field counts them: the end page's rows and its field
// read one value alike.
TEST(ExLogCardioValues, WholeHoursAndMinutesWithUnit) {
    auto& bundle = fnd::Bundle::main();
    bundle.setResourcePath(KV_BUNDLE_DIR);
    const std::string min = " " + bundle.localizedString("min"),
                      h = " " + bundle.localizedString("hrShrt");
    const std::pair<double, std::string> cases[] = {
        {29, "0" + min},    {30, "0" + min},    {162, "2" + min},   {3569, "59" + min},
        {3570, "59" + min}, {3600, "1:00" + h}, {5430, "1:30" + h}, {36000, "10:00" + h},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Values::strWholeHMWithUnit(seconds), text) << seconds;
        if (seconds >= 60 && seconds < 3600)
            EXPECT_EQ(Values::strWholeHMWithUnit(seconds),
                      *WsUtils::timeToStr(seconds, WsUtils::timeLenForWkTime(seconds), false) + min)
                << seconds;
    }
}

TEST(ExLogCardioValues, DistanceUnitRowsAndButtonTitles) {
    const int32_t rows[][2] = {{0, 0}, {1, 1}, {5, 2}, {7, 3}, {2, 4},
                               {3, 5}, {6, 6}, {4, 7}, {8, -1}};
    for (const auto& r : rows) EXPECT_EQ(Values::orderOfDistUnit(r[0]), r[1]) << r[0];
    auto& bundle = fnd::Bundle::main();
    bundle.setResourcePath(KV_BUNDLE_DIR);
    EXPECT_EQ(Values::calBtnTitle(-1),
              bundle.localizedString("exInpCal") + ": " + bundle.localizedString("manual"));
    EXPECT_EQ(Values::hrBtnTitle(true),
              bundle.localizedString("HRs") + ": " + bundle.localizedString("automatic"));
    EXPECT_EQ(Values::dstBtnTitle(false), bundle.localizedString("manual"));
}

}  // namespace
