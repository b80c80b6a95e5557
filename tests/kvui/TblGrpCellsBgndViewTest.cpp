/*
 * Checks the background of a grouped table section: where the lines between cells fall, and that a
 * filled box is drawn.
 */
#include <gtest/gtest.h>

#include "Classes/ui/TblGrpCellsBgndView.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

TEST(TblGrpCellsBgndView, SeparatorsBetweenCells) {
    TblGrpCellsBgndView view({0, 0, 300, 90});
    view.setNumberOfCells(3);
    EXPECT_EQ(view.separatorYs(), (std::vector<double>{31, 62}));
    view.setNumberOfCells(1);
    // Lines lie between cells, so three cells give two and a single cell none.
    EXPECT_TRUE(view.separatorYs().empty());
}

TEST(TblGrpCellsBgndView, DrawsAWhiteBox) {
    TblGrpCellsBgndView view({0, 0, 100, 60});
    gfx::Canvas canvas({100, 60});
    view.drawRect(canvas, view.bounds());
    auto image = canvas.makeImage();
    EXPECT_EQ(image->pixel(50, 30), gfx::Color::white());
    // The box leaves the view's corner unpainted.
    EXPECT_EQ(image->pixel(0, 0).alpha, 0);
}
