/*
 * Declares a view that holds one text in plain and attributed form, along with the settings for
 * drawing it. The setters for the text keep both forms in step, and the remaining settings are
 * read when the label is measured or drawn. The size it reports uses the full font, while drawing
 * may use a smaller one.
 */
#pragma once

#include <optional>
#include <string>

#include "Platform/graphics/Font.h"
#include "Platform/graphics/LineBreakMode.h"
#include "Platform/graphics/TextAlignment.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/View.h"

namespace ui {

// Text that the user reads; setting the plain text drops the attributed text and back.
class Label : public View {
  public:
    Label();
    explicit Label(const gfx::Rect& frame);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // Empty after setText(), even if attributed text was set before.
    const AttributedString& attributedText() const { return attributed_; }
    void setAttributedText(const AttributedString& text);

    const gfx::Font& font() const { return font_; }
    // Runs of attributed text that name no font of their own are measured with this one when the
    // label shrinks.
    void setFont(const gfx::Font& font) { font_ = font; }
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color) { textColor_ = color; }
    // Without a value, a highlighted label keeps its ordinary text colour.
    const std::optional<gfx::Color>& highlightedTextColor() const { return highlightedColor_; }
    void setHighlightedTextColor(std::optional<gfx::Color> c) { highlightedColor_ = c; }
    const std::optional<gfx::Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<gfx::Color> c) { shadowColor_ = c; }
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset) { shadowOffset_ = offset; }
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment a) { alignment_ = a; }
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines) { lines_ = lines; }
    gfx::LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(gfx::LineBreakMode mode) { lineBreak_ = mode; }
    bool adjustsFontSizeToFitWidth() const { return shrinks_; }
    // Shrinking changes what is drawn, not font() or the size from sizeThatFits().
    void setAdjustsFontSizeToFitWidth(bool on) { shrinks_ = on; }
    double minimumScaleFactor() const { return minScale_; }
    // A share of the font size, not a size in points: 0.5 lets attributed text of 20 points go
    // down to 10, unless the least readable size is larger.
    void setMinimumScaleFactor(double f) { minScale_ = f; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isEnabled() const { return enabled_; }
    // A disabled label is drawn with half the alpha of the colour it would otherwise have, the
    // highlighted colour included.
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // The font the text is drawn with: smaller than font() when it shrinks to fit one line, or
    // over several lines to keep its words whole.
    gfx::Font fittedFont() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override { return "\"" + displayedText() + "\""; }

  private:
    std::string displayedText() const;
    // The attributed text, its fonts shrunk to fit one line where the label shrinks.
    AttributedString shrunkAttributed() const;

    // Holds the plain form of the text in both cases, so measuring and describe() need not look at
    // the attributed text.
    std::string text_;
    // Chooses the way of drawing: when it is not empty, it is drawn in place of text_.
    AttributedString attributed_;
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    std::optional<gfx::Color> highlightedColor_;
    std::optional<gfx::Color> shadowColor_;
    gfx::Size shadowOffset_{0, -1};
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    int lines_ = 1;
    gfx::LineBreakMode lineBreak_ = gfx::LineBreakMode::TruncateTail;
    bool shrinks_ = false;
    // At 0 the scale sets no limit of its own, and attributed text stops shrinking at the least
    // readable size.
    double minScale_ = 0;
    bool highlighted_ = false;
    bool enabled_ = true;
};

}  // namespace ui
