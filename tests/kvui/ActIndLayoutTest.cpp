/*
 * Checks where the wait box, spinner and text go in a 320 x 480 window for four option values, as
 * pure geometry without views.
 */
#include <gtest/gtest.h>

#include "Classes/ui/KVActIndLayout.h"

TEST(KVActIndLayout, BoxAndSpinnerByOptions) {
    const gfx::Rect window{0, 0, 320, 480};
    struct Case {
        std::uint64_t options;
        gfx::Rect box, boxView, spinner, waitText;
        bool backdrop, text;
    };
    // Bit 1 adds text and widens the box to 200 x 120; bit 4 stretches the box view over the
    // window. Positions are centred and cut to whole points: (320 - 57) / 2 = 131.5 gives 131. The
    // text area is the box view less 30 in height.
    const Case cases[] = {
        {0,
         {131, 211, 57, 57},
         {131, 211, 57, 57},
         {141, 221, 37, 37},
         {131, 211, 57, 27},
         false,
         false},
        {1,
         {60, 180, 200, 120},
         {60, 180, 200, 120},
         {141, 246, 37, 37},
         {60, 180, 200, 90},
         false,
         true},
        {4, {131, 211, 57, 57}, window, {141, 221, 37, 37}, {0, 0, 320, 450}, true, false},
        {5, {60, 180, 200, 120}, window, {141, 246, 37, 37}, {0, 0, 320, 450}, true, true},
    };
    for (const auto& c : cases) {
        auto f = KVActIndLayout::layout(c.options, window, {37.5, 37.5});
        EXPECT_EQ(f.box, c.box) << c.options;
        EXPECT_EQ(f.boxView, c.boxView) << c.options;
        EXPECT_EQ(f.spinner, c.spinner) << c.options;
        EXPECT_EQ(f.waitText, c.waitText) << c.options;
        EXPECT_EQ(f.backdrop, c.backdrop) << c.options;
        EXPECT_EQ(f.showsText, c.text) << c.options;
    }
}
