/*
 * Draws a recorded heart-rate range in two stages that share `plot_`, `real_`, `ticks_` and
 * `yTicks_`. `refresh` works these out from the bounds, the time range, the zone and the samples,
 * then asks for a redraw. `drawRect` only reads them and paints from back to front: zone band,
 * frame, grid, labels, curve. It reads the samples and the zone again while painting, so a change
 * to either needs `refresh` first, or the curve lands on an old scale.
 */
#include "Classes/sensors/HrGraphView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/sensors/HrGraphPaint.h"
#include "Classes/ui/GraphViewDateLabels.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/TextMeasurer.h"

namespace {

// Measuring and drawing share this font, so the widths used for placing match the painted text.
const gfx::Font kHrGraphLabelFont = gfx::Font::system(15);
// Label cells: the time labels' height and width, the value labels' height and width.
constexpr double kHrXLblHeight = 20, kHrXLblWidth = 40, kHrYLblHeight = 20, kHrYLblWidth = 30;

}  // namespace

HrGraphView::HrGraphView(std::vector<HrValue> samples, double from, double to,
                         const gfx::Rect& frame)
    : ui::View(frame), data(std::move(samples)), tmFrom(from), tmTo(to) {}

// Each step feeds the next: the time ticks need the plot's extent, and the value ticks need the
// axis range, whose top they may lower. Bounds of 320 by 200 give a plot from x 30 to 300 and y 10
// to 180.
void HrGraphView::refresh() {
    const gfx::Rect b = bounds();
    plot_.minY = kHrYLblHeight / 2;
    plot_.maxY = b.height - kHrXLblHeight;
    plot_.minX = kHrYLblWidth;
    plot_.maxX = b.width - kHrXLblWidth / 2;
    plot_.tmFrom = tmFrom;
    plot_.tmTo = tmTo;
    plot_.maxRangeTm = tmTo - tmFrom;
    real_ = plot_.setLargeValueRange(data, hrFrom, hrTo);
    // The widest time label is the last one's; neighbours keep a gap.
    const std::string longest =
        HrGraphPlot::timeLabel(tmTo - tmFrom, fnd::Bundle::main().localizedString("minShrt"));
    ticks_ = plot_.timeTicks(gfx::textMeasurer().width(longest, kHrGraphLabelFont) +
                             GraphViewDateLabels::kGap);
    const double labelHeight = gfx::textMeasurer().lineHeight(kHrGraphLabelFont);
    yTicks_ = plot_.valueTicks(labelHeight, real_.maxReal);
    setNeedsDisplay();
}

void HrGraphView::drawRect(gfx::Canvas& canvas, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    const double g = forDarkBgng ? 1 : 0;
    const gfx::Color major = gfx::Color::grey(g, forDarkBgng ? 0.25 : 0.2);
    const gfx::Color minor = gfx::Color::grey(g, forDarkBgng ? 0.17 : 0.12);
    const gfx::Color label = gfx::Color::grey(forDarkBgng ? 0.8 : 0.2);
    const HrGraphPlot& p = plot_;

    HrGraphPaint::band(
        canvas, p, hrFrom, hrTo, b.width,
        forDarkBgng ? gfx::Color::rgb(0, 1, 0, 0.3) : gfx::Color::rgb(0.8, 1.0, 0.8),
        forDarkBgng ? gfx::Color::rgb(0, 1, 0, 0.5) : gfx::Color::rgb(0.6, 1.0, 0.6));

    canvas.setAntialias(false);
    canvas.setLineWidth(1);
    canvas.setStrokeColor(major);
    canvas.strokeRect({p.minX, p.minY, p.rangeX(), p.rangeY()});
    canvas.beginPath();
    for (double t : ticks_.major) {
        const double x = p.timeToX(t);
        // A tick on either side of the frame is skipped, as the frame is already stroked there.
        if (x <= p.minX || x >= p.maxX) continue;
        canvas.moveTo({x, p.minY});
        canvas.lineTo({x, p.maxY});
    }
    canvas.strokePath();

    canvas.setStrokeColor(minor);
    canvas.beginPath();
    const auto& mi = ticks_.minor;
    // The first two minor ticks decide for the rest. With a 10-minute step on 270 points, two
    // hours put them 22 points apart and they are drawn; three hours give 15 and they are left
    // out.
    if (mi.size() > 2 && p.timeToX(mi[1]) - p.timeToX(mi[0]) >= 20) {
        for (double t : mi) {
            canvas.moveTo({p.timeToX(t), p.minY});
            canvas.lineTo({p.timeToX(t), p.maxY});
        }
    }
    // Short marks on the bottom edge, added to the same path as the minor and value lines, so one
    // stroke paints them alike.
    const auto& dots = ticks_.dots;
    if (dots.size() > 2 && p.timeToX(dots[1]) - p.timeToX(dots[0]) >= 5) {
        for (double t : dots) {
            canvas.moveTo({p.timeToX(t), p.maxY - 4});
            canvas.lineTo({p.timeToX(t), p.maxY});
        }
    }
    if (yTicks_.size() > 2) {
        for (double v : yTicks_) {
            const double y = p.valueToY(v);
            if (y <= p.minY || y >= p.maxY) continue;
            canvas.moveTo({p.minX, y});
            canvas.lineTo({p.maxX, y});
        }
    }
    canvas.strokePath();

    canvas.setAntialias(true);
    const auto& measurer = gfx::textMeasurer();
    const double lineHeight = measurer.lineHeight(kHrGraphLabelFont);
    const std::string minShrt = fnd::Bundle::main().localizedString("minShrt");
    for (double t : ticks_.major) {
        if (t <= tmFrom) continue;
        const std::string text = HrGraphPlot::timeLabel(t - tmFrom, minShrt);
        const double w = measurer.width(text, kHrGraphLabelFont);
        // Centred under its tick, but never starting left of the plot.
        const double x = std::max(p.minX, p.timeToX(t) - w / 2);
        canvas.drawText(text, {x, p.maxY + 2}, kHrGraphLabelFont, label);
    }
    for (double v : yTicks_) {
        char text[16];
        std::snprintf(text, sizeof text, "%.0f", v);
        const double w = measurer.width(text, kHrGraphLabelFont);
        canvas.drawText(text, {p.minX - 4 - w, p.valueToY(v) - lineHeight / 2}, kHrGraphLabelFont,
                        label);
    }

    canvas.save();
    const double top = p.valueToY(real_.maxReal) - 1, bottom = p.valueToY(real_.minReal) + 1;
    // Keeps the curve within its real values, give or take a point, and cuts off the piece that
    // comes in from a sample before the range.
    canvas.clipToRect({p.minX, top, p.rangeX(), bottom - top});
    canvas.setStrokeColor(gfx::Color::rgb(1.0, 0.4, 0.4));
    canvas.setLineWidth(1.5);
    // Merging first leaves one height per x; `true` breaks the line at recording gaps and ends it
    // at the last sample.
    HrGraphPaint::lines(canvas, p.lines(p.mergeSameX(data, real_.midVal), false, true));
    canvas.restore();
}
