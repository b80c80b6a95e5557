/*
 * Checks that highlighting a label swaps its background and drops its shadow.
 */
#include <gtest/gtest.h>

#include "Classes/ui/TableCellLabel.h"

TEST(TableCellLabel, HighlightHidesTheShadowAndShowsItsBackground) {
    TableCellLabel label;
    label.setShadowColor(gfx::Color::black());
    label.setBackgroundColor(gfx::Color::clear());
    label.setHighlightedBackgroundColor(gfx::Color::white());
    label.setHighlighted(true);
    // The shadow colour is removed, not made transparent, yet the label has to remember it, since
    // ending the highlight brings black back.
    EXPECT_FALSE(label.shadowColor().has_value());
    EXPECT_EQ(label.backgroundColor(), gfx::Color::white());
    label.setHighlighted(false);
    EXPECT_EQ(label.shadowColor(), gfx::Color::black());
    EXPECT_EQ(label.backgroundColor(), gfx::Color::white());  // the row repaints it
}
