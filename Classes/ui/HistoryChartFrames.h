#pragma once

#include "Classes/context/KVScreenContext.h"

namespace ui {
class View;
class ViewController;
}  // namespace ui

// How a history chart screen meets the device's orientation: on a phone turned to landscape the
// chart takes the whole screen without bars; otherwise the header sits on top of the chart.
class HistoryChartFrames {
  public:
    HistoryChartFrames() = delete;

    static bool phoneLandscape(const KVScreenContext& context);
    // Shows or hides the bars for the orientation; true for the loose grid of an upright phone.
    static bool followOrientation(const KVScreenContext& context, ui::ViewController& screen);
    static void place(const KVScreenContext& context, ui::View& view, ui::View& header,
                      ui::View& chart);
};
