/*
 * Drives a navigation stack in a test window and checks what push, pop, presentation and rotation
 * do to its screens, its bar and the view tree. Screens write their callbacks into one shared
 * list, so a single comparison covers the order across several of them. A change has two halves:
 * the stack and the "will" calls move inside the call itself, while the "did" calls and
 * completions need the run loop, which the tests turn with loop.runUntilIdle() or
 * driver->settle(). The checks of the bar read its title rectangle and count dark pixels in a
 * snapshot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/graphics/Image.h"
#include "Platform/ui/AnimatedTransitioning.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TransitionContext.h"
#include "Platform/ui/View.h"
#include "UiTest.h"

using namespace ui;

namespace {

std::vector<std::string> events;

class Screen : public ViewController {
  public:
    explicit Screen(std::string name) : name_(std::move(name)) { setTitle(name_); }
    void viewDidLoad() override { events.push_back(name_ + " load"); }
    void viewWillAppear(bool) override { events.push_back(name_ + " will appear"); }
    void viewDidAppear(bool) override { events.push_back(name_ + " did appear"); }
    void viewWillDisappear(bool) override { events.push_back(name_ + " will disappear"); }
    void viewDidDisappear(bool) override { events.push_back(name_ + " did disappear"); }
    void viewWillTransitionToSize(gfx::Size size) override {
        // The casts drop the decimals that std::to_string would write for a floating-point number,
        // so a width of 480 gives "480" and not "480.000000".
        events.push_back(name_ + " to " + std::to_string(static_cast<int>(size.width)) + "x" +
                         std::to_string(static_cast<int>(size.height)));
    }

  private:
    std::string name_;
};

// Slides like the system's transition; records that it ran.
class Slide : public AnimatedTransitioning, public NavigationControllerDelegate {
  public:
    int runs = 0;
    double transitionDuration(TransitionContext&) override { return 0.33; }
    void animateTransition(TransitionContext& ctx) override {
        ++runs;
        View& to = ctx.toViewController()->view();
        // The view gets its off-screen start, 320 points right of its final place, before it joins
        // the container; the animation then only has to bring it to the final frame.
        to.setFrame(ctx.finalFrame(ctx.toViewController()).offsetBy(320, 0));
        ctx.containerView().addSubview(ctx.toViewController()->viewPtr());
        // Both blocks use ctx by reference, so the context has to live until the completion has
        // run. completeTransition(true) is what reports the end of the animation to the context.
        View::animate(
            0.33, [&] { to.setFrame(ctx.finalFrame(ctx.toViewController())); },
            [&ctx](bool) { ctx.completeTransition(true); });
    }
    AnimatedTransitioning* animationControllerForOperation(NavigationController&,
                                                           NavigationOperation, ViewController&,
                                                           ViewController&) override {
        // Given for a pop as well as a push, so runs shows whether the stack used the animator at
        // all, not which operation it was for.
        return this;
    }
    void didShowViewController(NavigationController&, ViewController& c, bool) override {
        events.push_back("shown " + c.title());
    }
};

}  // namespace

class NavigationTest : public UiTest {
  protected:
    void SetUp() override {
        events.clear();
        home = std::make_shared<Screen>("home");
        nav = std::make_shared<NavigationController>(home);
        window->setRootViewController(nav);
        driver->settle();
        // The first clear drops what an earlier test left; this one drops home's own load and
        // appearance calls, which are complete only after settling.
        events.clear();
    }

    std::shared_ptr<Screen> home;
    std::shared_ptr<NavigationController> nav;
};

TEST_F(NavigationTest, PushChangesTheStackAtOnceAndFinishesOnTheNextTurn) {
    auto detail = std::make_shared<Screen>("detail");
    nav->pushViewController(detail, true);
    // No turn of the run loop has passed yet: the new top, its link to the stack and the first
    // three calls must already be there.
    EXPECT_EQ(nav->topViewController(), detail.get());
    EXPECT_EQ(detail->navigationController(), nav.get());
    EXPECT_EQ(events, (std::vector<std::string>{"detail load", "home will disappear",
                                                "detail will appear"}));
    loop.runUntilIdle();
    EXPECT_EQ(events,
              (std::vector<std::string>{"detail load", "home will disappear", "detail will appear",
                                        "home did disappear", "detail did appear"}));
    EXPECT_EQ(home->view().superview(), nullptr);
    EXPECT_EQ(nav->navigationBar().backButton() != nullptr, true);
}

TEST_F(NavigationTest, PopAndPopToReturnTheScreensTheyRemoved) {
    auto a = std::make_shared<Screen>("a"), b = std::make_shared<Screen>("b");
    nav->pushViewController(a, false);
    nav->pushViewController(b, false);
    driver->settle();
    events.clear();

    EXPECT_EQ(nav->popViewController(false), b);
    driver->settle();
    EXPECT_EQ(events, (std::vector<std::string>{"b will disappear", "a will appear",
                                                "b did disappear", "a did appear"}));
    EXPECT_EQ(b->navigationController(), nullptr);

    nav->pushViewController(b, false);
    auto popped = nav->popToRootViewController(false);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{a, b}));
    // With home already on top nothing is removed: the list is empty, a plain pop gives null, and
    // the root stays as the one screen left.
    EXPECT_TRUE(nav->popToViewController(home.get(), false).empty());
    EXPECT_EQ(nav->popViewController(false), nullptr);
    driver->settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(home->view().superview(), &nav->view());
}

TEST_F(NavigationTest, DelegateSuppliesTheAnimationOfAnimatedPushesOnly) {
    Slide slide;
    nav->setDelegate(&slide);
    auto a = std::make_shared<Screen>("a");
    nav->pushViewController(a, true);
    EXPECT_EQ(a->view().frame().x, 0);  // the animation ended at once
    loop.runUntilIdle();
    EXPECT_EQ(slide.runs, 1);
    EXPECT_EQ(events.back(), "shown a");
    EXPECT_EQ(home->view().superview(), nullptr);

    // Without animation the delegate's animator is left alone, so runs stays at 1, yet the
    // delegate still hears which screen is shown.
    nav->popViewController(false);
    driver->settle();
    EXPECT_EQ(slide.runs, 1);
    EXPECT_EQ(events.back(), "shown home");
}

TEST_F(NavigationTest, PresentAndDismissRunCompletionsAfterTheAppearanceCalls) {
    auto modal = std::make_shared<Screen>("modal");
    bool presented = false, dismissed = false;
    home->presentViewController(modal, true, [&] {
        presented = true;
        events.push_back("presented");
    });
    // Home asks, but the stack that contains it becomes the presenter, so both links name nav
    // rather than home.
    EXPECT_EQ(nav->presentedViewController(), modal.get());
    EXPECT_EQ(modal->presentingViewController(), nav.get());
    EXPECT_FALSE(presented);
    driver->settle();
    // Here the arriving screen's did appear comes before the covered one's did disappear, the
    // opposite of a push. The completion comes after both.
    EXPECT_EQ(events,
              (std::vector<std::string>{"modal load", "home will disappear", "modal will appear",
                                        "modal did appear", "home did disappear", "presented"}));

    // A second presentation from the same tree is refused.
    home->presentViewController(std::make_shared<Screen>("other"), false);
    EXPECT_EQ(nav->presentedViewController(), modal.get());

    events.clear();
    modal->dismissViewController(true, [&] { dismissed = true; });
    // Even an animated dismissal drops the link and the view at once; the did calls and the
    // completion are checked after settling.
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(modal->view().superview(), nullptr);
    driver->settle();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(events, (std::vector<std::string>{"modal will disappear", "home will appear",
                                                "modal did disappear", "home did appear"}));
}

TEST_F(NavigationTest, RotationFollowsTheRootScreensOrientations) {
    Application::shared().rotate(InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(window->frame().size(), (gfx::Size{480, 320}));
    EXPECT_EQ(home->view().frame().width, 480);
    Application::shared().rotate(InterfaceOrientation::PortraitUpsideDown);  // not on phones
    EXPECT_EQ(Application::shared().interfaceOrientation(), InterfaceOrientation::LandscapeLeft);
    // The orientation is set through a static call and not held by the fixture, so it goes back to
    // portrait here for the tests that follow.
    Device::setOrientation(InterfaceOrientation::Portrait);
}

TEST_F(NavigationTest, RotationReachesTheStackAndThePresentedScreen) {
    nav->pushViewController(std::make_shared<Screen>("pushed"), false);
    auto dialog = std::make_shared<Screen>("dialog");
    nav->topViewController()->presentViewController(dialog, false);
    driver->settle();
    events.clear();

    ASSERT_TRUE(driver->rotate(InterfaceOrientation::LandscapeLeft)) << driver->lastError();
    // The order runs from the root up: home is told although pushed covers it, then pushed, then
    // the presented dialog.
    EXPECT_EQ(events, (std::vector<std::string>{"home to 480x320", "pushed to 480x320",
                                                "dialog to 480x320"}));
    EXPECT_EQ(dialog->view().frame().size(), (gfx::Size{480, 320}));

    events.clear();
    EXPECT_FALSE(driver->rotate(InterfaceOrientation::PortraitUpsideDown));  // not on phones
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(driver->rotate(InterfaceOrientation::Portrait)) << driver->lastError();
    EXPECT_EQ(events, (std::vector<std::string>{"home to 320x480", "pushed to 320x480",
                                                "dialog to 320x480"}));
}

namespace {

// How many pixels of the bar's middle are darker than its grey background.
int inkedInTheMiddle(NavigationBar& bar) {
    auto picture = snapshot(bar);
    int inked = 0;
    // Columns 120 to 199 lie around x = 160, the middle of a bar 320 wide, where a centred title
    // falls; 24 rows of 80 make 1920 pixels looked at.
    for (int y = 10; y < 34; ++y) {
        for (int x = 120; x < 200; ++x) {
            const gfx::Color p = picture->pixel(x, y);
            // A clear pixel may hold zeros in its colours and would pass as black, hence the alpha
            // test. An opaque pixel of 0.2, 0.3 and 0.4 has a mean of 0.3 and counts.
            if (p.alpha > 0.5 && (p.red + p.green + p.blue) / 3 < 0.5) ++inked;
        }
    }
    return inked;
}

}  // namespace

// A screen may name itself (for the next screen's back button) and still fill its bar with
// views of its own: the bar paints the title only where they leave room, and never behind a
// title view.
TEST_F(NavigationTest, TheBarPaintsOneTitleWhereTheScreensViewsLeaveRoom) {
    NavigationBar& bar = nav->navigationBar();
    // A plain title: centred and painted.
    ASSERT_GT(bar.titleRect().width, 0);
    EXPECT_NEAR(bar.titleRect().midX(), bar.frame().width / 2, 1);
    EXPECT_GT(inkedInTheMiddle(bar), 0);

    auto covered = std::make_shared<Screen>("Exercises");
    auto item = std::make_shared<BarButtonItem>();
    // This view takes 310 of the 320 points; too little is left for a title, so its rectangle must
    // shrink to width 0.
    item->customView = std::make_shared<View>(gfx::Rect{0, 0, 310, 30});
    covered->navigationItem().leftBarButtonItem = item;
    const int requests = bar.displayRequests();
    nav->pushViewController(covered, false);
    driver->settle();
    EXPECT_GT(bar.displayRequests(), requests);
    EXPECT_EQ(bar.titleRect().width, 0);
    EXPECT_EQ(inkedInTheMiddle(bar), 0);

    auto titled = std::make_shared<Screen>("Body map");
    // At 100 points wide this leaves free space on both sides, but a title view takes the title's
    // place altogether. A plain View paints nothing dark, so the count must still be 0.
    titled->navigationItem().titleView = std::make_shared<View>(gfx::Rect{0, 0, 100, 30});
    nav->pushViewController(titled, false);
    driver->settle();
    EXPECT_EQ(bar.titleRect().width, 0);
    EXPECT_EQ(inkedInTheMiddle(bar), 0);
}

namespace {

// A stack whose screens have steps to run before they are left.
class GuardedStack : public NavigationController {
  public:
    using NavigationController::NavigationController;
    int backs = 0;
    void backAction() override { ++backs; }
};

}  // namespace

TEST_F(UiTest, TheBarsBackButtonGoesTheStacksOwnWayBack) {
    auto stack = std::make_shared<GuardedStack>(std::make_shared<Screen>("home"));
    window->setRootViewController(stack);
    stack->pushViewController(std::make_shared<Screen>("editor"), false);
    driver->settle();
    Button* back = stack->navigationBar().backButton();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(driver->tap(*back)) << driver->lastError();
    // The tap reached the override through the bar, and both screens are still there because the
    // override only counts and pops nothing.
    EXPECT_EQ(stack->backs, 1);
    EXPECT_EQ(stack->viewControllers().size(), 2u);
}
