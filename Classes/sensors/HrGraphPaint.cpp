/*
 * Paints the zone band and the curve of a heart-rate graph: band turns rates into heights through
 * the plot and sets its own colours, while lines strokes points already in canvas coordinates with
 * the pen the caller has set.
 */
#include "Classes/sensors/HrGraphPaint.h"

#include <algorithm>

#include "Platform/graphics/Canvas.h"

void HrGraphPaint::band(gfx::Canvas& canvas, const HrGraphPlot& plot, int hrFrom, int hrTo,
                        double width, const gfx::Color& fill, const gfx::Color& edge) {
    if (hrFrom <= 0 || hrTo <= 0) return;
    // The bounds may come in either order: 150 and 120 give the same band as 120 and 150.
    const double y1 = plot.valueToY(std::max(hrFrom, hrTo));
    const double y2 = plot.valueToY(std::min(hrFrom, hrTo));
    canvas.setAntialias(false);
    canvas.setFillColor(fill);
    canvas.fillRect({0, y1, width, y2 - y1});
    canvas.setStrokeColor(edge);
    canvas.setLineWidth(1);
    canvas.beginPath();
    canvas.moveTo({0, y1});
    canvas.lineTo({width, y1});
    canvas.moveTo({0, y2});
    canvas.lineTo({width, y2});
    canvas.strokePath();
}

void HrGraphPaint::lines(gfx::Canvas& canvas, const std::vector<std::vector<gfx::Point>>& lines) {
    for (const auto& line : lines) {
        if (line.empty()) continue;
        canvas.beginPath();
        canvas.moveTo(line.front());
        for (size_t i = 1; i < line.size(); ++i) canvas.lineTo(line[i]);
        canvas.strokePath();
    }
}
