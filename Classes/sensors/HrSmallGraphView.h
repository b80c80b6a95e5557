#pragma once

#include <vector>

#include "Classes/entities/HrValue.h"
#include "Classes/sensors/HrGraphPlot.h"
#include "Platform/ui/View.h"

class KVSensorServices;

// The live heart-rate strip: the recording's graph buffer over the last five minutes (at least a
// point a second) up to now, as it was at the last refresh, the zone band, grey lines every
// minute back from now and a dot at the current value.
class HrSmallGraphView final : public ui::View {
  public:
    HrSmallGraphView(KVSensorServices& sensors, const gfx::Rect& frame);

    // Zone bounds in beats per minute; the band shows when both are above 0.
    int hrFrom = 0;
    int hrTo = 0;

    // The mapping for the bounds and now, then a redraw. Owners call it on every new value,
    // on the timers' graph refresh and after changing the zone.
    void refresh();
    const HrGraphPlot& plot() const { return plot_; }

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;

  private:
    KVSensorServices& sensors_;
    HrGraphPlot plot_;
    // The samples drawn, taken at the last refresh.
    std::vector<HrValue> values_;
};
