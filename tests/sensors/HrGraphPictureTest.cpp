/*
 * Checks the heart-rate graph as a finished picture: its axes and ticks as numbers, its curve and
 * frame by looking at single pixels. graphOf() builds a picture from samples and a length in
 * seconds and refreshes it; the tests then turn a time and a value into a pixel with timeToX() and
 * valueToY() and ask isCurve() whether the line passes there. Sample times are given as offsets
 * from kGraphT0, the left end of the range.
 */
#include <gtest/gtest.h>

#include "Classes/sensors/HrGraphPicture.h"
#include "Platform/graphics/Image.h"

namespace {

// Not a multiple of 300, so the tick counts below also show that ticks are counted from the start
// of the range: clock-aligned ones would give two in ten minutes, not three.
constexpr double kGraphT0 = 800'000'000;

// The refresh belongs to the building: the getters and the image are read straight from what is
// returned.
HrGraphPicture graphOf(std::vector<HrValue> samples, double seconds, gfx::Size size = {600, 120}) {
    HrGraphPicture g(std::move(samples), kGraphT0, kGraphT0 + seconds, size);
    g.refresh();
    return g;
}

// Red has to stand far above green and blue, so a white, grey or black pixel of the frame does not
// pass, nor does a faint edge with an alpha of 0.5 or less.
bool isCurve(const gfx::Color& c) {
    return c.alpha > 0.5 && c.red > 0.9 && c.green < 0.6 && c.blue < 0.6;
}

}  // namespace

TEST(HrGraphPicture, TheValueAxisRoundsToTensBeyondTheValues) {
    struct Case {
        std::vector<int> values;
        double min, max;
    } cases[] = {
        {{}, -10, 10},              // nothing to show
        {{150}, 140, 160},          // a whole ten steps out
        {{121, 135}, 120, 140},     // to the tens around
        {{101, 0, 139}, 100, 140},  // a dropout is no value
    };
    // Samples lie 10 s apart, well inside the 600 s shown. In the last case a counted 0 would pull
    // the minimum far below 100.
    for (const auto& c : cases) {
        std::vector<HrValue> samples;
        for (size_t i = 0; i < c.values.size(); ++i)
            samples.emplace_back(kGraphT0 + 10.0 * static_cast<double>(i), c.values[i]);
        const auto g = graphOf(samples, 600);
        EXPECT_EQ(g.minVal(), c.min) << c.values.size();
        EXPECT_EQ(g.maxVal(), c.max) << c.values.size();
        ASSERT_FALSE(g.valueTicks().empty());
        EXPECT_EQ(g.valueTicks().front(), c.min);
    }
}

TEST(HrGraphPicture, TimeTicksFollowTheLengthOfTheRange) {
    // A finer tick is left out where a coarser one stands. For 90 minutes: 90 / 15 + 1 = 7 major,
    // 19 - 7 = 12 minor at the other fives, and 91 - 19 = 72 dots at the remaining minutes.
    struct Case {
        double minutes;
        size_t major, minor, dots;
        double majorStep;
    } cases[] = {
        {10, 3, 8, 0, 5},      // every 5 minutes, minutes between, no dots
        {30, 4, 3, 24, 10},    // 10, 5 and 1
        {90, 7, 12, 72, 15},   // 15, 5 and 1
        {180, 7, 12, 18, 30},  // 30, 10 and 5
        {360, 7, 18, 48, 60},  // 60, 15 and 5
    };
    // A broken range of years gets no ticks rather than one every few minutes.
    const auto years = graphOf({HrValue(kGraphT0, 100)}, 3.0e8);
    EXPECT_TRUE(years.majorTimeTicks().empty());
    EXPECT_TRUE(years.dotTimeTicks().empty());
    for (const auto& c : cases) {
        const auto g = graphOf({HrValue(kGraphT0, 100)}, c.minutes * 60);
        EXPECT_EQ(g.majorTimeTicks().size(), c.major) << c.minutes;
        EXPECT_EQ(g.minorTimeTicks().size(), c.minor) << c.minutes;
        EXPECT_EQ(g.dotTimeTicks().size(), c.dots) << c.minutes;
        EXPECT_EQ(g.majorTimeTicks()[1] - g.majorTimeTicks()[0], c.majorStep * 60) << c.minutes;
    }
}

TEST(HrGraphPicture, ALongPauseReachesTheNewValueShortlyBeforeItAndTheLineEndsWithTheSamples) {
    const auto g = graphOf({HrValue(kGraphT0, 100), HrValue(kGraphT0 + 10, 140)}, 20);
    const auto image = g.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 600);
    EXPECT_EQ(image->pixelHeight(), 120);
    // The pixels are read along the row of 140, so a hit means that the curve has that height at
    // that time. The slope runs from 0 to 7 s; at 4 s it has reached about 123 and misses the row.
    const int top = static_cast<int>(g.valueToY(140));
    auto at = [&](double seconds) {
        return image->pixel(static_cast<int>(g.timeToX(kGraphT0 + seconds)), top);
    };
    // Flat at 140 from 3 s before the reading; nothing after it, where the strap sent nothing.
    EXPECT_TRUE(isCurve(at(8.5)));
    EXPECT_FALSE(isCurve(at(15)));
    // Half-way up the slope the line is still below 140.
    EXPECT_FALSE(isCurve(at(4)));
}

// The 0 at 5 s ends the line at 3 s. The probe at 11 s lies within the last 3 s before the new
// reading, so it also shows that a line starting again gets no flat run-up.
TEST(HrGraphPicture, ADropoutBreaksTheCurve) {
    const auto g =
        graphOf({HrValue(kGraphT0, 140), HrValue(kGraphT0 + 3, 140), HrValue(kGraphT0 + 5, 0),
                 HrValue(kGraphT0 + 12, 140), HrValue(kGraphT0 + 13, 100)},
                20);
    const auto image = g.image();
    ASSERT_TRUE(image);
    const int top = static_cast<int>(g.valueToY(140));
    EXPECT_TRUE(isCurve(image->pixel(static_cast<int>(g.timeToX(kGraphT0 + 1.5)), top)));
    // Nothing between the line that ended and the one that starts again at 12 s.
    for (double s : {4.0, 8.0, 11.0})
        EXPECT_FALSE(isCurve(image->pixel(static_cast<int>(g.timeToX(kGraphT0 + s)), top))) << s;
}

// Both stretches are at 140, so a line drawn across the pause would stay on the probed row and be
// found. The probes end at 31 s, before the 3 s run-up to 36 s could begin.
TEST(HrGraphPicture, APauseOfSixteenSecondsIsAGap) {
    std::vector<HrValue> samples;
    for (int s = 0; s <= 20; ++s) samples.emplace_back(kGraphT0 + s, 140);
    for (int s = 36; s <= 60; ++s) samples.emplace_back(kGraphT0 + s, 140);
    const auto g = graphOf(samples, 60);
    const auto image = g.image();
    ASSERT_TRUE(image);
    const int top = static_cast<int>(g.valueToY(140));
    auto at = [&](double seconds) {
        return isCurve(image->pixel(static_cast<int>(g.timeToX(kGraphT0 + seconds)), top));
    };
    EXPECT_TRUE(at(10));
    EXPECT_TRUE(at(50));
    for (double s : {24.0, 28.0, 31.0}) EXPECT_FALSE(at(s)) << s;
}

TEST(HrGraphPicture, TheLastTimeLabelIsWholeAndWrittenInHoursAndMinutes) {
    // An hour's session on a narrow picture: the last label stands at the plot's right edge.
    const auto g =
        graphOf({HrValue(kGraphT0, 100), HrValue(kGraphT0 + 3600, 120)}, 3600, {300, 120});
    const auto labels = g.timeLabels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back().text, "1:00");
    EXPECT_LE(labels.back().frame.maxX(), 300);
    // 7500 s is 2 h 5 min, with labels half an hour apart. Index 2 being 1:30 puts the first label
    // at 0:30: the start of the range has none.
    const auto longer = graphOf({HrValue(kGraphT0, 100)}, 7500).timeLabels();
    ASSERT_GE(longer.size(), 4u);
    EXPECT_EQ(longer[2].text, "1:30");
    EXPECT_EQ(longer[3].text, "2:00");
}

TEST(HrGraphPicture, DarkBackgroundsGetALightFrame) {
    for (const bool dark : {false, true}) {
        auto g = graphOf({HrValue(kGraphT0, 100)}, 600);
        g.setForDarkBgng(dark);
        const auto frame = g.image()->pixel(300, 100);
        // Makes sure that something is drawn at this pixel; an empty one with no red would
        // otherwise pass for the dark frame on a light background.
        EXPECT_GT(frame.alpha, 0.1) << dark;
        EXPECT_EQ(frame.red > 0.5, dark);
    }
}
