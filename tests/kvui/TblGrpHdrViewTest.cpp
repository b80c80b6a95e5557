/*
 * Checks which header styles share a look by drawing each on a canvas and comparing one pixel from
 * the middle.
 */
#include <gtest/gtest.h>

#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

namespace {

gfx::Color middlePixel(int type) {
    TblGrpHdrView view({0, 0, 100, 30});
    view.setHdrtype(type);
    gfx::Canvas canvas({100, 30});
    view.drawRect(canvas, view.bounds());
    return canvas.makeImage()->pixel(50, 15);
}

}  // namespace

TEST(TblGrpHdrView, UnknownStylesAndMissingPictureDrawGreyBlue) {
    const gfx::Color greyBlue = middlePixel(2);
    EXPECT_GT(greyBlue.alpha, 0.99);
    EXPECT_GT(greyBlue.blue, greyBlue.red);
    // Styles 8, 1 and 4 must match style 2 exactly, style 3 must differ, and style 0 leaves the
    // middle transparent.
    EXPECT_EQ(middlePixel(8), greyBlue);
    EXPECT_EQ(middlePixel(1), greyBlue);
    EXPECT_EQ(middlePixel(4), greyBlue);
    EXPECT_NE(middlePixel(3), greyBlue);
    EXPECT_EQ(middlePixel(0).alpha, 0);
}
