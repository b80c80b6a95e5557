/*
 * Checks the geometry helpers: copying a picture into a canvas of a given size, moving and
 * resizing view frames, and finding the table cell around a view. The picture test reads single
 * pixels back from the result, while the others compare frames or pointers. Two of the frame
 * helpers are also called with a null view, which they have to tolerate.
 */
#include <gtest/gtest.h>

#include "Classes/ui/KVGeometry.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// 200 x 100: red left half, blue right half.
std::shared_ptr<gfx::Image> twoColourPicture() {
    gfx::Canvas canvas({200, 100});
    canvas.setFillColor(gfx::Color::rgb(1, 0, 0));
    canvas.fillRect({0, 0, 100, 100});
    canvas.setFillColor(gfx::Color::rgb(0, 0, 1));
    canvas.fillRect({100, 0, 100, 100});
    return canvas.makeImage();
}

}  // namespace

TEST(KVGeometry, CopyResizedPlacesThePictureByType) {
    auto picture = twoColourPicture();
    struct Case {
        int type;
        gfx::Size canvas;
        gfx::Point probe;
        double alpha;  // 0: the probe lies outside the drawn picture
        bool red;
    };
    // In every type the picture is centred, so red meets blue at canvas x = 50. Probes at x 10 and
    // 25 therefore expect red, and those at 60 and 75 blue.
    const Case cases[] = {
        {1, {100, 100}, {50, 10}, 0, false},  // fit: 100 x 50 at y 25
        {1, {100, 100}, {25, 50}, 1, true},
        {1, {100, 100}, {75, 50}, 1, false},
        {3, {100, 100}, {10, 50}, 1, true},  // fill: 200 x 100 at x -50
        {3, {100, 100}, {60, 50}, 1, false},
        {2, {100, 50}, {25, 25}, 1, true},   // fit and shrink the canvas
        {0, {100, 100}, {10, 50}, 1, true},  // natural size at (-50, 0)
    };
    for (const auto& c : cases) {
        auto canvas = KVGeometry::copyResized(*picture, 100, 100, c.type);
        EXPECT_EQ(canvas->size(), c.canvas) << c.type;
        auto pixel = canvas->makeImage()->pixel(int(c.probe.x), int(c.probe.y));
        EXPECT_NEAR(pixel.alpha, c.alpha, 0.01) << c.type << " " << c.probe.x;
        // Where nothing is drawn the colour has no meaning, so it is compared only for opaque
        // probes.
        if (c.alpha > 0) {
            EXPECT_EQ(pixel.red > 0.5, c.red) << c.type << " " << c.probe.x;
        }
    }
}

TEST(KVGeometry, MoveViewKeepsTheBottomEdge) {
    ui::View view({0, 100, 50, 200});
    // The new height is 200 + 100 - 150 = 150, which leaves the bottom edge at 300.
    KVGeometry::moveView(&view, 200, 100, 150);
    EXPECT_EQ(view.frame(), (gfx::Rect{0, 150, 50, 150}));
    // With 0 as the first number the height stays at 150, so here the bottom edge does move, to
    // 270.
    KVGeometry::moveView(&view, 0, 100, 120);
    EXPECT_EQ(view.frame(), (gfx::Rect{0, 120, 50, 150}));
    // The first call's sum would give a height of 180, but y is already 120 and the frame must
    // stay unchanged.
    KVGeometry::moveView(&view, 200, 100, 120);  // already there
    EXPECT_EQ(view.frame(), (gfx::Rect{0, 120, 50, 150}));
    KVGeometry::moveView(nullptr, 200, 100, 120);
}

TEST(KVGeometry, FrameOperations) {
    ui::View view({10, 20, 30, 40});
    KVGeometry::viewMoveBy(&view, {1, 2});
    KVGeometry::changeViewWidthBy(&view, 5);
    // Centres the view on y = 100: with a height of 40 its top lands at 80, whatever y was before.
    KVGeometry::viewValign(&view, 100);
    EXPECT_EQ(view.frame(), (gfx::Rect{11, 80, 35, 40}));
    KVGeometry::setViewX(nullptr, 3);
}

TEST(KVGeometry, FindParentTableCellSkipsTheViewItself) {
    auto cell = std::make_shared<ui::TableViewCell>();
    auto label = std::make_shared<ui::View>();
    cell->contentView().addSubview(label);
    EXPECT_EQ(KVGeometry::findParentTableCell(label.get()), cell.get());
    // The search starts at the parent, so a cell that is in no other cell finds nothing.
    EXPECT_EQ(KVGeometry::findParentTableCell(cell.get()), nullptr);
    ui::View lone;
    EXPECT_EQ(KVGeometry::findParentTableCell(&lone), nullptr);
}
