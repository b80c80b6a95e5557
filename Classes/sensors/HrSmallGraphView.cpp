/*
 * Draws the strip in two stages. refresh() fixes the plot area, the time window and the samples
 * and asks for a redraw; drawRect() then paints from those in layers, band first, then minute
 * lines, curve and dot, so that each later layer lies on top. The zone bounds are read in both
 * stages, so a change to them needs a refresh() for the value range to follow.
 */
#include "Classes/sensors/HrSmallGraphView.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVSensorServices.h"
#include "Classes/sensors/HrGraphPaint.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Canvas.h"

namespace {

const gfx::Color kHrSmallCurve = gfx::Color::rgb(1.0, 0.3, 0.3);

}  // namespace

HrSmallGraphView::HrSmallGraphView(KVSensorServices& sensors, const gfx::Rect& frame)
    : ui::View(frame), sensors_(sensors) {
    setBackgroundColor(gfx::Color::clear());
    setUserInteractionEnabled(false);
}

void HrSmallGraphView::refresh() {
    const gfx::Rect b = bounds();
    plot_.minY = 2;
    plot_.maxY = b.height - 4;
    plot_.minX = 2;
    plot_.maxX = b.width - 4;
    // The span is the smaller of the two: with rangeX() at 194, at most 194 seconds are shown,
    // even where kSecsToGraph is larger.
    plot_.maxRangeTm = std::min<double>(KVHRRecorder::kSecsToGraph, plot_.rangeX());
    plot_.tmTo = fnd::mainLoop().now();
    plot_.tmFrom = plot_.tmTo - plot_.maxRangeTm;
    // The monitor's queue adds samples at any time: the drawing shows those of this refresh,
    // so the display's picture and its damage, drawn a moment apart, agree.
    values_ = sensors_.hrValsToGraph();
    plot_.setSmallValueRange(values_, hrFrom, hrTo);
    setNeedsDisplay();
}

void HrSmallGraphView::drawRect(gfx::Canvas& canvas, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    HrGraphPaint::band(canvas, plot_, hrFrom, hrTo, b.width, gfx::Color::rgb(0.8, 1.0, 0.8),
                       gfx::Color::rgb(0.6, 1.0, 0.6));
    canvas.setAntialias(false);
    canvas.setLineWidth(1);
    canvas.setStrokeColor(gfx::Color::grey(0.9));
    canvas.beginPath();
    // A span of 300 gives lines at 0, 60, 120, 180 and 240 seconds back; the one at 300 is left
    // out because the test is strict.
    for (double back = 0; back < plot_.maxRangeTm; back += 60) {
        const double x = plot_.timeToX(plot_.tmTo - back);
        canvas.moveTo({x, plot_.minY});
        canvas.lineTo({x, plot_.maxY});
    }
    canvas.strokePath();

    canvas.setAntialias(true);
    const auto lines = plot_.lines(values_, true);
    canvas.setStrokeColor(kHrSmallCurve);
    HrGraphPaint::lines(canvas, lines);
    if (!lines.empty()) {
        // The dot takes its height from the last point but its x from the refresh time, so it
        // stays at "now" even when the last sample is older.
        const double x = plot_.timeToX(plot_.tmTo), y = lines.back().back().y;
        canvas.setFillColor(kHrSmallCurve);
        canvas.fillEllipse({x - 3, y - 3, 6, 6});
        canvas.setFillColor(gfx::Color::white());
        canvas.fillEllipse({x - 1, y - 1, 2, 2});
    }
}
