/*
 * Checks the arithmetic under the graphs, without drawing: value ranges, the mapping of time and
 * value to points, the joining of samples into lines, and the ticks. A plot is a plain set of
 * bounds that the tests fill in directly. The range setters and valueTicks() write minVal or
 * maxVal back into it, and the mapping uses those, so they have to come before any mapping to
 * points.
 */
#include "Classes/sensors/HrGraphPlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One point a second over 300 s from time 1000, values 100 to 200 over 100 points.
HrGraphPlot plot300() {
    // The numbers make results easy to read: x is the time less 1000, and y is 200 less the value,
    // as y grows downwards. A sample of 150 at 1100 lies at {100, 50}.
    HrGraphPlot p;
    p.minX = 0, p.maxX = 300, p.minY = 0, p.maxY = 100;
    p.tmFrom = 1000, p.tmTo = 1300, p.maxRangeTm = 300;
    p.minVal = 100, p.maxVal = 200;
    return p;
}

using Line = std::vector<gfx::Point>;

TEST(HrGraphPlot, ValueRangesOfBothViews) {
    const struct {
        std::vector<HrValue> vals;
        int hrFrom, hrTo;
        bool large;
        double minVal, maxVal;
    } cases[] = {
        {{}, 0, 0, false, -10, 10},
        {{}, 0, 0, true, -10, 10},
        {{HrValue(1100, 150)}, 120, 140, true, 110, 160},
        // A span below 20 is centred on 20.
        {{HrValue(1100, 100)}, 0, 0, false, 90, 110},
        {{HrValue(1100, 100), HrValue(1200, 140)}, 0, 0, false, 95, 145},
        // Samples before the range and zeros do not count.
        {{HrValue(900, 60), HrValue(1100, 0), HrValue(1200, 140)}, 0, 0, false, 130, 150},
    };
    // The large view also takes in hrFrom and hrTo: 120 less 10 is 110, and the sample of 150 plus
    // 10 is 160. The small view leaves 5 on each side of 100 to 140, giving 95 to 145.
    for (const auto& c : cases) {
        HrGraphPlot p = plot300();
        if (c.large)
            p.setLargeValueRange(c.vals, c.hrFrom, c.hrTo);
        else
            p.setSmallValueRange(c.vals, c.hrFrom, c.hrTo);
        EXPECT_EQ(p.minVal, c.minVal) << c.large << " " << c.vals.size();
        EXPECT_EQ(p.maxVal, c.maxVal) << c.large << " " << c.vals.size();
    }
}

TEST(HrGraphPlot, MappingIsInWholePointsAndCentredWithoutARange) {
    HrGraphPlot p = plot300();
    EXPECT_EQ(p.timeToX(1150.4), 150);
    EXPECT_EQ(p.valueToY(150), 50);
    EXPECT_EQ(p.valueToY(200), 0);
    // With no time or value range the mapping would divide by zero; it answers the middle instead,
    // 150 of 300 and 50 of 100.
    p.maxRangeTm = 0;
    p.maxVal = p.minVal;
    EXPECT_EQ(p.timeToX(1150), 150);
    EXPECT_EQ(p.valueToY(170), 50);
}

TEST(HrGraphPlot, SamplesAreJoinedIntoLines) {
    const HrGraphPlot p = plot300();
    const struct {
        const char* name;
        std::vector<HrValue> vals;
        std::vector<Line> lines;
    } cases[] = {
        {"10 s apart: the new height 3 s before, flat to it, then flat to the end",
         {HrValue(1100, 150), HrValue(1110, 160)},
         {{{100, 50}, {107, 40}, {110, 40}, {300, 40}}}},
        {"4 s apart: 2 s before",
         {HrValue(1100, 150), HrValue(1104, 160)},
         {{{100, 50}, {102, 40}, {104, 40}, {300, 40}}}},
        {"2 s apart: straight",
         {HrValue(1100, 150), HrValue(1102, 160)},
         {{{100, 50}, {102, 40}, {300, 40}}}},
        {"a 0 ends the line and the next sample starts another",
         {HrValue(1100, 150), HrValue(1101, 150), HrValue(1102, 0), HrValue(1110, 120),
          HrValue(1111, 120)},
         {{{100, 50}, {101, 50}}, {{110, 80}, {111, 80}, {300, 80}}}},
        {"a sample before the range starts the line from the left",
         {HrValue(990, 150), HrValue(1001, 150)},
         {{{-10, 50}, {-2, 50}, {1, 50}, {300, 50}}}},
        {"a point not right of the last adds nothing",
         {HrValue(1100.2, 150), HrValue(1100.4, 170), HrValue(1101, 150)},
         {{{100, 50}, {101, 50}, {300, 50}}}},
    };
    // The case from before the range: 990 maps to -10, and as 1001 comes 11 s later its height is
    // reached at 998, x = -2. In the last case 1100.2 and 1100.4 both fall on x 100, so the 170 is
    // dropped.
    for (const auto& c : cases) EXPECT_EQ(p.lines(c.vals, true), c.lines) << c.name;
}

// A recorded session (the graph screen) shows where the strap was gone and where it stopped; the
// live strip runs on to now.
TEST(HrGraphPlot, ARecordedRangeBreaksAtGapsAndEndsAtItsLastSample) {
    const HrGraphPlot p = plot300();
    // The 15 s to 1115 are still joined, with the run-up at 112; the 25 s to 1140 break the line.
    // Without the third argument the same samples give one line that runs on to x = 300.
    const std::vector<HrValue> vals = {HrValue(1100, 150), HrValue(1115, 150), HrValue(1140, 160),
                                       HrValue(1141, 160)};
    EXPECT_EQ(p.lines(vals, false, true),
              (std::vector<Line>{{{100, 50}, {112, 50}, {115, 50}}, {{140, 40}, {141, 40}}}));
    EXPECT_EQ(p.lines(vals, false).size(), 1u);
    EXPECT_EQ(p.lines(vals, false).back().back(), (gfx::Point{300, 40}));
}

TEST(HrGraphPlot, SamplesOnOneXShowTheirPeakOrTrough) {
    HrGraphPlot p = plot300();
    p.maxX = 30;  // ten seconds a point
    const std::vector<HrValue> vals{HrValue(1100, 150), HrValue(1101, 170), HrValue(1102, 160)};
    // All three samples fall on x 10. Against 140 the highest is kept, against 165 the lowest. The
    // one left carries the time of the first, 1100, though the 170 was read at 1101.
    EXPECT_EQ(p.mergeSameX(vals, 140), std::vector<HrValue>{HrValue(1100, 170)});
    EXPECT_EQ(p.mergeSameX(vals, 165), std::vector<HrValue>{HrValue(1100, 150)});
}

TEST(HrGraphPlot, TimeTicksOfNinetyMinutes) {
    // Only the two times are set, as the time ticks need nothing else of the plot.
    HrGraphPlot p;
    p.tmFrom = 0, p.tmTo = 5400;
    const auto ticks = p.timeTicks();
    EXPECT_EQ(ticks.major, (std::vector<double>{0, 900, 1800, 2700, 3600, 4500, 5400}));
    ASSERT_EQ(ticks.minor.size(), 12u);
    EXPECT_EQ(ticks.minor[0], 300);
    EXPECT_EQ(ticks.minor[1], 600);
    EXPECT_EQ(ticks.dots.size(), 72u);
    EXPECT_EQ(ticks.dots[0], 60);
    // Minutes after the hour are not padded, so a full hour reads 1:0; the unit is added only to
    // the label below an hour.
    EXPECT_EQ(HrGraphPlot::timeLabel(3600, "m"), "1:0");
    EXPECT_EQ(HrGraphPlot::timeLabel(5400, "m"), "1:30");
    EXPECT_EQ(HrGraphPlot::timeLabel(900, "m"), "15m");
}

TEST(HrGraphPlot, ValueTicksStepInTensAndTheAxisEndsAtTheLastTick) {
    HrGraphPlot p = plot300();
    p.minY = 10, p.maxY = 250;  // 240 points: ten labels of 20
    p.minVal = 110, p.maxVal = 160;
    EXPECT_EQ(p.valueTicks(20, 150), (std::vector<double>{110, 120, 130, 140, 150, 160}));
    EXPECT_EQ(p.maxVal, 160);
    p.maxY = 70;  // 60 points: 3 labels, steps of 5 rounded up
    p.minVal = 100, p.maxVal = 170;
    // 70 over 3 labels is 23.3, rounded up to 25. The next tick, 175, would pass 170, so the axis
    // is cut back to 150; values above that no longer lie within it.
    EXPECT_EQ(p.valueTicks(20, 140), (std::vector<double>{100, 125, 150}));
    EXPECT_EQ(p.maxVal, 150);
}

}  // namespace
