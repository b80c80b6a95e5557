/*
 * Shows a popover from a rectangle in the root view and checks where it lands, how it closes and
 * what its content hears. The fixture builds popover and content anew for each test and counts the
 * dismissals the popover reports, while Content counts its own appearance calls. Presenting and
 * swapping are followed by driver->settle() before the counts are read. Two ways of closing are
 * kept apart: dismissing by code leaves the owner's callback silent, while a tap outside runs it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/ViewController.h"
#include "UiTest.h"

using namespace ui;

namespace {

class Content : public ViewController {
  public:
    void viewDidAppear(bool) override { ++appeared; }
    void viewDidDisappear(bool) override { ++disappeared; }
    int appeared = 0;
    int disappeared = 0;
};

class PopoverTest : public UiTest {
  protected:
    void SetUp() override {
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        content = std::make_shared<Content>();
        popover = std::make_unique<PopoverController>(content);
        popover->setPopoverContentSize({200, 150});
        popover->setDidDismiss([this] { ++closed; });
    }

    std::shared_ptr<ViewController> root;
    std::shared_ptr<Content> content;
    std::unique_ptr<PopoverController> popover;
    int closed = 0;
};

TEST_F(PopoverTest, SitsOnThePermittedSideWithRoomAndPointsAtTheSource) {
    // The arrow points at the source, so ArrowUp means a popover below it. The source at y 400
    // ends at 420; 150 points of content would reach 570, past the 480 of the window, which rules
    // out ArrowUp when both are permitted.
    const struct {
        gfx::Rect source;
        unsigned arrows;
        unsigned side;
    } cases[] = {
        {{100, 20, 40, 20}, PopoverView::ArrowUp, PopoverView::ArrowUp},
        {{100, 400, 40, 20}, PopoverView::ArrowDown, PopoverView::ArrowDown},
        // No room below: the next permitted side.
        {{100, 400, 40, 20}, PopoverView::ArrowUp | PopoverView::ArrowDown, PopoverView::ArrowDown},
        {{10, 200, 20, 20}, PopoverView::ArrowLeft, PopoverView::ArrowLeft},
        {{290, 200, 20, 20}, PopoverView::ArrowRight, PopoverView::ArrowRight},
    };
    for (const auto& c : cases) {
        popover->presentPopoverFromRect(c.source, root->view(), c.arrows, false);
        driver->settle();
        ASSERT_TRUE(popover->isPopoverVisible());
        const auto* layer = popover->popoverView();
        EXPECT_EQ(layer->arrowDirection(), c.side);
        const gfx::Rect frame = content->view().frame();
        EXPECT_TRUE(window->bounds().contains({frame.x, frame.y}));
        EXPECT_LE(frame.maxX(), window->bounds().width);
        EXPECT_LE(frame.maxY(), window->bounds().height);
        const gfx::Point tip = layer->arrowTip();
        switch (c.side) {
            case PopoverView::ArrowUp:
                // For the first case the tip is at 20 + 20 = 40 and the content starts one arrow
                // length below it.
                EXPECT_EQ(tip.y, c.source.maxY());
                EXPECT_EQ(frame.y, c.source.maxY() + PopoverView::kArrowLength);
                break;
            case PopoverView::ArrowDown:
                EXPECT_EQ(tip.y, c.source.minY());
                break;
            case PopoverView::ArrowLeft:
                EXPECT_EQ(tip.x, c.source.maxX());
                break;
            default:
                EXPECT_EQ(tip.x, c.source.minX());
                break;
        }
        popover->dismissPopoverAnimated(false);
    }
    EXPECT_EQ(closed, 0);  // closing by code tells nobody
}

TEST_F(PopoverTest, ATapOutsideClosesItAndTellsTheOwnerOnce) {
    popover->presentPopoverFromRect({100, 20, 40, 20}, root->view(), PopoverView::ArrowUp, true);
    driver->settle();
    EXPECT_EQ(content->appeared, 1);
    ASSERT_TRUE(driver->tapAt(content->view().frame().center()));
    EXPECT_TRUE(popover->isPopoverVisible());

    // The bottom left corner is far from both source and content, whereas the tap before it hit
    // the content and left the popover open.
    ASSERT_TRUE(driver->tapAt({5, 470})) << driver->lastError();
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(content->view().window(), nullptr);
    EXPECT_EQ(content->disappeared, 1);
    EXPECT_EQ(closed, 1);
    // The screen below takes touches again.
    EXPECT_EQ(window->hitTest({5, 470}), &root->view());
}

TEST_F(PopoverTest, AnOwnerMayLetGoOfThePopoverWhenTold) {
    // The callback destroys the popover that is calling it, so PopoverController must not touch
    // its own members after the call returns. The content outlives it through the fixture's
    // pointer.
    popover->setDidDismiss([this] { popover.reset(); });
    popover->presentPopoverFromRect({100, 20, 40, 20}, root->view(), PopoverView::ArrowUp, false);
    driver->settle();
    ASSERT_TRUE(driver->tapAt({5, 470}));
    EXPECT_EQ(popover, nullptr);
    EXPECT_EQ(content->view().window(), nullptr);
}

TEST_F(PopoverTest, ContentSwappedWhileShownTakesThePlace) {
    popover->presentPopoverFromRect({100, 20, 40, 20}, root->view(), PopoverView::ArrowUp, false);
    driver->settle();
    auto next = std::make_shared<Content>();
    popover->setContentViewController(next);
    driver->settle();
    // The old content keeps its last frame after it leaves the tree, so it can serve as the
    // measure for the new one.
    EXPECT_EQ(next->view().frame(), content->view().frame());
    EXPECT_EQ(content->view().superview(), nullptr);
    EXPECT_EQ(next->appeared, 1);
    EXPECT_EQ(content->disappeared, 1);
}

TEST_F(PopoverTest, ATurnOfTheDeviceKeepsTheContentInsideTheFrameAtTheSource) {
    // Content laid out to fill its frame, with a part held at its bottom centre (a date picker).
    content->view().setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    const gfx::Rect source{100, 20, 40, 20};
    popover->presentPopoverFromRect(source, root->view(), PopoverView::ArrowUp, false);
    driver->settle();
    auto bottom = std::make_shared<View>(gfx::Rect{0, 90, 200, 60});
    // Only the left, right and top margins give way, so the part keeps its size and its distance
    // from the bottom: 90 + 60 = 150, the content's height.
    bottom->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin);
    content->view().addSubview(bottom);
    const gfx::Rect upright = content->view().frame();

    for (auto turn : {InterfaceOrientation::LandscapeLeft, InterfaceOrientation::Portrait}) {
        ASSERT_TRUE(driver->rotate(turn)) << driver->lastError();
        // Fetched again after each turn, so the checks hold whether the popover keeps its layer or
        // builds another.
        const auto* layer = popover->popoverView();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->frame(), window->bounds());
        const gfx::Rect frame = content->view().frame();
        EXPECT_EQ(frame, layer->contentFrame());
        EXPECT_EQ(frame.size(), (gfx::Size{200, 150}));
        EXPECT_EQ(frame.y, source.maxY() + PopoverView::kArrowLength);
        EXPECT_EQ(layer->arrowTip().x, source.midX());
        EXPECT_EQ(bottom->frame(), (gfx::Rect{0, 90, 200, 60}));
    }
    // A turn and a turn back must add up to no change.
    EXPECT_EQ(content->view().frame(), upright);
}

}  // namespace
