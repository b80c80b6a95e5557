/*
 * Checks the picker's data without any screen: which rows and selection a value produces, what
 * value a chosen row gives back, and which typed text the header fields accept. One Picker is
 * initialised repeatedly within a test, so each init call must replace the titles and selection of
 * the one before.
 */
#include "Classes/exlog/ExLogPickerData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Picker = ExLogPickerData;

TEST(ExLogPickerData, TimeRowsAndChoices) {
    Picker p;
    // 3725.4 is 1 h, 2 min and 5 s; the fraction has no column in this mode.
    p.initTimeTtl(3725.4, 0, 0);
    ASSERT_EQ(p.titles.size(), 3u);
    EXPECT_EQ(p.titles[0].size(), 24u);
    EXPECT_EQ(p.selected, (std::vector<int32_t>{1, 2, 5}));
    // 125.46 is 2 min, 5 s and 4.6 tenths, which rounds to row 5 of the tenths.
    p.initTimeTtl(125.46, 1, 0);
    EXPECT_EQ(p.titles[2].size(), 10u);
    EXPECT_EQ(p.titles[2][5], ".5");
    EXPECT_EQ(p.selected, (std::vector<int32_t>{2, 5, 5}));
    // Japanese titles carry no dot after the unit.
    p.initTimeTtl(0, 0, 0);
    EXPECT_EQ(p.titles[1][0].back(), '.');
    p.initTimeTtl(0, 0, 3);
    EXPECT_NE(p.titles[1][0].back(), '.');

    // In minutes and seconds the hour stays when a minute is chosen.
    EXPECT_DOUBLE_EQ(Picker::timeWithRow(3725, 1, 0, 10), 4205);
    // Only the tenths are exchanged: 120 + 5 + 0.7.
    EXPECT_DOUBLE_EQ(Picker::timeWithRow(125.4, 1, 2, 7), 125.7);
    // In hours, minutes and seconds the tenths go.
    EXPECT_DOUBLE_EQ(Picker::timeWithRow(3725.4, 0, 2, 30), 3750);
    // Choosing hour 0 leaves 2 * 60 + 5 = 125.
    EXPECT_DOUBLE_EQ(Picker::timeWithRow(3725.4, 0, 0, 0), 125);
}

TEST(ExLogPickerData, DistanceUnits) {
    Picker p;
    p.initDistUnit(7);
    ASSERT_EQ(p.titles.size(), 1u);
    EXPECT_EQ(p.titles[0].size(), 8u);
    EXPECT_EQ(p.selected, (std::vector<int32_t>{3}));
    EXPECT_EQ(Picker::distUnitAtRow(2), 5);
    EXPECT_NEAR(Picker::convertDst(10, 1, 0), 6.2137, 1e-4);
    EXPECT_NEAR(Picker::convertDst(6.2137119, 0, 1), 10, 1e-4);
    // No conversion takes place between units 1 and 5, so the number comes back unchanged.
    EXPECT_DOUBLE_EQ(Picker::convertDst(10, 1, 5), 10);
}

TEST(ExLogPickerData, HeartRateZoneOrRange) {
    Picker p;
    p.initHrRange(-1, 0, 0);
    ASSERT_EQ(p.titles.size(), 1u);
    EXPECT_EQ(p.titles[0].size(), 6u);
    EXPECT_EQ(p.selected, (std::vector<int32_t>{0}));
    p.initHrRange(3, 0, 0);
    EXPECT_EQ(p.selected, (std::vector<int32_t>{3}));
    // A custom range from 40 selects the first row, not a negative one.
    p.initHrRange(0, 40, 160);
    ASSERT_EQ(p.titles.size(), 3u);
    EXPECT_EQ(p.titles[0].front(), "50");
    EXPECT_EQ(p.titles[2].back(), "249");
    // The last column also counts from 50, so 160 is row 110.
    EXPECT_EQ(p.selected, (std::vector<int32_t>{0, 0, 110}));
}

TEST(ExLogPickerData, TypedHeaderNumbers) {
    const struct {
        // Location and length mark the part of current that replacement takes the place of; the
        // first case would reach 9 - 0 + 1 = 10 characters.
        const char* field;
        const char* current;
        size_t location, length;
        const char* replacement;
        bool taken;
    } cases[] = {
        {"edtCal", "123456789", 9, 0, "1", false},  // a tenth character
        {"edtCal", "123456789", 8, 1, "", true},    // deleting
        {"edtHRAvg", "12", 2, 0, "3", true},
        {"edtHRAvg", "123", 3, 0, "4", false},
        {"edtDist", "1234567", 2, 2, "8901", false},  // 9 over the cap of 8
        {"edtTitleless", "123456789012", 12, 0, "3", true},
        {"edtDist", "12", 2, 0, ".5", true},
        {"edtDist", "1.5", 3, 0, ".", false},  // a second separator
        {"edtWgt", "", 0, 0, "-5", false},
        {"edtReps", "", 0, 0, "abc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Picker::acceptsTyped(c.field, c.current, c.location, c.length, c.replacement),
                  c.taken)
            << c.field << " " << c.current << " " << c.replacement;
}

}  // namespace
