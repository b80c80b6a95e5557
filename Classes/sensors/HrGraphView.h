#pragma once

#include <vector>

#include "Classes/sensors/HrGraphPlot.h"
#include "Platform/ui/View.h"

// The full heart-rate graph of a recorded range: a framed plot with time ticks of three weights
// and their labels, value ticks and labels, the zone band and the curve, in colours for a light
// or a dark background.
class HrGraphView final : public ui::View {
  public:
    HrGraphView(std::vector<HrValue> data, double tmFrom, double tmTo, const gfx::Rect& frame);

    std::vector<HrValue> data;
    double tmFrom = 0, tmTo = 0;
    int hrFrom = 0, hrTo = 0;
    bool forDarkBgng = false;

    // The mapping, the value range and the ticks for the bounds, then a redraw.
    void refresh();
    const HrGraphPlot& plot() const { return plot_; }
    const HrGraphPlot::RealRange& realRange() const { return real_; }
    const HrGraphPlot::TimeTicks& timeTicks() const { return ticks_; }
    const std::vector<double>& valueTicks() const { return yTicks_; }

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;

  private:
    HrGraphPlot plot_;
    HrGraphPlot::RealRange real_;
    HrGraphPlot::TimeTicks ticks_;
    std::vector<double> yTicks_;
};
