#include "Platform/graphics/TextLayout.h"

#include <gtest/gtest.h>

#include "Platform/graphics/FixedTextMeasurer.h"

using gfx::LineBreakMode;

namespace {

// Size 10: every character is 5 points wide.
const gfx::Font kFont = gfx::Font::system(10);
const gfx::FixedTextMeasurer kMeasurer;

struct Case {
    const char* text;
    double width;
    int maxLines;
    LineBreakMode mode;
    std::vector<std::string> lines;
};

}  // namespace

TEST(TextLayout, BreaksAndTruncatesAsTheModeSays) {
    const Case cases[] = {
        {"one two three", 100, 0, LineBreakMode::WordWrap, {"one two three"}},
        {"one two three", 40, 0, LineBreakMode::WordWrap, {"one two", "three"}},
        {"one two three", 40, 1, LineBreakMode::TruncateTail, {"one two\xE2\x80\xA6"}},
        {"one two three", 40, 1, LineBreakMode::Clip, {"one two three"}},
        {"abcdefghij", 25, 1, LineBreakMode::TruncateHead, {"\xE2\x80\xA6ghij"}},
        {"abcdefghij", 25, 1, LineBreakMode::TruncateMiddle, {"ab\xE2\x80\xA6ij"}},
        {"abcdefghij", 25, 0, LineBreakMode::CharWrap, {"abcde", "fghij"}},
        {"one two three four", 40, 2, LineBreakMode::WordWrap, {"one two", "three f\xE2\x80\xA6"}},
        {"a\nb", 100, 0, LineBreakMode::WordWrap, {"a", "b"}},
        {"", 100, 0, LineBreakMode::WordWrap, {""}},
        // A hyphened word breaks after its hyphen, unless a later space fits.
        {"Trizeps-Hautfalte", 45, 0, LineBreakMode::WordWrap, {"Trizeps-", "Hautfalte"}},
        {"well-known words", 60, 0, LineBreakMode::WordWrap, {"well-known", "words"}},
        // A word longer than the line is broken inside.
        {"abcdefghijkl", 30, 0, LineBreakMode::WordWrap, {"abcdef", "ghijkl"}},
        // Japanese breaks between any two characters, but a line never starts with a closing
        // mark: the character before it goes along.
        {"記録します。", 25, 0, LineBreakMode::WordWrap, {"記録しま", "す。"}},
        {"一、二、三、四", 25, 0, LineBreakMode::CharWrap, {"一、二、", "三、四"}},
        {"割り当てます", 25, 0, LineBreakMode::WordWrap, {"割り当てま", "す"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gfx::layoutLines(c.text, kFont, c.width, c.maxLines, c.mode, kMeasurer), c.lines)
            << c.text << " in " << c.width;
    }
}
