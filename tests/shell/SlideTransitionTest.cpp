/*
 * Drives pushes and pops through a real navigation controller and checks where the slide places
 * the screens. The recording views log the origin of each frame they are given, so the tests read
 * start and end positions from the tail of those lists instead of sampling the animation. Settling
 * the driver lets a transition finish. The last test covers orientation answers instead of
 * movement.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/shell/EmptyController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/MyNavigationTransitioningDelegate.h"
#include "Platform/ui/InterfaceOrientation.h"
#include "tests/ui/UiTest.h"

namespace {

// A view that remembers every frame it was given.
class RecordingView : public ui::View {
  public:
    using View::View;
    void setFrame(const gfx::Rect& frame) override {
        xs.push_back(frame.x);
        ys.push_back(frame.y);
        View::setFrame(frame);
    }
    std::vector<double> xs, ys;
};

class Screen : public ui::ViewController {
  public:
    void loadView() override { setView(std::make_shared<RecordingView>()); }
    // The cast relies on loadView having installed a RecordingView.
    RecordingView& recorded() { return static_cast<RecordingView&>(view()); }
};

class SlideTransitionTest : public UiTest {
  protected:
    void SetUp() override {
        home = std::make_shared<Screen>();
        nav = std::make_shared<MyNavigationController>(home, [] { return ui::MaskPortrait; });
        nav->setDelegate(&slides);
        window->setRootViewController(nav);
        driver->settle();
    }

    // Declared before the controller that is handed its address, so it is destroyed after it.
    MyNavigationTransitioningDelegate slides;
    std::shared_ptr<Screen> home;
    std::shared_ptr<MyNavigationController> nav;
};

TEST_F(SlideTransitionTest, PushComesFromTheRightAndPopGoesBackToIt) {
    const double w = nav->view().frame().width;
    auto detail = std::make_shared<Screen>();
    nav->pushViewController(detail, true);
    driver->settle();
    auto& arriving = detail->recorded();
    ASSERT_GE(arriving.xs.size(), 2u);
    // The list ends with the slide's start and then its end: for a width of 320 that is 320, 0.
    EXPECT_EQ(arriving.xs[arriving.xs.size() - 2], w);  // started off the right edge
    EXPECT_EQ(arriving.xs.back(), 0);
    EXPECT_EQ(home->recorded().xs.back(), -w);  // the covered screen left to the left

    // Drops the frames of the push, so the last entry checked below can only come from the pop.
    home->recorded().xs.clear();
    nav->popViewController(true);
    driver->settle();
    EXPECT_EQ(home->recorded().xs.back(), 0);
    EXPECT_EQ(arriving.xs.back(), w);  // the popped screen left to the right
    EXPECT_EQ(arriving.superview(), nullptr);
}

TEST_F(SlideTransitionTest, UnderAHiddenBarTheScreenSlidesTwentyPointsHigher) {
    nav->setNavigationBarHidden(true);
    auto detail = std::make_shared<Screen>();
    nav->pushViewController(detail, true);
    // The whole slide runs 20 points above the full-window frame the bar leaves.
    const auto& ys = detail->recorded().ys;
    ASSERT_GE(ys.size(), 3u);
    // Read before settling, since the frames are already handed out when the push returns: full
    // frame, start, end.
    EXPECT_EQ(ys[ys.size() - 3], 0);
    EXPECT_EQ(ys[ys.size() - 2], -20);
    EXPECT_EQ(ys.back(), -20);
    driver->settle();
}

TEST_F(SlideTransitionTest, ControllerGoneBeforeTheSlideEndsIsNoHarm) {
    // Not settled here, so the controller is released while the slide is still pending.
    nav->pushViewController(std::make_shared<Screen>(), true);
    window->setRootViewController(nullptr);
    nav.reset();
    driver->settle();  // the slide's completion finds its transition gone
}

TEST_F(SlideTransitionTest, OrientationsComeFromTheTopScreenOrTheApplication) {
    EXPECT_EQ(nav->supportedInterfaceOrientations(), home->supportedInterfaceOrientations());
    // With no root there is no top screen to ask, so the mask comes from the callback.
    MyNavigationController empty(nullptr, [] { return ui::MaskPortrait; });
    EXPECT_EQ(empty.supportedInterfaceOrientations(), ui::MaskPortrait);
    EXPECT_TRUE(empty.shouldAutorotate());

    EmptyController waiting;
    EXPECT_EQ(waiting.supportedInterfaceOrientations(), 6u);
    EXPECT_TRUE(waiting.shouldAutorotate());
    EXPECT_FALSE(waiting.view().isOpaque());
}

}  // namespace
