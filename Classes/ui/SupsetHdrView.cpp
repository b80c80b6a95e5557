/*
 * Draws one piece of a vertical strip with a small ringed dot at the view's centre. piece turns
 * the bounds and content mode into coordinates, and drawRect paints from them: the fill or
 * gradient first, then the closing line and the sides, the dot last. The colours come from
 * TblGrpHdrView, so both views share one palette.
 */
#include "Classes/ui/SupsetHdrView.h"

#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/graphics/Canvas.h"

using gfx::Color;

namespace {

void line(gfx::Canvas& canvas, gfx::Point from, gfx::Point to, const Color& c) {
    canvas.setStrokeColor(c);
    canvas.beginPath();
    canvas.moveTo(from);
    canvas.lineTo(to);
    canvas.strokePath();
}

}  // namespace

SupsetHdrView::SupsetHdrView() {
    initialize();
}

SupsetHdrView::SupsetHdrView(const gfx::Rect& frame) : View(frame) {
    initialize();
}

void SupsetHdrView::initialize() {
    setOpaque(false);
    setClipsToBounds(true);
}

// For a height of 44 at y 0 the middle is 22. Top gives a gradient from 23 to 44 and sides from 23
// to 43; Bottom gives a gradient from 0 to 22, a closing line at 22 and sides from 0 to 20; other
// modes span 0 to 44 with sides to 43.
SupsetHdrView::Piece SupsetHdrView::piece() const {
    const gfx::Rect b = bounds();
    const double m = b.height / 2;
    const ui::ContentMode mode = contentMode();
    const bool first = mode == ui::ContentMode::Top, last = mode == ui::ContentMode::Bottom;
    Piece p;
    p.solid = mode == ui::ContentMode::Center;
    const double top = first ? m + 1 : b.y;
    double bottom = last ? m - 1 : b.y + b.height - 1;
    p.gradientTop = top;
    p.gradientBottom = bottom + 1;
    if (last) {
        p.endLineY = bottom + 1;
        bottom -= 1;
    }
    p.sideTop = top;
    p.sideBottom = bottom;
    return p;
}

void SupsetHdrView::drawRect(gfx::Canvas& canvas, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    // Tints other than 3 and 5 become 2, which styleColors answers with grey-blue; 6 and 7 would
    // otherwise bring in its dark pairs.
    const auto [c1, c2] =
        TblGrpHdrView::styleColors(colorTint_ == 3 || colorTint_ == 5 ? colorTint_ : 2);
    const Piece p = piece();
    const bool last = contentMode() == ui::ContentMode::Bottom;
    // Dividing by 2.2 instead of 2 makes the edge a little darker than the average: reds of 144
    // and 184 give about 149, not 164.
    const Color edge = Color::rgb((c1.red + c2.red) / 2.2, (c1.green + c2.green) / 2.2,
                                  (c1.blue + c2.blue) / 2.2, (c1.alpha + c2.alpha) / 2.2);
    const Color dark = Color::rgb(c1.red * 0.8, c1.green * 0.8, c1.blue * 0.8);

    canvas.save();
    canvas.clipToRect(b);
    canvas.setAntialias(false);
    canvas.setLineWidth(1);
    if (p.solid) {
        canvas.setFillColor(c2);
        canvas.fillRect(b);
    } else {
        // Clipped to its band: the canvas pads a gradient out to the whole clip.
        canvas.save();
        canvas.clipToRect({b.x, p.gradientTop, b.width, p.gradientBottom - p.gradientTop});
        // The last piece runs the two colours in reverse, from c2 down to c1.
        canvas.drawLinearGradient({b.x, p.gradientTop}, {b.x, p.gradientBottom},
                                  {{0, last ? c2 : c1}, {1, last ? c1 : c2}});
        canvas.restore();
    }
    if (p.endLineY) line(canvas, {b.x, *p.endLineY}, {b.x + b.width, *p.endLineY}, dark);
    line(canvas, {b.x, p.sideTop}, {b.x, p.sideBottom}, edge);
    line(canvas, {b.x + b.width - 1, p.sideTop}, {b.x + b.width - 1, p.sideBottom}, edge);

    // Smoothing is off for the straight lines and returns for the round dot, a 3-point disc inside
    // a 5-point ring.
    canvas.setAntialias(true);
    const double cx = b.width / 2, cy = b.height / 2;
    canvas.setFillColor(Color::white());
    canvas.fillEllipse({cx - 1.5, cy - 1.5, 3, 3});
    canvas.setStrokeColor(dark);
    canvas.strokeEllipse({cx - 2.5, cy - 2.5, 5, 5});
    canvas.restore();
}
