/*
 * Checks how text is cut, chosen and sized to fit a space, and the binary search helper BSearcher.
 * A measurer with fixed character widths replaces the real one during each fitting test, so the
 * expected results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "Classes/entities/BSearcher.h"
#include "Classes/entities/KVUtils.h"
#include "Platform/graphics/FixedTextMeasurer.h"

namespace {

// Every character 5 points wide at size 10; lines 1.2 sizes high.
class KVUtilsFitting : public ::testing::Test {
  protected:
    void SetUp() override { gfx::setTextMeasurer(&measurer_); }
    void TearDown() override { gfx::setTextMeasurer(nullptr); }
    const gfx::Font f10 = gfx::Font::system(10);

  private:
    gfx::FixedTextMeasurer measurer_;
};

TEST_F(KVUtilsFitting, CutsTextWithEllipsis) {
    struct Case {
        const char* text;
        double width;
        const char* fitted;
    };
    // Eight characters take 40 points, so "Hello..." just fits. At 19 not even one letter fits
    // beside the dots.
    const Case cases[] = {
        {"Hello", 100, "Hello"},         {"Hello world", 40, "Hello..."},
        {"Hello world", 42, "Hello..."}, {"Hello world", 20, "H..."},
        {"Hello world", 19, "..."},      {"Grüße aus Köln", 40, "Grüße..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVUtils::strFitInPixels(c.text, c.width, f10), c.fitted) << c.text << c.width;
}

TEST_F(KVUtilsFitting, NeverSplitsSurrogatePairs) {
    // Each emoji is two UTF-16 units.
    std::string fitted = KVUtils::strFitInPixels("😀😀😀😀😀😀", 29, f10);
    EXPECT_EQ(fitted, "😀😀...");
}

TEST_F(KVUtilsFitting, ChoosesLongestFittingText) {
    using Texts = std::vector<std::string>;
    EXPECT_EQ(KVUtils::strLongestOf(Texts{"abcdef", "abc", "abcd"}, 20, f10), "abcd");
    EXPECT_EQ(KVUtils::strLongestOf(Texts{"abcdefgh"}, 20, f10), "abcdefgh");
    // When nothing fits, the shortest text is returned.
    EXPECT_EQ(KVUtils::strLongestOf(Texts{"abcdefgh", "abcdefg", "abcdefgh"}, 20, f10), "abcdefg");
    EXPECT_EQ(KVUtils::strLongestOf(Texts{}, 20, f10), std::nullopt);
    EXPECT_EQ(KVUtils::strLongestOf(Texts{"", "abcdefgh", ""}, 20, f10), "");
}

TEST_F(KVUtilsFitting, FindsLargestFontSizeForBox) {
    // 25 * 1.2 is exactly 30 high. In the next case four characters are 2 * size wide, so 7 points
    // allow size 3.
    EXPECT_EQ(KVUtils::systemfontSizeFitsStr("abcd", {100, 30}), 25);  // height limits
    EXPECT_EQ(KVUtils::systemfontSizeFitsStr("abcd", {7, 100}), 3);    // width limits
    EXPECT_EQ(KVUtils::systemfontSizeFitsStr("abcd", {100, 0}), 0);
    // Empty text still takes one line's height: 12 / 1.2 = 10.
    EXPECT_EQ(KVUtils::systemfontSizeFitsStr("", {100, 12}), 10);
}

TEST(BSearcher, NarrowsToNeighbours) {
    BSearcher b(0, 1);
    EXPECT_EQ(b.mid(), 0);
    EXPECT_EQ(b.higher(), -1);
    EXPECT_EQ(b.lower(), -1);
    BSearcher c(0, 10);
    EXPECT_EQ(c.mid(), 5);
    // Each call narrows the range left by the one before, so their order matters: 5, 2, 3, 4, then
    // -1 when nothing new remains.
    EXPECT_EQ(c.lower(), 2);
    EXPECT_EQ(c.higher(), 3);
    EXPECT_EQ(c.higher(), 4);
    EXPECT_EQ(c.higher(), -1);
    BSearcher empty(5, 2);
    EXPECT_EQ(empty.lower(), -1);
}

}  // namespace
