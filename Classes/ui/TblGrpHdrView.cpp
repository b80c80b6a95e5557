/*
 * Paints a group header's background by its type: nothing, an image, or a vertical gradient
 * between two colours with thin lines. drawRect picks the type and passes a colour pair to one of
 * two painters, one for the light styles and one for the dark. styleColors hands out the same
 * pairs to other views, such as SupsetHdrView.
 */
#include "Classes/ui/TblGrpHdrView.h"

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

using gfx::Color;

namespace {

// The alpha of c is not passed on; the result takes the default of Color::rgb.
Color scaled(const Color& c, double f) {
    return Color::rgb(c.red * f, c.green * f, c.blue * f);
}
// A divisor of 2 gives the average and a larger one a darker colour. Alpha is divided too: two
// opaque colours over 2.2 give about 0.91.
Color sumOver(const Color& a, const Color& b, double d) {
    return Color::rgb((a.red + b.red) / d, (a.green + b.green) / d, (a.blue + b.blue) / d,
                      (a.alpha + b.alpha) / d);
}

const Color kGreyBlue1 = Color::rgb255(144, 159, 170), kGreyBlue2 = Color::rgb255(184, 193, 200);
const Color kRed1 = Color::rgb255(170, 157, 144), kRed2 = Color::rgb255(200, 192, 184);
const Color kYellow1 = Color::rgb255(170, 163, 144), kYellow2 = Color::rgb255(200, 196, 184);
const Color kSilver1 = Color::rgb255(98, 98, 105, 0.9), kSilver2 = Color::rgb255(51, 51, 54, 0.9);
const Color kBlack1 = Color::rgb255(50, 50, 52, 0.9), kBlack2 = Color::rgb255(0, 0, 5, 0.9);

void line(gfx::Canvas& canvas, double x0, double x1, double y, const Color& c) {
    canvas.setStrokeColor(c);
    canvas.beginPath();
    canvas.moveTo({x0, y});
    canvas.lineTo({x1, y});
    canvas.strokePath();
}

}  // namespace

TblGrpHdrView::TblGrpHdrView() {
    initialize();
}

TblGrpHdrView::TblGrpHdrView(const gfx::Rect& frame) : View(frame) {
    initialize();
}

void TblGrpHdrView::initialize() {
    setClipsToBounds(true);
    setBackgroundColor(Color::clear());
    // Type 0 draws nothing, so a new view stays clear until it is given another type.
    hdrtype_ = 0;
}

// Unlisted styles give grey-blue, 0 included, although drawRect paints nothing for type 0.
std::pair<Color, Color> TblGrpHdrView::styleColors(std::int32_t style) {
    switch (style) {
        case 3:
            return {kRed1, kRed2};
        case 5:
            return {kYellow1, kYellow2};
        case 6:
            return {kSilver1, kSilver2};
        case 7:
            return {kBlack1, kBlack2};
        default:
            return {kGreyBlue1, kGreyBlue2};
    }
}

void TblGrpHdrView::drawAppleStyleWithGradient(gfx::Canvas& canvas, const Color& c1,
                                               const Color& c2) const {
    const gfx::Rect b = bounds();
    const double x1 = b.x + b.width, y1 = b.y + b.height;
    canvas.save();
    canvas.setAntialias(false);
    canvas.clipToRect(b);
    canvas.drawLinearGradient({b.x, b.y}, {b.x, y1}, {{0, c1}, {1, c2}});
    canvas.setLineWidth(1);
    // The top line is the darkest, the one below it the plain average, the bottom one slightly
    // darker than that. For grey-blue the reds are about 115, 164 and 149.
    line(canvas, b.x, x1, b.y, scaled(c1, 0.8));
    line(canvas, b.x, x1, b.y + 1, sumOver(c1, c2, 2));
    line(canvas, b.x, x1, y1, sumOver(c1, c2, 2.2));
    canvas.setAntialias(true);
    canvas.restore();
}

// Unlike the light painter, this one uses a fixed near-black for its lines instead of deriving it
// from the gradient, and leaves them out when `lines` is false, as for type 7.
void TblGrpHdrView::drawDarkStyle(gfx::Canvas& canvas, const Color& c1, const Color& c2,
                                  bool lines) const {
    const gfx::Rect b = bounds();
    canvas.save();
    canvas.setAntialias(false);
    // The canvas pads a gradient to the whole clip, so the clip confines it to the view's bounds.
    canvas.clipToRect(b);
    canvas.drawLinearGradient({b.x, b.y}, {b.x, b.y + b.height}, {{0, c1}, {1, c2}});
    if (lines) {
        canvas.setLineWidth(1);
        line(canvas, b.x, b.x + b.width, b.y, Color::rgb255(10, 10, 10));
        line(canvas, b.x, b.x + b.width, b.y + b.height, Color::rgb255(10, 10, 10));
    }
    canvas.setAntialias(true);
    canvas.restore();
}

void TblGrpHdrView::drawRect(gfx::Canvas& canvas, const gfx::Rect&) {
    switch (hdrtype_) {
        case 0:
            return;
        case 1:
            // Without an image, type 1 leaves the switch and gets the grey-blue gradient at the
            // end, as do types with no case of their own, such as 2 and 4.
            if (bgndImage_) {
                canvas.setAntialias(false);
                canvas.drawImage(*bgndImage_, bounds());
                canvas.setAntialias(true);
                return;
            }
            break;
        case 3:
            return drawAppleStyleWithGradient(canvas, kRed1, kRed2);
        case 5:
            return drawAppleStyleWithGradient(canvas, kYellow1, kYellow2);
        case 6:
            return drawDarkStyle(canvas, kSilver1, kSilver2, true);
        case 7:
            return drawDarkStyle(canvas, kBlack1, kBlack2, false);
        default:
            break;
    }
    drawAppleStyleWithGradient(canvas, kGreyBlue1, kGreyBlue2);
}
