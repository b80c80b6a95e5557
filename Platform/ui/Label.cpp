#include "Platform/ui/Label.h"

#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/TextDrawing.h"

namespace ui {

Label::Label() {
    setUserInteractionEnabled(false);
}

Label::Label(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(const std::string& text) {
    text_ = text;
    attributed_ = {};
    setNeedsDisplay();
}

void Label::setAttributedText(const AttributedString& text) {
    attributed_ = text;
    text_ = text.plainText();
    setNeedsDisplay();
}

std::string Label::displayedText() const {
    return text_;
}

gfx::Font Label::fittedFont() const {
    if (!shrinks_ || lines_ != 1 || text_.empty()) return font_;
    const auto& m = gfx::textMeasurer();
    double width = m.width(text_, font_);
    double available = frame().width;
    if (width <= available || width <= 0) return font_;
    double minSize = font_.size * minScale_;
    // Whole-point steps keep the result stable whatever the measurer.
    for (double size = font_.size - 1; size >= minSize && size >= 1; size -= 1) {
        if (m.width(text_, font_.withSize(size)) <= available) return font_.withSize(size);
    }
    return font_.withSize(std::max(minSize, 1.0));
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    TextStyle style;
    style.font = font_;
    style.lines = lines_;
    style.lineBreak = lineBreak_;
    return measureText(text_, style, lines_ == 1 ? 0 : size.width);
}

void Label::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    TextStyle style;
    style.font = fittedFont();
    style.color = highlighted_ && highlightedColor_ ? *highlightedColor_ : textColor_;
    if (!enabled_) style.color = style.color.withAlpha(style.color.alpha * 0.5);
    style.alignment = alignment_;
    style.lineBreak = lineBreak_;
    style.lines = lines_;
    style.shadowColor = shadowColor_;
    style.shadowOffset = shadowOffset_;
    if (!attributed_.empty()) {
        drawAttributedText(canvas, attributed_, rect, style);
    } else {
        drawText(canvas, text_, rect, style);
    }
}

}  // namespace ui
