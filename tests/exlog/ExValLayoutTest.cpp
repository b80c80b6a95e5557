/*
 * Runs ExValLayout over a table of masks and screen widths and compares each column's line,
 * position and widths with exact pixel values. Each table row becomes a parameterized case that
 * calls layoutVals on a fresh layout and then reads its rows, gapWidth and height. Separate tests
 * cover the static key and mask helpers and a mask that yields no column.
 */
#include "Classes/exlog/ExValLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ExpectedColumn {
    int line, idn, x, valWidth, unitWidth;
};

// One input for layoutVals with the full result expected. The height grows by 59 per line, so the
// two lines of cardio944 give 118.
struct LayoutCase {
    const char* name;
    int mask, width;
    bool supset;
    int gapWidth, height;
    std::vector<ExpectedColumn> columns;
};

// Columns need not follow bit order: 944 is 512+256+128+32+16, yet 32 comes before 16. In that
// case 56+65 plus the gap of 7 gives x 128, and 128+45+50+7 gives 230.
const LayoutCase kLayoutCases[] = {
    {"single7", 7, 320, false, 7, 59, {{0, 1, 56, 86, 0}, {0, 2, 142, 63, 0}, {0, 4, 221, 91, 0}}},
    {"superset7",
     7,
     320,
     true,
     7,
     59,
     {{0, 1, 56, 78, 30}, {0, 2, 164, 55, 0}, {0, 4, 237, 77, 0}}},
    {"cardio944",
     944,
     320,
     false,
     7,
     118,
     {{0, 32, 56, 65, 0},
      {0, 16, 128, 45, 50},
      {0, 128, 230, 37, 0},
      {0, 256, 274, 37, 0},
      {1, 512, 4, 310, 0}}},
    {"superset54",
     54,
     320,
     true,
     5,
     59,
     {{0, 32, 56, 63, 0}, {0, 16, 124, 43, 48}, {0, 2, 223, 36, 0}, {0, 4, 275, 39, 0}}},
    {"tablet7",
     7,
     768,
     false,
     15,
     59,
     {{0, 1, 64, 225, 0}, {0, 2, 304, 202, 0}, {0, 4, 530, 230, 0}}},
};

class ExValLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ExValLayoutCases, PlacesColumns) {
    const auto& c = GetParam();
    ExValLayout layout;
    layout.layoutVals(c.mask, c.width, c.supset);
    EXPECT_EQ(layout.gapWidth, c.gapWidth);
    EXPECT_EQ(layout.height, c.height);
    size_t count = 0;
    for (const auto& line : layout.rows) count += line.size();
    ASSERT_EQ(count, c.columns.size());
    // One read position per line, so the expected columns of a line must be listed from left to
    // right.
    std::vector<size_t> next(layout.rows.size(), 0);
    for (const auto& e : c.columns) {
        ASSERT_LT(static_cast<size_t>(e.line), layout.rows.size());
        const auto& item = layout.rows[e.line][next[e.line]++];
        SCOPED_TRACE(e.idn);
        EXPECT_EQ(item.idn, e.idn);
        EXPECT_EQ(item.x, e.x);
        EXPECT_EQ(item.valWidth, e.valWidth);
        EXPECT_EQ(item.unitWidth, e.unitWidth);
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(ExValLayout, ExValLayoutCases, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExValLayout, KeysAndMasksToLayOut) {
    EXPECT_EQ(ExValLayout::keyForVals(7, false), "7");
    EXPECT_EQ(ExValLayout::keyForVals(7, true), "s7");
    EXPECT_EQ(ExValLayout::maskToLayOut(7, true), 15);
    EXPECT_EQ(ExValLayout::maskToLayOut(7, false), 7);
    // 76 is 64+8+4 and only 4 remains. An 8 in the input is dropped even with the superset flag,
    // as 9 gives 1 below, while the flag itself turns 7 into 15.
    EXPECT_EQ(ExValLayout::maskToLayOut(76, false), 4);
    EXPECT_EQ(ExValLayout::maskToLayOut(8 | 1, true), 1);
}

TEST(ExValLayout, MaskWithoutColumnsIsOneEmptyLine) {
    ExValLayout layout;
    layout.layoutVals(8 | 64, 320, false);
    ASSERT_EQ(layout.rows.size(), 1u);
    EXPECT_TRUE(layout.rows[0].empty());
    EXPECT_EQ(layout.height, 59);
}

}  // namespace
