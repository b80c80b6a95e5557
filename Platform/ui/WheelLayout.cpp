/*
 * Maps points to the columns and rows of a picker's wheels, and draws their rows. Rows are counted
 * from the middle of the bounds, and rowOffsetAt and rowBox share that origin, so a touch finds
 * the row that was drawn under it. The ground fills the whole bounds and therefore has to be drawn
 * first.
 */
#include "Platform/ui/WheelLayout.h"

#include <cmath>
#include <numeric>

#include "Platform/ui/TextDrawing.h"

namespace ui {
namespace {

constexpr double kChosenFontSize = 21;
constexpr double kNeighbourFontSize = 17;
// A text too wide for its column shrinks to this share of its size at the most.
constexpr double kLeastTextScale = 0.6;
constexpr double kTextInset = 4;

}  // namespace

WheelLayout::WheelLayout(const gfx::Rect& bounds, std::vector<Column> columns)
    : bounds_(bounds), columns_(std::move(columns)) {}

std::vector<WheelLayout::Column> WheelLayout::shared(const gfx::Rect& bounds,
                                                     const std::vector<double>& weights,
                                                     double width) {
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<Column> columns;
    // Without a positive total there is nothing to divide by, so no columns come back.
    if (total <= 0) return columns;
    width = std::min(width, bounds.width);
    // With bounds 320 wide from 0, a width of 300 and weights 1 and 2, the columns are 10 to 110
    // and 110 to 310.
    double x = bounds.x + (bounds.width - width) / 2;
    for (double w : weights) {
        columns.push_back({x, width * w / total, kRowHeight});
        x += width * w / total;
    }
    return columns;
}

int WheelLayout::columnAt(double x) const {
    for (int c = 0; c < columnCount(); ++c) {
        // The right edge is left out, so a shared edge belongs to the column on its right.
        if (x >= columns_[c].x && x < columns_[c].x + columns_[c].width) return c;
    }
    return -1;
}

std::optional<int> WheelLayout::rowOffsetAt(int c, double y) const {
    if (c < 0 || c >= columnCount() || y < bounds_.minY() || y >= bounds_.maxY())
        return std::nullopt;
    const double h = columns_[c].rowHeight;
    // Floor, not a plain cast, keeps the row above apart from the band: with the middle at 80 and
    // rows of 32 the band starts at 64, and y 60 gives -0.125, hence row -1 rather than 0.
    const int offset = static_cast<int>(std::floor((y - (bounds_.midY() - h / 2)) / h));
    if (std::abs(offset) > kNeighbours) return std::nullopt;
    return offset;
}

gfx::Rect WheelLayout::rowBox(int c, int offset) const {
    // The index is not checked here; callers pass one that columnAt or columnCount allows.
    const Column& col = columns_[c];
    return {col.x, bounds_.midY() - col.rowHeight / 2 + offset * col.rowHeight, col.width,
            col.rowHeight};
}

void WheelLayout::drawGround(gfx::Canvas& canvas) const {
    canvas.setFillColor(gfx::Color::white());
    canvas.fillRect(bounds_);
}

void WheelLayout::drawBand(gfx::Canvas& canvas) const {
    canvas.setStrokeColor(gfx::Color::grey(0.75));
    canvas.setLineWidth(1);
    canvas.strokeRect({bounds_.x, bounds_.midY() - kRowHeight / 2, bounds_.width, kRowHeight});
}

void WheelLayout::drawRow(gfx::Canvas& canvas, int c, int offset, const std::string& text) const {
    drawText(canvas, rowBox(c, offset), offset, text, gfx::TextAlignment::Center);
}

void WheelLayout::drawText(gfx::Canvas& canvas, const gfx::Rect& box, int offset,
                           const std::string& text, gfx::TextAlignment alignment) const {
    const gfx::Rect inner = box.insetBy(kTextInset, 0);
    TextStyle style;
    style.font =
        fontToFit(text, gfx::Font::system(offset == 0 ? kChosenFontSize : kNeighbourFontSize),
                  inner.width, kLeastTextScale);
    // The neighbours fainter than the chosen row, yet 4.5:1 on the white wheel.
    style.color = offset == 0 ? gfx::Color::black() : gfx::Color::grey(0.45);
    style.alignment = alignment;
    // The qualifier is needed because the member of the same name hides the free function.
    ui::drawText(canvas, text, inner, style);
}

}  // namespace ui
