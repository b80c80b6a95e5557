/*
 * Checks a segment control shown in a popover, from its size sums to the closing after a pick. The
 * first test needs no screen: it feeds title widths to a static function and compares the numbers.
 * The others share a fixture that puts a button on a root screen, makes controllers with three
 * titles and gathers the picked indexes in one list. A pick is reported only when the event loop
 * runs, so the tests look at that list both before and after draining the loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/PopSegmentsController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/ViewController.h"
#include "tests/ui/UiTest.h"

// Each title wants its own width plus 18, cut to a whole number and never under 50. If the count
// times the widest stays below 290, all widths are 0 and the total is that product plus 10: titles
// of 30, 40 and 20 give 3 x 58 + 10 = 184. From 290 on, each segment keeps its own width and the
// total is their plain sum: 108 + 50 + 145 = 303.
TEST(PopSegmentsGeometry, WidthsTotalAndFrameFromTheTitles) {
    struct Case {
        const char* name;
        std::vector<double> titleWidths;
        std::vector<double> widths;
        double total;
    };
    // The last two rows guard the limit and the cutting. 78.9 + 18 = 96.9 is cut to 96, and 3 x 96
    // = 288 stays below 290; rounding up to 97 would give 291 and switch to own widths. Five
    // titles of 40 give 5 x 58 = 290, which already counts as reaching it.
    const Case cases[] = {
        {"short titles share the width", {30, 40, 20}, {0, 0, 0}, 184},
        {"each at least 50", {1, 2}, {0, 0}, 110},
        {"n x M reaching 290 keeps own widths", {90.5, 10, 127}, {108, 50, 145}, 303},
        {"just below 290", {78.9, 10, 10}, {0, 0, 0}, 298},
        {"exactly 290", {40, 40, 40, 40, 40}, {58, 58, 58, 58, 58}, 290},
    };
    for (const auto& c : cases) {
        const auto g = PopSegmentsController::geometryForTitleWidths(c.titleWidths);
        EXPECT_EQ(g.widths, c.widths) << c.name;
        EXPECT_EQ(g.total, c.total) << c.name;
        // The frame starts one point in from the corner and is 4 points wider than the total,
        // whichever way the widths were chosen.
        EXPECT_EQ(g.frame, (gfx::Rect{1, 1, c.total + 4, 45})) << c.name;
    }
}

namespace {

// A screen that opens the segment popover from its button.
class PopSegmentsTest : public UiTest {
  protected:
    void SetUp() override {
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
        button = std::make_shared<ui::Button>(gfx::Rect{100, 60, 80, 30});
        screen->view().addSubview(button);
        driver->settle();
    }
    std::shared_ptr<PopSegmentsController> make(int selected) {
        // The callback writes into the fixture's list, so the controller must not report a pick
        // after the fixture is gone.
        return std::make_shared<PopSegmentsController>(
            screen, [this](ui::SegmentedControl& s) { picks.push_back(s.selectedSegmentIndex()); },
            selected, std::vector<std::string>{"All", "Cardio", "Weights"});
    }
    std::shared_ptr<PopSegmentsController> open(int selected) {
        auto pop = make(selected);
        pop->popupInView(&screen->view(), button.get());
        driver->settle();
        return pop;
    }

    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::Button> button;
    std::vector<int> picks;
};

}  // namespace

TEST_F(PopSegmentsTest, BuiltWithTheTitleFontAndStatePictures) {
    auto pop = make(1);
    ui::SegmentedControl& sgm = pop->sgm();
    // System 12 measures 6 points a character: every title needs at most 42 + 18 = 60.
    EXPECT_EQ(sgm.frame(), (gfx::Rect{1, 1, 194, 45}));
    // Width 0 marks a segment that shares the control's width: 3 x 60 = 180 is below 290, hence
    // 180 + 10 + 4 = 194 for the frame.
    EXPECT_EQ(sgm.width(2), 0);
    EXPECT_EQ(sgm.selectedSegmentIndex(), 1);
    // One point is left free on each side of the control: 194 + 2 by 45 + 2.
    EXPECT_EQ(pop->view().bounds(), (gfx::Rect{0, 0, 196, 47}));
    EXPECT_TRUE(sgm.backgroundImage(ui::StateNormal));
    EXPECT_NE(sgm.backgroundImage(ui::StateSelected), sgm.backgroundImage(ui::StateNormal));
    EXPECT_TRUE(sgm.dividerImage(ui::StateNormal, ui::StateNormal));
    EXPECT_NE(sgm.dividerImage(ui::StateSelected, ui::StateNormal),
              sgm.dividerImage(ui::StateNormal, ui::StateNormal));
    EXPECT_EQ(sgm.titleColor(ui::StateNormal), gfx::Color::white());
    EXPECT_EQ(sgm.titleColor(ui::StateSelected), gfx::Color::grey(1.0 / 3));
}

TEST_F(PopSegmentsTest, PickingCallsTheTargetOnceAfterTheEventAndCloses) {
    std::weak_ptr<PopSegmentsController> alive;
    ui::SegmentedControl* sgm = nullptr;
    {
        // The only strong pointer of the test ends with this block, so from here on the popover
        // has to keep the controller alive. The raw control pointer is good only as long as that
        // lasts.
        auto pop = open(0);
        alive = pop;
        sgm = &pop->sgm();
    }
    auto layers = driver->findAll<ui::PopoverView>();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->arrowDirection(), ui::PopoverView::ArrowUp);
    // Below the button, the control at its own size.
    EXPECT_GT(layers[0]->contentFrame().y, 90);
    EXPECT_EQ(sgm->frame(), (gfx::Rect{1, 1, 194, 45}));

    // Segment 0 is already selected, so tapping it is no pick: nothing is reported and the popover
    // stays open.
    ASSERT_TRUE(driver->tapSegment(*sgm, 0));
    EXPECT_TRUE(picks.empty());
    EXPECT_EQ(driver->findAll<ui::PopoverView>().size(), 1u);

    // The pick is not reported inside the event itself. The list is still empty until the loop has
    // run; then it holds the index once, the popover is gone and the controller is freed, so the
    // control must not be touched any more.
    sgm->userSelect(2);
    EXPECT_TRUE(picks.empty());
    loop.runUntilIdle();
    EXPECT_EQ(picks, std::vector<int>{2});
    EXPECT_TRUE(driver->findAll<ui::PopoverView>().empty());
    EXPECT_TRUE(alive.expired());
}

TEST_F(PopSegmentsTest, TitlesWiderThanTheScreenShareItsWidthWithoutRunningOffTheEdge) {
    // Four titles of 14 characters want 102 points each, 408 in all, on a 320-point screen.
    auto pop = std::make_shared<PopSegmentsController>(
        screen, [](ui::SegmentedControl&) {}, 0, std::vector<std::string>(4, std::string(14, 'P')));
    pop->popupInView(&screen->view(), button.get());
    driver->settle();
    ui::SegmentedControl& sgm = pop->sgm();
    ASSERT_LT(sgm.frame().width, 408);
    EXPECT_LE(sgm.segmentFrame(3).maxX(), sgm.frame().width);
    // An equal share would be a quarter of the width. More than a fifth proves that the last
    // segment was narrowed along with the others and not left with a scrap.
    EXPECT_GT(sgm.segmentFrame(3).width, sgm.frame().width / 5);
    EXPECT_LE(sgm.convertRectTo(sgm.bounds(), nullptr).maxX(), window->frame().width);
    sgm.userSelect(1);  // the pick closes the popover
    loop.runUntilIdle();
}
