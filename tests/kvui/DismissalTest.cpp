/*
 * Checks how KVDismissal takes a screen down, whether the screen itself or its presenter is named.
 * The tests share a fixture with a hand-turned run loop, a visible window with a root controller,
 * five timers and a counter of popover closes. Where a screen is really presented, the loop is run
 * until idle after presenting and again after dismissing, before results are read; the popover
 * path is read without turning it.
 */
#include <gtest/gtest.h>

#include <array>

#include "Classes/entities/WsTimerInfo.h"
#include "Classes/entities/WsTimerResponderProtocol.h"
#include "Classes/ui/KVDismissal.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace {

class TimerScreen : public ui::ViewController, public WsTimerResponderProtocol {
  public:
    void wstimerDidSnap(const WsTimerInfo&) override {}
    void wstimerDidStop(const WsTimerInfo&) override {}
};

// Puts its own loop in place as the main loop and resets the shared application before and after,
// so that state in these process-wide objects is not carried into the next test.
class DismissalTest : public ::testing::Test {
  protected:
    DismissalTest() : loop(clock) {
        fnd::setMainLoop(&loop);
        ui::Application::shared().reset();
        for (auto& t : timers) t = std::make_shared<WsTimerInfo>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    ~DismissalTest() override {
        // The root is let go and the loop drained while it is still the main loop; clearing the
        // main loop has to come last.
        window->setRootViewController(nullptr);
        loop.runUntilIdle();
        ui::Application::shared().reset();
        fnd::setMainLoop(nullptr);
    }
    // The closure only counts, and it captures this, so a context must not outlive the fixture.
    KVDismissal::Context context() {
        return {timers, [this](bool) { ++popoverCloses; }};
    }

    // Must stay above the loop: members are initialised in declaration order, and the loop is
    // built from the clock.
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop;
    std::array<std::shared_ptr<WsTimerInfo>, 5> timers;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    int popoverCloses = 0;
};

}  // namespace

TEST_F(DismissalTest, PresentedScreenLeavesTheTimersAndItsPresenter) {
    auto screen = std::make_shared<TimerScreen>();
    root->presentViewController(screen, false);
    loop.runUntilIdle();
    for (auto& t : timers) t->addResponder(screen.get());
    bool done = false;
    KVDismissal::dismissPresentedViewController(
        *screen, false, [&done] { done = true; }, context());
    loop.runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    for (auto& t : timers) EXPECT_TRUE(t->responders().empty());
    EXPECT_EQ(popoverCloses, 0);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(),
              ui::Application::StatusBarStyle::BlackOpaque);
}

TEST_F(DismissalTest, ScreenWithoutPresenterClosesThePopoverAtOnce) {
    TimerScreen inPopover;
    bool done = false;
    KVDismissal::dismissPresentedViewController(
        inPopover, true, [&done] { done = true; }, context());
    EXPECT_TRUE(done);  // before the run loop turns
    EXPECT_EQ(popoverCloses, 1);

    done = false;
    // The root presents nothing and the context is empty, yet the completion still has to run,
    // again without a turn of the loop.
    KVDismissal::dismissViewControllerPresentedBy(*root, true, [&done] { done = true; }, {});
    EXPECT_TRUE(done);
}

TEST_F(DismissalTest, PresenterClosesWhatItPresents) {
    auto screen = std::make_shared<TimerScreen>();
    root->presentViewController(screen, false);
    loop.runUntilIdle();
    // Only one of the five timers knows the screen, and no completion is given.
    timers[2]->addResponder(screen.get());
    KVDismissal::dismissViewControllerPresentedBy(*root, false, nullptr, context());
    loop.runUntilIdle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(timers[2]->responders().empty());
}
