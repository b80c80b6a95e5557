/*
 * Draws a message bubble whose box height and arrow position are worked out afresh at each drawing
 * from the text, font and bounds. The static height method lets a caller size the view beforehand
 * with the same figures that drawing uses. Colours are picked when the dark or red flag is set,
 * not while drawing, and red outranks dark.
 */
#include "Classes/ui/HintView.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/KVUtils.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/TextDrawing.h"

namespace {

constexpr double kRadius = 15;
constexpr double kArrow = 10;
// The tip never comes closer than this to the bubble's sides.
constexpr double kTipMargin = 25;
// The least height of a box of wrapped lines.
constexpr double kWrappedBox = 48;

}  // namespace

HintView::HintView() {
    initialize();
}

HintView::HintView(const gfx::Rect& frame) : View(frame) {
    initialize();
}

void HintView::initialize() {
    // The rounded corners and the strip beside the arrow stay unpainted, so the view cannot count
    // as opaque.
    setOpaque(false);
    setClipsToBounds(true);
    setUserInteractionEnabled(false);
    setDark(true);
}

void HintView::setDark(bool dark) {
    dark_ = dark;
    if (red_) {
        clrBgnd_ = gfx::Color::rgb(1, 0, 0);
        clrText_ = gfx::Color::white();
    } else if (dark_) {
        clrBgnd_ = gfx::Color::grey(0.6);
        clrText_ = gfx::Color::white();
    } else {
        clrBgnd_ = gfx::Color::white();
        clrText_ = gfx::Color::grey(0.6);
    }
}

void HintView::setRed(bool red) {
    red_ = red;
    // Runs the colour choice again with the remembered dark flag, so turning red off brings back
    // the earlier dark or light colours.
    setDark(dark_);
}

double HintView::wrappedBoxHeight(const std::string& text, const gfx::Font& font, double width) {
    ui::TextStyle style;
    style.font = font;
    style.lines = 0;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    // The 14 and 6 are the margins drawRect leaves round wrapped text, 7 at each side and 3 above
    // and below; they must change together. Text 50 high gives a box of 56, while text 30 high
    // gets the least height, 48.
    return std::max(kWrappedBox, std::ceil(ui::measureText(text, style, width - 14).height) + 6);
}

double HintView::arrowTipX() const {
    const gfx::Rect b = bounds();
    if (middle_ < 1) return b.x + b.width / 2;
    // Moves the tip from the parent's coordinates to the view's own, then keeps it off the rounded
    // corners. With middle 200, a frame at x 50 and a width of 160, the tip of 150 is pulled back
    // to 135. In a view narrower than 50 the left margin wins.
    const double tip = std::trunc(middle_ - frame().x);
    return std::max(b.x + kTipMargin, std::min(tip, std::trunc(b.x + b.width - kTipMargin)));
}

void HintView::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    // An image takes the place of the whole bubble, so text, arrow and colours have no effect.
    if (image_) {
        canvas.drawImage(*image_, b);
        return;
    }
    const std::string fitted = KVUtils::strFitInPixels(text_, std::trunc(b.width - 30), font_);
    // A changed string means the text did not fit on one line. Without leave to wrap, the fitted
    // string is drawn instead. The one-line box is 30 high, twice the corner radius, so its ends
    // are half circles.
    const bool wrapped = fitted != text_ && canWrap_;
    const double boxHeight = wrapped ? wrappedBoxHeight(text_, font_, b.width) : 30;
    double top = b.y;
    // An arrow takes 10 of the height at its own edge, which puts its tip on the view's bounds.
    // Without one the box is centred, or starts at the top when the view is too low for it.
    if (arrow_ == 1) {
        top = b.y + kArrow;
    } else if (arrow_ == 2) {
        top = b.y + b.height - boxHeight - kArrow;
    } else if (b.height - boxHeight > 0) {
        top = b.y + std::round((b.height - boxHeight) / 2);
    }
    const double bottom = top + boxHeight;
    const double left = b.x, right = b.x + b.width;
    const double tip = arrowTipX();

    canvas.setLineWidth(1);
    canvas.setStrokeColor(clrText_);
    canvas.setFillColor(clrBgnd_);
    canvas.beginPath();
    canvas.moveTo({left, top + boxHeight / 2});
    canvas.addArc({left + kRadius, top + kRadius}, kRadius, M_PI, 1.5 * M_PI, true);
    if (arrow_ == 1) {
        canvas.lineTo({tip - kArrow, top});
        canvas.lineTo({tip, top - kArrow});
        canvas.lineTo({tip + kArrow, top});
    }
    canvas.addArc({right - kRadius, top + kRadius}, kRadius, 1.5 * M_PI, 2 * M_PI, true);
    canvas.addArc({right - kRadius, bottom - kRadius}, kRadius, 0, 0.5 * M_PI, true);
    // Without a bottom arrow these two points lie on the straight bottom edge and leave its shape
    // unchanged.
    canvas.lineTo({tip + kArrow, bottom});
    if (arrow_ == 2) canvas.lineTo({tip, bottom + kArrow});
    canvas.lineTo({tip - kArrow, bottom});
    canvas.addArc({left + kRadius, bottom - kRadius}, kRadius, 0.5 * M_PI, M_PI, true);
    canvas.closePath();
    canvas.fillAndStrokePath();

    if (wrapped) {
        canvas.drawText(text_,
                        {std::trunc(b.x + 7), std::trunc(top + 3), std::trunc(b.width - 14),
                         std::trunc(boxHeight - 6)},
                        font_, clrText_, gfx::TextAlignment::Center, gfx::LineBreakMode::WordWrap);
        return;
    }
    const auto& measurer = gfx::textMeasurer();
    const double w = measurer.width(fitted, font_);
    const double h = measurer.lineHeight(font_);
    canvas.drawText(fitted, {std::trunc((b.width - w) / 2), std::trunc(top + (boxHeight - h) / 2)},
                    font_, clrText_);
}
