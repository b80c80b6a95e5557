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

// Counts the bytes it is asked to measure.
class CountingMeasurer : public gfx::TextMeasurer {
  public:
    double width(const std::string& utf8, const gfx::Font& font) const override {
        measured += utf8.size();
        return fixed.width(utf8, font);
    }
    double lineHeight(const gfx::Font& font) const override { return fixed.lineHeight(font); }
    double ascent(const gfx::Font& font) const override { return fixed.ascent(font); }

    gfx::FixedTextMeasurer fixed;
    mutable std::size_t measured = 0;
};

}  // namespace

// A received routine's name may be megabytes long: laying out what a line shows measures about
// that much, not the whole text behind it once per character.
TEST(TextLayout, ALongTextIsShortenedByMeasuringAboutWhatTheLineShows) {
    const std::string name(20000, 'x');
    const std::string words = [] {
        std::string text;
        while (text.size() < 20000) text += "squat press 記録 ";
        return text;
    }();
    const struct {
        const std::string* text;
        int maxLines;
        LineBreakMode mode;
    } cases[] = {
        {&name, 1, LineBreakMode::TruncateTail},   {&name, 1, LineBreakMode::TruncateHead},
        {&name, 1, LineBreakMode::TruncateMiddle}, {&words, 1, LineBreakMode::TruncateTail},
        {&words, 2, LineBreakMode::WordWrap},      {&name, 3, LineBreakMode::CharWrap},
    };
    for (const auto& c : cases) {
        CountingMeasurer counting;
        const auto lines = gfx::layoutLines(*c.text, kFont, 100, c.maxLines, c.mode, counting);
        ASSERT_EQ(static_cast<int>(lines.size()), c.maxLines);
        for (const auto& line : lines) EXPECT_LE(kMeasurer.width(line, kFont), 100);
        EXPECT_LT(counting.measured, c.text->size() / 4)
            << c.text->substr(0, 20) << " in " << c.maxLines;
    }
}

// A received note or title may be 100,000 characters long, or a million: laid out without a
// limit of lines, it takes no more lines than the tallest text a view shows, the last one saying
// with its ellipsis that more follows, and the work stays that of those lines whatever the length.
TEST(TextLayout, ATextWithoutALimitOfLinesIsLaidOutAsFarAsAViewShows) {
    const auto wordsOf = [](std::size_t size, const std::string& word) {
        std::string text;
        while (text.size() < size) text += word;
        return text;
    };
    const int most = static_cast<int>(gfx::kTallestText / kMeasurer.lineHeight(kFont));
    for (const std::string& word : {std::string("squat press 記録 "), std::string("note\n")}) {
        std::size_t measuredBefore = 0;
        for (const std::size_t size : {100000u, 1000000u}) {
            SCOPED_TRACE(word + std::to_string(size));
            const std::string text = wordsOf(size, word);
            CountingMeasurer counting;
            const auto lines =
                gfx::layoutLines(text, kFont, 100, 0, LineBreakMode::WordWrap, counting);
            EXPECT_EQ(static_cast<int>(lines.size()), most);
            EXPECT_TRUE(lines.back().ends_with("\xE2\x80\xA6"));
            for (const auto& line : lines) EXPECT_LE(kMeasurer.width(line, kFont), 100);
            // Ten times the text, not ten times the work.
            if (measuredBefore > 0) EXPECT_LT(counting.measured, measuredBefore * 2);
            measuredBefore = counting.measured;
        }
    }
    // A text that fits is laid out whole.
    const std::string fits = wordsOf(2000, "squat press ");
    EXPECT_LT(gfx::layoutLines(fits, kFont, 100, 0, LineBreakMode::WordWrap, kMeasurer).size(),
              static_cast<std::size_t>(most));
}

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
