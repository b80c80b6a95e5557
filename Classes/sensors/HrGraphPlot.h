#pragma once

#include <string>
#include <vector>

#include "Classes/entities/HrValue.h"
#include "Platform/graphics/Point.h"

// The arithmetic of the heart-rate graphs, shared by the live strip and the full graph: where a
// time and a value fall in the plot, the value range shown, the ticks, and how samples are
// joined into lines. The views only stroke and fill what these return.
class HrGraphPlot {
  public:
    // The plot's extent in points, its time range and its value range.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    double tmFrom = 0, tmTo = 0;
    double minVal = 0, maxVal = 0;

    double rangeX() const { return maxX - minX; }
    double rangeY() const { return maxY - minY; }
    double rangeVal() const { return maxVal - minVal; }
    // Length of the time range (the live strip keeps at least one point a second).
    double maxRangeTm = 0;

    // Whole points; the middle when the range is empty.
    double timeToX(double t) const;
    double valueToY(double v) const;

    // The live strip: the zone's bounds (when both are above 0) widened by every sample of at
    // least 1 from `tmFrom` on, 5 beats added either side, at least 20 wide.
    void setSmallValueRange(const std::vector<HrValue>& vals, int hrFrom, int hrTo);

    // The full graph's value range: the real range of the zone and the samples (`minReal`,
    // `maxReal`, `midVal` its middle), and the axis on multiples of 10 outside it.
    struct RealRange {
        double minReal = 0, maxReal = 0, midVal = 0;
    };
    RealRange setLargeValueRange(const std::vector<HrValue>& vals, int hrFrom, int hrTo);

    // Time ticks counted from `tmFrom`: major, minor (none where a major stands) and dots (none
    // where either stands), by the length of the range, all made sparser where the major ticks
    // would come closer than `labelRoom` points (the room their labels take; without it, where
    // they would be more than 1000); none for a range that is backwards or not finite.
    struct TimeTicks {
        std::vector<double> major, minor, dots;
    };
    TimeTicks timeTicks(double labelRoom = 0) const;
    // Value ticks from `minVal` by a step of whole tens (fives for few ticks), as many as labels
    // of `labelHeight` fit; `maxVal` drops to the last tick when that lies above `maxReal`.
    std::vector<double> valueTicks(double labelHeight, double maxReal);
    // The label under a major tick `secs` after the start: minutes with `minShrt` below an hour,
    // else "h:m"; no more than 1e12 minutes.
    static std::string timeLabel(double secs, const std::string& minShrt);

    // The samples as lines of points. A value of 0 or below ends a line; a sample before the
    // range starts the next line from the left; a step of 6 s or more reaches the new height
    // 3 s before the sample, of 3 to 5 s 2 s before; a point not right of the last adds
    // nothing; an open line runs flat to `tmTo`. `wholeSeconds` cuts times first. A `recorded`
    // range (not the live strip) breaks its line where no sample came for more than
    // `kGapSeconds`, as its statistics do, and ends at its last sample.
    static constexpr double kGapSeconds = 15;
    std::vector<std::vector<gfx::Point>> lines(const std::vector<HrValue>& vals, bool wholeSeconds,
                                               bool recorded = false) const;
    // Samples that fall on the same x as one: the largest positive value when the middle of
    // their smallest and largest is not below `midVal`, else the smallest.
    std::vector<HrValue> mergeSameX(const std::vector<HrValue>& vals, double midVal) const;
};
