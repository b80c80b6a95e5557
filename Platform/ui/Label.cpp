/*
 * Measures and draws a label's text, shrinking its font where that is allowed. drawRect() gathers
 * the settings into a TextStyle, then draws the attributed text if there is any and the plain text
 * otherwise. Plain text shrinks through fittedFont(), attributed text through shrunkAttributed().
 */
#include "Platform/ui/Label.h"

#include <algorithm>
#include <cmath>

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
    // Left in place, the old attributed text would still be drawn, since drawRect() prefers it.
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
    if (!shrinks_ || text_.empty()) return font_;
    if (lines_ == 1) return fontToFit(text_, font_, frame().width, minScale_);
    // Over several lines the text wraps between words, and shrinks only where a word, or the
    // lines it takes, would not fit otherwise.
    return fontToHoldWords(text_, font_, frame().size(), lines_, wholeWordsLeastSize(font_));
}

AttributedString Label::shrunkAttributed() const {
    // Attributed text shrinks only as a single line; a line break in it also leaves the fonts
    // alone.
    if (!shrinks_ || lines_ != 1 || text_.find('\n') != std::string::npos) return attributed_;
    const auto& m = gfx::textMeasurer();
    double width = 0;
    for (const auto& run : attributed_.runs) width += m.width(run.text, run.font.value_or(font_));
    // The second test keeps a zero width out of the division below.
    if (width <= frame().width || width <= 0) return attributed_;
    // Every run shrinks by the same share, as far as the smallest size allowed and never below
    // a readable size.
    const double scale = std::max(minScale_, frame().width / width);
    AttributedString shrunk = attributed_;
    for (auto& run : shrunk.runs) {
        const gfx::Font f = run.font.value_or(font_);
        // Sizes are rounded down to half points: runs 200 wide in a frame of 150 scale by 0.75, so
        // 17 becomes 12.75 and then 12.5, unless the least readable size is larger.
        run.font = f.withSize(std::max(wholeWordsLeastSize(f), std::floor(f.size * scale * 2) / 2));
    }
    return shrunk;
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    TextStyle style;
    style.font = font_;
    style.lines = lines_;
    style.lineBreak = lineBreak_;
    // One line is measured without the offered width; several lines wrap within it.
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
        drawAttributedText(canvas, shrunkAttributed(), rect, style);
    } else {
        drawText(canvas, text_, rect, style);
    }
}

}  // namespace ui
