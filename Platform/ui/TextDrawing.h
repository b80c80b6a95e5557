#pragma once

#include <string>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/LineBreakMode.h"
#include "Platform/graphics/TextAlignment.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/Control.h"

namespace ui {

// How the labels, buttons and fields of this layer put text into a box.
struct TextStyle {
    gfx::Font font = gfx::Font::system(17);
    gfx::Color color = gfx::Color::black();
    gfx::TextAlignment alignment = gfx::TextAlignment::Left;
    gfx::LineBreakMode lineBreak = gfx::LineBreakMode::TruncateTail;
    int lines = 1;  // 0: as many as needed
    VerticalAlignment vertical = VerticalAlignment::Center;
    std::optional<gfx::Color> shadowColor;
    gfx::Size shadowOffset{0, -1};
};

// The size the text takes when laid out `width` wide (0: one unbounded line per paragraph).
gfx::Size measureText(const std::string& text, const TextStyle& style, double width);
void drawText(gfx::Canvas& canvas, const std::string& text, const gfx::Rect& box,
              const TextStyle& style);
// The font, down to `leastScale` of it in whole points but never below a readable 9 points
// (the font's own size where smaller), in which one line of the text fits `width`; the
// smallest allowed when none does.
gfx::Font fontToFit(const std::string& text, const gfx::Font& font, double width,
                    double leastScale);
// The width of the text's widest word (words part at spaces and newlines, after hyphens, and
// between Japanese characters, where Japanese lines break).
double widestWord(const std::string& text, const gfx::Font& font);
// The smallest size a title shrinks to before it breaks a word or is cut: a readable 9 points,
// or the font's own size where smaller.
double wholeWordsLeastSize(const gfx::Font& font);
// The font, from `font` down to `leastSize` in whole points, in which the text lies in a box of
// `size` in at most `maxLines` lines (0: as many as the height holds) with every word whole on
// its line; the smallest allowed when none does.
gfx::Font fontToHoldWords(const std::string& text, const gfx::Font& font, gfx::Size size,
                          int maxLines, double leastSize);
// Runs flow left to right; a newline in a run starts a new line. No wrapping.
void drawAttributedText(gfx::Canvas& canvas, const AttributedString& text, const gfx::Rect& box,
                        const TextStyle& style);

}  // namespace ui
