#pragma once

#include <vector>

#include "Classes/ui/GraphViewCoords.h"
#include "Classes/ui/SeriesScaleStruct.h"

// Where the date labels under a chart go. Labels closer than 30 points alternate between large
// and small, starting large; a time outside the chart gets no label but still takes its turn.
class GraphViewDateLabels {
  public:
    struct Label {
        double time = 0;
        float x = 0;  // the label's centre
        bool big = true;
    };

    GraphViewDateLabels() = delete;

    static std::vector<Label> place(const std::vector<double>& times, const GraphViewCoords& coords,
                                    const SeriesScaleStruct& scale);
};
