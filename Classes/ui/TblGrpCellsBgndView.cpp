/*
 * Draws a white rounded box with a grey outline, then a line across it at each y from separatorYs.
 */
#include "Classes/ui/TblGrpCellsBgndView.h"

#include <cmath>

#include "Platform/graphics/Canvas.h"

TblGrpCellsBgndView::TblGrpCellsBgndView() {
    initialize();
}

TblGrpCellsBgndView::TblGrpCellsBgndView(const gfx::Rect& frame) : View(frame) {
    initialize();
}

void TblGrpCellsBgndView::initialize() {
    setOpaque(false);
    setClipsToBounds(true);
}

std::vector<double> TblGrpCellsBgndView::separatorYs() const {
    std::vector<double> ys;
    // Also keeps a count of 0 out of the division below.
    if (numberOfCells_ < 2) return ys;
    const gfx::Rect b = bounds();
    // Three cells in a height of 132 give a step of 44 + 1 = 45, so lines at 45 and 90.
    const double step = std::round(b.height / numberOfCells_) + 1;
    for (std::int32_t i = 1; i < numberOfCells_; ++i) ys.push_back(b.y + i * step);
    return ys;
}

void TblGrpCellsBgndView::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    // The view isn't opaque: the corners outside the rounded box must be cleared to let what lies
    // behind show.
    canvas.clearRect(rect);
    canvas.setLineWidth(1);
    canvas.setStrokeColor(gfx::Color::grey(0.6));
    canvas.setFillColor(gfx::Color::white());
    canvas.beginPath();
    canvas.addRoundedRect(b, 10);
    canvas.fillAndStrokePath();
    for (double y : separatorYs()) {
        canvas.beginPath();
        canvas.moveTo({b.x, y});
        canvas.lineTo({b.x + b.width, y});
        canvas.strokePath();
    }
}
