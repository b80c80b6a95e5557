#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Classes/ui/GraphViewCoords.h"
#include "Classes/ui/SeriesScaleStruct.h"

// Where the date labels under a chart go. Labels closer than 30 points alternate between large
// and small, starting large; a time outside the chart gets no label but still takes its turn.
// Given the width of each label's text, the labels take the room there is: when neighbours would
// come closer than kGap, only every second (third, …) time is labelled, counted from the first
// time given, and the turns are taken among those.
class GraphViewDateLabels {
  public:
    // The least room between two labels' texts.
    static constexpr double kGap = 2;

    struct Label {
        double time = 0;
        float x = 0;  // the label's centre
        bool big = true;
        // The time of the label drawn to its left; none for the leftmost.
        std::optional<double> leftTime;
    };
    // The width of a label's text at a time, in its font (large or small), beside the label on
    // its left (none for the leftmost).
    using Width = std::function<double(double time, std::optional<double> leftTime, bool big)>;

    GraphViewDateLabels() = delete;

    static std::vector<Label> place(const std::vector<double>& times, const GraphViewCoords& coords,
                                    const SeriesScaleStruct& scale, const Width& width = {});
};
