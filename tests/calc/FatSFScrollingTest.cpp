#include <gtest/gtest.h>

#include "Classes/calc/FatSFScrolling.h"

namespace {

TEST(FatSFScrolling, RowGoesAboveTheBar) {
    struct Case {
        double pointY, offsetY;
        int origH, kbdHeight, rowHeight;
        bool atRest;
        int moveUpBy;
        std::optional<double> offset;
    };
    // The margin is 37 + 22 = 59 points; dy = 59 - origH + keyboard + (point - offset).
    const Case cases[] = {
        {530, 0, 603, 216, 45, true, 45, 202},  // the last of seven rows: moved and scrolled
        {530, 0, 603, 216, 45, false, 0, 202},  // already moved: only scrolled
        {530, 0, 603, 216, 0, true, 0, 202},    // no row height: never moved
        {320, 0, 603, 216, 45, true, 45, std::nullopt},  // dy = -8: a small step back is left
        {200, 100, 603, 216, 45, true, 0, 0},            // dy = -228: back to the top, not beyond
        {330, 0, 416, 216, 45, true, 45, 189},           // the 480-point phone
    };
    for (const auto& c : cases) {
        const auto move = FatSFScrolling::pointAboveKeyboard(
            c.pointY, c.offsetY, c.origH, c.kbdHeight, 37, c.rowHeight, c.atRest);
        EXPECT_EQ(move.moveUpBy, c.moveUpBy) << c.pointY << " " << c.atRest;
        EXPECT_EQ(move.newOffset, c.offset) << c.pointY << " " << c.offsetY;
    }
}

TEST(FatSFScrolling, BackToTopOnlyWhenTheRowsFit) {
    EXPECT_FALSE(FatSFScrolling::backToTop(0, true, 100, 400));
    EXPECT_TRUE(FatSFScrolling::backToTop(50, true, 400, 400));
    EXPECT_FALSE(FatSFScrolling::backToTop(50, true, 401, 400));
    EXPECT_TRUE(FatSFScrolling::backToTop(50, false, 900, 400));
}

}  // namespace
