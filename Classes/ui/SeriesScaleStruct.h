#pragma once

// How one series, or all of them together, fits a chart: its time and value ranges and a
// vertical shift in points.
struct SeriesScaleStruct {
    double minTm = 0;
    double maxTm = 0;
    double rangeTm = 0;
    double minVal = 0;
    double maxVal = 0;
    double rangeVal = 0;
    double addY = 0;
};
