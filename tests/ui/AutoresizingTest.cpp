/*
 * Checks how views place their children: how a resizing mask shares out a change in the parent's
 * size, how a resize travels down the tree, and how points convert through a scrolled view. The
 * views are built without a window or driver, and a child's frame can be read straight after its
 * parent's frame is set.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/View.h"

using namespace ui;

namespace {

struct Case {
    const char* name;
    unsigned mask;
    gfx::Rect expected;  // child (10, 20, 100, 50) after the parent grows from 200x100 to 300x200
};

}  // namespace

TEST(Autoresizing, ChildFollowsItsMaskWhenTheSuperviewResizes) {
    // The child starts with 10 points to its left and 90 to its right, 20 above and 30 below, and
    // the parent grows by 100 each way. A single flexible part takes all the growth, so a flexible
    // left margin gives x = 10 + 100 = 110. Width and right margin together give 100 + 100 x 100 /
    // 190 = 152.63. With everything flexible all parts scale, by 1.5 across and by 2 down.
    const Case cases[] = {
        {"fixed", AutoresizingNone, {10, 20, 100, 50}},
        {"flexible width", FlexibleWidth, {10, 20, 200, 50}},
        {"flexible left margin", FlexibleLeftMargin, {110, 20, 100, 50}},
        {"flexible right margin", FlexibleRightMargin, {10, 20, 100, 50}},
        // Margins 10 and 90 share 100 points in proportion.
        {"both margins", FlexibleLeftMargin | FlexibleRightMargin, {20, 20, 100, 50}},
        // Width 100 and right margin 90 share the growth in proportion.
        {"width and right margin",
         FlexibleWidth | FlexibleRightMargin,
         {10, 20, 152.63157894736841, 50}},
        {"flexible height", FlexibleHeight, {10, 20, 100, 150}},
        {"flexible top margin", FlexibleTopMargin, {10, 120, 100, 50}},
        {"all",
         FlexibleLeftMargin | FlexibleWidth | FlexibleRightMargin | FlexibleTopMargin |
             FlexibleHeight | FlexibleBottomMargin,
         {15, 40, 150, 100}},
    };
    for (const auto& c : cases) {
        // A fresh parent and child for each case, since a resize changes the frames the next one
        // would start from.
        View parent(gfx::Rect{0, 0, 200, 100});
        auto child = std::make_shared<View>(gfx::Rect{10, 20, 100, 50});
        child->setAutoresizingMask(c.mask);
        parent.addSubview(child);
        parent.setFrame({0, 0, 300, 200});
        gfx::Rect f = child->frame();
        EXPECT_NEAR(f.x, c.expected.x, 1e-9) << c.name;
        EXPECT_NEAR(f.y, c.expected.y, 1e-9) << c.name;
        EXPECT_NEAR(f.width, c.expected.width, 1e-9) << c.name;
        EXPECT_NEAR(f.height, c.expected.height, 1e-9) << c.name;
    }
}

TEST(Autoresizing, ResizingPassesDownAndCanBeSwitchedOff) {
    View parent(gfx::Rect{0, 0, 100, 100});
    auto middle = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
    auto leaf = std::make_shared<View>(gfx::Rect{0, 0, 100, 10});
    middle->setAutoresizingMask(FlexibleWidth);
    leaf->setAutoresizingMask(FlexibleWidth);
    parent.addSubview(middle);
    middle->addSubview(leaf);
    parent.setFrame({0, 0, 150, 100});
    // The leaf's own parent was never resized by the test; the 50 points reach it through the
    // middle view.
    EXPECT_EQ(leaf->frame().width, 150);

    // The switch affects the middle view's children only: it still follows its own parent to 200,
    // while the leaf keeps the 150 it had.
    middle->setAutoresizesSubviews(false);
    parent.setFrame({0, 0, 200, 100});
    EXPECT_EQ(middle->frame().width, 200);
    EXPECT_EQ(leaf->frame().width, 150);
}

TEST(ViewGeometry, ConvertsThroughScrolledAncestors) {
    View root(gfx::Rect{0, 0, 320, 480});
    auto scroller = std::make_shared<View>(gfx::Rect{10, 50, 300, 200});
    scroller->setBoundsOrigin({0, 100});
    auto child = std::make_shared<View>(gfx::Rect{5, 120, 50, 50});
    root.addSubview(scroller);
    scroller->addSubview(child);
    // Point (1, 2) is (6, 122) in the scroller's content, (6, 22) once the origin of 100 is taken
    // off, and (16, 72) after adding the scroller's position. The way back and the hit test must
    // agree with this.
    EXPECT_EQ(child->convertPointTo({1, 2}, &root), (gfx::Point{16, 72}));
    EXPECT_EQ(root.convertPointTo({16, 72}, child.get()), (gfx::Point{1, 2}));
    EXPECT_EQ(root.hitTest({16, 72}), child.get());
}
