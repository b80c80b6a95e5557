#include "Classes/exlog/ExLogScrolling.h"

#include <gtest/gtest.h>

namespace {

using Scrolling = ExLogScrolling;

TEST(ExLogScrolling, TheEditedRowSitsFivePointsAboveTheBar) {
    const int32_t bar = Scrolling::barHeight(37);  // 59
    EXPECT_EQ(bar, 59);
    // A 372-point table, keyboard 216: the bar's top is at 372 - 216 - 59 = 97 in the table.
    auto low = Scrolling::scrollPointAboveKbd(300, 0, 372, 216, bar, 59, true);
    EXPECT_EQ(low.moveUpBy, 59);
    ASSERT_TRUE(low.newOffset);
    EXPECT_EQ(*low.newOffset, 208);  // 300 - 208 = 92, five above the bar
    // Between 0 and 15 points above the bar: left alone, and not moved up.
    auto near = Scrolling::scrollPointAboveKbd(85, 0, 372, 216, bar, 59, true);
    EXPECT_FALSE(near.newOffset);
    EXPECT_EQ(near.moveUpBy, 59);
    auto high = Scrolling::scrollPointAboveKbd(20, 0, 372, 216, bar, 0, true);
    EXPECT_FALSE(high.newOffset);  // never above the top
    auto scrolled = Scrolling::scrollPointAboveKbd(20, 100, 372, 216, bar, 0, true);
    ASSERT_TRUE(scrolled.newOffset);
    EXPECT_EQ(*scrolled.newOffset, 0);
    // A table already moved up is not moved again.
    EXPECT_EQ(Scrolling::scrollPointAboveKbd(300, 0, 372, 216, bar, 59, false).moveUpBy, 0);
}

// The next row comes up with the edited one when both fit above the bar: 372 - 216 - 59 - 5
// leaves 92 points.
TEST(ExLogScrolling, TheNextRowIsKeptAboveTheBarWhenBothFit) {
    const int32_t bar = Scrolling::barHeight(37);
    EXPECT_EQ(Scrolling::keptPoint(100, 140, 180, 372, 216, bar), 180);
    EXPECT_EQ(Scrolling::keptPoint(100, 140, 192, 372, 216, bar), 192);
    EXPECT_EQ(Scrolling::keptPoint(100, 159, 218, 372, 216, bar), 159) << "two rows do not fit";
    EXPECT_EQ(Scrolling::keptPoint(100, 140, std::nullopt, 372, 216, bar), 140) << "the last row";
}

TEST(ExLogScrolling, TallRowsOnShortWindowsOnlyScroll) {
    EXPECT_EQ(Scrolling::moveViewBy(59.7, false, 480, false), 59);
    EXPECT_EQ(Scrolling::moveViewBy(118, false, 480, false), 0);
    EXPECT_EQ(Scrolling::moveViewBy(118, false, 667, false), 118);
    EXPECT_EQ(Scrolling::moveViewBy(118, false, 667, true), 0);
    EXPECT_EQ(Scrolling::moveViewBy(59, true, 480, false), 0);  // a tall row in the superset
}

TEST(ExLogScrolling, WhenTheTableMayScroll) {
    Scrolling::ScrollingInput unperformed;
    EXPECT_FALSE(Scrolling::scrollingEnabled(unperformed));
    unperformed.watchActive = true;
    EXPECT_TRUE(Scrolling::scrollingEnabled(unperformed));

    Scrolling::ScrollingInput fits{.performedOn = true,
                                   .row0Height = 59,
                                   .noteBottom = 100,
                                   .headerHeight = 60,
                                   .sets = 3,
                                   .tableHeight = 372};
    EXPECT_FALSE(Scrolling::scrollingEnabled(fits));  // 60 + 177 + 100 = 337
    fits.sets = 4;
    EXPECT_TRUE(Scrolling::scrollingEnabled(fits));  // 396
    fits.sets = 1;
    fits.supset = true;
    EXPECT_TRUE(Scrolling::scrollingEnabled(fits));

    // The end page's header and notes taller than the 320-point phone's table.
    Scrolling::ScrollingInput endPage{
        .noMove = true, .noteBottom = 110, .headerHeight = 379, .tableHeight = 372};
    EXPECT_TRUE(Scrolling::scrollingEnabled(endPage));
    endPage.headerHeight = 200;
    EXPECT_FALSE(Scrolling::scrollingEnabled(endPage));
}

TEST(ExLogScrolling, BarButtonsPerField) {
    using F = Scrolling::Field;
    auto weight = Scrolling::barFor(F::RowWeight, "");
    EXPECT_EQ(weight.nowTitle, "%");
    EXPECT_EQ(weight.typeTitles, (std::vector<std::string>{"Pcnt1RM"}));
    EXPECT_EQ(weight.defButtons, 12);
    auto rest = Scrolling::barFor(F::RowRest, "");
    EXPECT_EQ(rest.nowFrame, Scrolling::Frame::Off);
    EXPECT_TRUE(rest.typeTimer);
    EXPECT_TRUE(rest.typeTitles.empty());
    EXPECT_EQ(rest.defButtons, 8);
    auto cal = Scrolling::barFor(F::Calories, "Calories: automatic");
    EXPECT_EQ(cal.nowFrame, Scrolling::Frame::Cal);
    EXPECT_EQ(cal.nowTitle, "Calories: automatic");
    EXPECT_EQ(cal.defButtons, 4);
    auto times = Scrolling::barFor(F::TimeFromTo, "");
    EXPECT_EQ(times.nowTitle, "Now");
    EXPECT_EQ(times.defButtons, 2);
    EXPECT_EQ(Scrolling::barFor(F::Other, "").nowFrame, Scrolling::Frame::Off);
}

}  // namespace
