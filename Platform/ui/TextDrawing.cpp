/*
 * Measures and draws plain and attributed text in a box, and picks a smaller font for text that
 * does not fit. Plain text is broken into lines by gfx::layoutLines for measuring and drawing
 * alike, while attributed text is split and wrapped here because its runs differ in font.
 * fontToFit shrinks for a single line, fontToHoldWords for a block whose words must stay whole.
 * Widths and line heights come from gfx::textMeasurer(), and nothing is kept between calls.
 */
#include "Platform/ui/TextDrawing.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

#include "Platform/graphics/TextLayout.h"
#include "Platform/graphics/TextMeasurer.h"

namespace ui {

gfx::Size measureText(const std::string& text, const TextStyle& style, double width) {
    const auto& m = gfx::textMeasurer();
    // Without a width there is no edge to wrap or truncate at, so Clip replaces the style's own
    // mode.
    auto lines = gfx::layoutLines(text, style.font, width, style.lines,
                                  width > 0 ? style.lineBreak : gfx::LineBreakMode::Clip, m);
    double widest = 0;
    for (const auto& l : lines) widest = std::max(widest, m.width(l, style.font));
    return {widest, lines.size() * m.lineHeight(style.font)};
}

namespace {

// A block taller than its box gets a negative offset: centred, 50 high in a box at y 10 and 30
// high, it starts at 0 and sticks out 10 at both ends. Bottom lets the whole excess out at the
// top.
double blockTop(const gfx::Rect& box, double height, VerticalAlignment v) {
    switch (v) {
        case VerticalAlignment::Top:
        case VerticalAlignment::Fill:
            return box.y;
        case VerticalAlignment::Bottom:
            return box.maxY() - height;
        case VerticalAlignment::Center:
            break;
    }
    return box.y + (box.height - height) / 2;
}

}  // namespace

void drawText(gfx::Canvas& canvas, const std::string& text, const gfx::Rect& box,
              const TextStyle& style) {
    if (text.empty()) return;
    const auto& m = gfx::textMeasurer();
    auto lines = gfx::layoutLines(text, style.font, box.width, style.lines, style.lineBreak, m);
    double lineHeight = m.lineHeight(style.font);
    double y = blockTop(box, lines.size() * lineHeight, style.vertical);
    for (const auto& line : lines) {
        double w = m.width(line, style.font);
        double x = box.x;
        if (style.alignment == gfx::TextAlignment::Center) x += (box.width - w) / 2;
        if (style.alignment == gfx::TextAlignment::Right) x += box.width - w;
        // The shadow goes first so that the text covers it where they overlap.
        if (style.shadowColor && !style.shadowColor->isClear()) {
            canvas.drawText(line, {x + style.shadowOffset.width, y + style.shadowOffset.height},
                            style.font, *style.shadowColor);
        }
        canvas.drawText(line, {x, y}, style.font, style.color);
        y += lineHeight;
    }
}

// Works in three passes: cut the runs into lines at newlines, wrap those lines if the style allows
// it, then measure them all and draw. Modes other than WordWrap and CharWrap skip the second pass,
// and their long lines run past the box.
void drawAttributedText(gfx::Canvas& canvas, const AttributedString& text, const gfx::Rect& box,
                        const TextStyle& style) {
    const auto& m = gfx::textMeasurer();
    struct Piece {
        std::string text;
        gfx::Font font;
        gfx::Color color;
    };
    std::vector<std::vector<Piece>> lines(1);
    for (const auto& run : text.runs) {
        gfx::Font font = run.font.value_or(style.font);
        gfx::Color color = run.color.value_or(style.color);
        size_t start = 0;
        while (true) {
            size_t nl = run.text.find('\n', start);
            // With no newline left, nl is npos and the oversized count is clamped by substr to the
            // rest of the run. "ab\ncd" gives "ab", then "cd" on a new line.
            lines.back().push_back({run.text.substr(start, nl - start), font, color});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    // A label of several lines wraps its runs at spaces as it wraps a plain text.
    const bool wraps = style.lines != 1 && box.width > 0 &&
                       (style.lineBreak == gfx::LineBreakMode::WordWrap ||
                        style.lineBreak == gfx::LineBreakMode::CharWrap);
    if (wraps) {
        std::vector<std::vector<Piece>> flowed;
        for (const auto& line : lines) {
            // Each source line starts a fresh one, so typed newlines survive the wrapping, empty
            // lines included.
            flowed.emplace_back();
            double width = 0;
            // Appends a word to the last line, opening a new line first if needed. The fit is
            // judged without trailing spaces but the width grows with them: in a box of 100, at
            // width 70, a word 28 wide plus a space of 4 stays (98), and the next word then wraps
            // from 102.
            const auto place = [&](const std::string& word, const Piece& p) {
                std::string bare = word;
                while (!bare.empty() && bare.back() == ' ') bare.pop_back();
                // The test for width > 0 keeps a first word that is too wide from leaving an empty
                // line above it.
                if (width > 0 && width + m.width(bare, p.font) > box.width) {
                    // Spaces at the end of a closed line would count in its width and shift
                    // centred or right-aligned text.
                    auto& last = flowed.back();
                    while (!last.empty() && !last.back().text.empty() &&
                           last.back().text.back() == ' ')
                        last.back().text.pop_back();
                    flowed.emplace_back();
                    width = 0;
                }
                auto& current = flowed.back();
                // Neighbouring words of the same look grow one piece, even across runs, so they
                // are drawn in one call.
                if (!current.empty() && current.back().font == p.font &&
                    current.back().color == p.color)
                    current.back().text += word;
                else
                    current.push_back({word, p.font, p.color});
                width += m.width(word, p.font);
            };
            for (const auto& p : line) {
                size_t start = 0;
                while (start < p.text.size()) {
                    const size_t space = p.text.find(' ', start);
                    const size_t end = space == std::string::npos ? p.text.size() : space + 1;
                    const std::string word = p.text.substr(start, end - start);
                    start = end;
                    if (m.width(word, p.font) <= box.width) {
                        place(word, p);
                        continue;
                    }
                    // A word wider than the box (a Japanese sentence has no spaces) breaks
                    // between its characters.
                    for (size_t c = 0; c < word.size();) {
                        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves
                        // past them and never splits one.
                        size_t next = c + 1;
                        while (next < word.size() &&
                               (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80)
                            ++next;
                        place(word.substr(c, next - c), p);
                        c = next;
                    }
                }
            }
            // place() trims only the lines it closes, so the last one is trimmed here.
            auto& last = flowed.back();
            while (!last.empty() && !last.back().text.empty() && last.back().text.back() == ' ')
                last.back().text.pop_back();
        }
        // The limit counts lines of the whole text, not of each paragraph; the surplus is dropped
        // with no ellipsis.
        if (style.lines > 0 && flowed.size() > static_cast<size_t>(style.lines))
            flowed.resize(static_cast<size_t>(style.lines));
        lines = std::move(flowed);
    }
    std::vector<double> heights, widths;
    double total = 0;
    for (const auto& line : lines) {
        // Starting from the style's font gives an empty line its height; a larger run raises it.
        double h = m.lineHeight(style.font), w = 0;
        for (const auto& p : line) {
            h = std::max(h, m.lineHeight(p.font));
            w += m.width(p.text, p.font);
        }
        heights.push_back(h);
        widths.push_back(w);
        total += h;
    }
    double y = blockTop(box, total, style.vertical);
    for (size_t i = 0; i < lines.size(); ++i) {
        double x = box.x;
        if (style.alignment == gfx::TextAlignment::Center) x += (box.width - widths[i]) / 2;
        if (style.alignment == gfx::TextAlignment::Right) x += box.width - widths[i];
        for (const auto& p : lines[i]) {
            // Runs of different sizes share one baseline.
            double top = y + heights[i] - m.lineHeight(p.font);
            canvas.drawText(p.text, {x, top}, p.font, p.color);
            x += m.width(p.text, p.font);
        }
        y += heights[i];
    }
}

namespace {
// Smaller titles are no longer read at a glance.
constexpr double kReadableSize = 9;
}  // namespace

namespace {

// The shortest of the text's prefixes of 256, 512, 1024 ... bytes (cut between code points)
// wider than `width`; the whole text when none is.
std::string_view prefixWiderThan(std::string_view text, const gfx::Font& font, double width) {
    // Doubling keeps the bytes measured here below twice the text's length. A text of 1000 bytes
    // is tried at 256 and 512, then returned whole and unmeasured, so the caller must still
    // measure it. The view points into the caller's string.
    for (std::size_t bytes = 256; bytes < text.size(); bytes *= 2) {
        std::size_t end = bytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        if (gfx::textMeasurer().width(std::string(text.substr(0, end)), font) > width)
            return text.substr(0, end);
    }
    return text;
}

}  // namespace

gfx::Font fontToFit(const std::string& text, const gfx::Font& font, double width,
                    double leastScale) {
    const auto& m = gfx::textMeasurer();
    // Below the readable size a title is no longer read at a glance: it is cut there instead,
    // and its layout gives it room or a second line.
    const double minSize = std::max(font.size * leastScale, std::min(font.size, kReadableSize));
    // A 17 point font at scale 0.5 stops at 9, not 8.5; an 8 point font has 8 as its minimum and
    // does not shrink.
    const gfx::Font least = font.withSize(std::max(minSize, 1.0));
    // A long text is judged by its first part already too wide at the least size: what follows
    // changes nothing, and is never measured.
    const std::string_view judged = prefixWiderThan(text, least, width);
    // A shorter prefix means the text is too wide even at the least size, so no step between could
    // fit.
    if (judged.size() < text.size()) return least;
    const double full = m.width(text, font);
    if (full <= width || full <= 0) return font;
    // Whole-point steps keep the result stable whatever the measurer.
    for (double size = font.size - 1; size >= minSize && size >= 1; size -= 1) {
        if (m.width(text, font.withSize(size)) <= width) return font.withSize(size);
    }
    // The minimum may lie between steps: 17 points at scale 0.6 gives 10.2, the loop ends after
    // 11, and 10.2 is returned untested.
    return least;
}

namespace {

bool holdsWords(const std::string& text, const gfx::Font& font, gfx::Size size, int maxLines) {
    const auto& m = gfx::textMeasurer();
    // Asked before the layout, since a line count alone would not show that a word had been
    // broken.
    if (widestWord(text, font) > size.width) return false;
    // The small addend keeps a height of exactly three lines from rounding down to two.
    const int tall = static_cast<int>(std::floor(size.height / m.lineHeight(font) + 1e-6));
    const int lines = std::max(1, maxLines > 0 ? std::min(maxLines, tall) : tall);
    // Laid out with no line limit, so the count is what the text really needs.
    return static_cast<int>(
               gfx::layoutLines(text, font, size.width, 0, gfx::LineBreakMode::WordWrap, m)
                   .size()) <= lines;
}

}  // namespace

double widestWord(const std::string& text, const gfx::Font& font) {
    double widest = 0;
    const auto measure = [&widest, &font](const std::string& part) {
        if (!part.empty()) widest = std::max(widest, gfx::textMeasurer().width(part, font));
    };
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // A hyphened word may break after its hyphens, a Japanese one between its characters.
        std::string part;
        for (size_t at = 0; at < word.size();) {
            // The letters gathered before a Japanese character form a part of their own and must
            // be measured before it.
            if (const size_t n = gfx::japaneseCharacterAt(word, at)) {
                measure(part);
                part.clear();
                measure(word.substr(at, n));
                at += n;
                continue;
            }
            part += word[at];
            // A hyphen opening a part is no break, so "-5" stays whole while "well-known" gives
            // "well-" and "known".
            if (word[at] == '-' && part.size() > 1) {
                measure(part);
                part.clear();
            }
            ++at;
        }
        measure(part);
    }
    return widest;
}

double wholeWordsLeastSize(const gfx::Font& font) {
    return std::min(font.size, kReadableSize);
}

gfx::Font fontToHoldWords(const std::string& text, const gfx::Font& font, gfx::Size size,
                          int maxLines, double leastSize) {
    const double least = std::max(1.0, std::min(leastSize, font.size));
    // Whole-point steps, and the least itself last.
    for (double at = font.size;; at = std::max(least, std::ceil(at) - 1)) {
        if (holdsWords(text, font.withSize(at), size, maxLines)) return font.withSize(at);
        // The step is clamped to the least size, so the loop reaches it exactly and ends. From
        // 17.5 down to 9.5 it tries 17.5, 17, 16 and so on to 10, then 9.5.
        if (at <= least) return font.withSize(least);
    }
}

}  // namespace ui
