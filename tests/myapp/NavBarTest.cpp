/*
 * Launches the application on the fixture's manual clock and run loop, then checks what its
 * navigation bar, top menu, theme, alerts, picking stack and timer notifications do. Screens are
 * pushed through the application object, which chooses between the main stack and the exercise
 * picker's, and the tests read the result from those stacks and from what is presented. Pushes and
 * dismissals finish only as the loop runs, so the loop is drained before stacks are compared, and
 * moved on by hand where an animation has to end.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Classes/context/KVTopMenu.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/sensors/HrSelectController.h"
#include "Classes/shell/HelpController.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "tests/support/screens/StandInDialog.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/TimersAllController.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/SystemSounds.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppTest.h"

namespace {

// A screen that can refuse to leave and records what the application tells it.
class Screen : public KVPlaceholderController {
  public:
    // The log is borrowed and may be null, which records nothing. It has to be alive whenever the
    // theme changes while this screen is on a stack.
    explicit Screen(std::vector<std::string>* log = nullptr, std::string name = "Screen")
        : KVPlaceholderController(std::move(name), 0, ""), log_(log) {}
    // Asked when the top menu closes with the result for home: false keeps the stack as it is.
    bool navBeforeHome() override { return allowHome; }
    // Writes the name at each call, so a log shared by several screens shows the order in which
    // they were told.
    void schemeDidChange() override {
        if (log_) log_->push_back(name());
    }
    // Counts every appearance, the one after the push included, so a test interested in later ones
    // sets the count back to 0 first.
    void viewDidAppear(bool animated) override { ++appeared; }

    bool allowHome = true;
    int appeared = 0;

  private:
    std::vector<std::string>* log_;
};

// One kind of back button with what it should look like. A null backTitle means that no button is
// made, and backWidth is then 0, as the name button's place is worked out from it in either case.
struct BackCase {
    const char* name;
    int depth;  // screens above home before the new one
    int backType;
    const char* backTitle;
    double backWidth;
};

class NavItemTest : public MyAppTest, public ::testing::WithParamInterface<BackCase> {};

// On a window 375 wide the title view is 365. A back button of 60 puts the name button at 67 with
// a width of 365 - 67 - 7 = 291; without a back button it starts at 7 and is 351 wide.
TEST_P(NavItemTest, BackButtonAndNameButtonByBackType) {
    const auto& c = GetParam();
    ASSERT_TRUE(launch());
    for (int i = 0; i < c.depth; ++i) app->addViewController(std::make_shared<Screen>());
    loop.runUntilIdle();
    // This screen is never pushed: the back title follows from the stack as it stands when the
    // item is made, so depth 0 stands for a second screen about to open.
    Screen screen;
    auto titleView =
        app->navigationItem(screen.navigationItem(), "Bench press", 17, c.backType, nullptr);
    ASSERT_NE(titleView, nullptr);
    // Back button and name button sit in one view, which takes the place of the bar's left item.
    EXPECT_EQ(screen.navigationItem().leftBarButtonItem->customView, titleView);
    const double w = app->window()->frame().width - 10;
    EXPECT_EQ(titleView->frame().width, w);
    auto* back = titleView->backButton();
    if (c.backTitle == nullptr) {
        EXPECT_EQ(back, nullptr);
    } else {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->title(ui::StateNormal), c.backTitle);
        EXPECT_EQ(back->frame().width, c.backWidth);
    }
    auto* name = titleView->nameButton();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->frame().x, c.backWidth + 7);
    EXPECT_EQ(name->frame().width, w - (c.backWidth + 7) - 7);
    EXPECT_EQ(name->tag(), 17);
    EXPECT_EQ(titleView->helpTopic(), 17);
}

// Only type 2 looks at the depth: "Home" straight above the home screen, "Back" further up. Type 1
// says "Home" even at depth 1, where type 2 would say "Back".
INSTANTIATE_TEST_SUITE_P(BackTypes, NavItemTest,
                         ::testing::Values(BackCase{"SecondScreenGoesHome", 0, 2, "Home", 60},
                                           BackCase{"DeeperScreenGoesBack", 1, 2, "Back", 60},
                                           BackCase{"Home", 1, 1, "Home", 60},
                                           BackCase{"Cancel", 0, 3, "Cancel", 60},
                                           BackCase{"Done", 0, 4, "Done", 45},
                                           BackCase{"None", 0, 0, nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// With an empty title there is no name button, and the right view starts after the back button and
// its gap, 60 + 7 = 67. Its own width of 80 is replaced by all that is left, without a margin at
// the end.
TEST_F(MyAppTest, RightViewTakesTheRestWithoutTitle) {
    ASSERT_TRUE(launch());
    Screen screen;
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, 80, 30});
    auto titleView = app->navigationItem(screen.navigationItem(), "", 0, 3, right);
    const double w = app->window()->frame().width - 10;
    EXPECT_EQ(titleView->nameButton(), nullptr);
    EXPECT_EQ(right->frame().x, 67);
    EXPECT_EQ(right->frame().width, w - 67);
    // Fixing the size leaves the view one point narrower than it was made: 364 instead of 365 on a
    // window 375 wide.
    app->fixSizeNavItem(screen.navigationItem());
    EXPECT_EQ(titleView->frame().width, app->window()->frame().width - 11);
}

TEST_F(MyAppTest, TitleComesBackWhenTimerStops) {
    ASSERT_TRUE(launch());
    auto screen = std::make_shared<Screen>();
    auto titleView = app->navigationItem(screen->navigationItem(), "Squat", 3, 2, nullptr);
    app->addViewController(screen);
    loop.runUntilIdle();
    // The title is restored on the top screen's title view, so the one changed below has to be
    // that one.
    ASSERT_EQ(app->topNavBarTitleView(), titleView.get());
    titleView->setShowingTimer(2);
    titleView->nameButton()->setTitle("0:45", ui::StateNormal);
    app->restorePageTitle();
    EXPECT_EQ(titleView->showingTimer(), 0);
    EXPECT_EQ(titleView->nameButton()->title(ui::StateNormal), "Squat");
}

// How the menu is closed and what should follow. The stack size counts the home screen, and
// appearedAgain counts the appearances of the pushed screen from the moment the menu opens.
struct MenuCase {
    const char* name;
    int result;
    bool allowHome;
    bool presenting;
    size_t stackAfter;
    const char* presented;  // nullptr: nothing new presented
    int appearedAgain;
};

class TopMenuTest : public MyAppTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(TopMenuTest, ClosingActsOnTheResult) {
    const auto& c = GetParam();
    ASSERT_TRUE(launch());
    auto screen = std::make_shared<Screen>();
    screen->allowHome = c.allowHome;
    app->navigationItem(screen->navigationItem(), "Log", 42, 2, nullptr);
    app->addViewController(screen);
    loop.runUntilIdle();
    // The dialog is up before the menu opens, so a result that wants to present a screen finds the
    // place taken.
    if (c.presenting)
        app->navController()->presentViewController(
            std::make_shared<KVPlaceholderController>("Dialog", 0, ""), false);
    loop.runUntilIdle();
    screen->appeared = 0;

    app->navBarTitleButtonAction();
    ASSERT_TRUE(app->topMenuShown());
    auto* menu = app->topMenuCtrl();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->view().frame(), app->topMenuFrame());
    menu->closeWithResult(c.result);
    loop.runUntilIdle();
    EXPECT_TRUE(app->topMenuShown());  // the menu leaves after its animation
    // Just past the end of the closing animation; draining the loop alone does not move the clock,
    // so the menu was still there above.
    loop.advance(0.31);
    EXPECT_FALSE(app->topMenuShown());
    EXPECT_EQ(menu->view().superview(), nullptr);

    EXPECT_EQ(app->navController()->viewControllers().size(), c.stackAfter);
    // Screens and dialogs of later subsystems stand in under their names.
    auto* presented = app->navController()->presentedViewController();
    std::optional<std::string> shown;
    // This name hides the test's own screen inside the condition only; the count checked at the
    // end is the pushed screen's.
    if (auto* screen = dynamic_cast<KVPlaceholderController*>(presented)) shown = screen->name();
    if (auto* dialog = dynamic_cast<StandInDialog*>(presented)) shown = dialog->name();
    if (dynamic_cast<HrSelectController*>(presented)) shown = "HrSelectController";
    if (dynamic_cast<TimersAllController*>(presented)) shown = "TimersAllController";
    if (auto* help = dynamic_cast<HelpController*>(presented)) {
        shown = "HelpController";
        // The topic is the tag given to the navigation item above, carried through the menu to the
        // help screen.
        EXPECT_EQ(help->helpTopic(), 42);
    }
    // The dialog shown beforehand must still be the one presented, which the case's null cannot
    // say, as it means nothing new.
    if (c.presenting) {
        EXPECT_EQ(shown, "Dialog");
    } else if (c.presented == nullptr) {
        EXPECT_EQ(shown, std::nullopt);
    } else {
        EXPECT_EQ(shown, c.presented);
    }
    EXPECT_EQ(screen->appeared, c.appearedAgain);
}

// A screen popped by going home does not appear again, while one that stays beneath a closed menu
// does. Help and timers cover it without that call, but the monitor picker both presents and lets
// it appear once.
INSTANTIATE_TEST_SUITE_P(
    Results, TopMenuTest,
    ::testing::Values(MenuCase{"HomePopsToRoot", 0, true, false, 1, nullptr, 0},
                      MenuCase{"HomeRefusedByScreen", 0, false, false, 2, nullptr, 1},
                      MenuCase{"FileMenu", 1, true, false, 2, nullptr, 1},
                      MenuCase{"Help", 2, true, false, 2, "HelpController", 0},
                      MenuCase{"HelpWhileDialogShown", 2, true, true, 2, nullptr, 1},
                      MenuCase{"Timers", 4, true, false, 2, "TimersAllController", 0},
                      MenuCase{"MonitorPicker", 5, true, false, 2, "HrSelectController", 1},
                      MenuCase{"Nothing", 3, true, false, 2, nullptr, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// On the tablet the content is 544 wide and centred, (768 - 544) / 2 = 112 from the left; the
// phones use their full width.
TEST_F(MyAppTest, TopMenuContentWidthByScreen) {
    const struct {
        ui::DeviceProfile profile;
        double x, width;
    } cases[] = {{ui::DeviceProfile::tablet768x1024(), 112, 544},
                 {ui::DeviceProfile::phone414x736(), 0, 414},
                 {ui::DeviceProfile::phone320x480(), 0, 320}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile.name);
        // The profile has to be set before the launch, which ends the previous case's run and
        // builds a new window.
        ui::Device::setProfile(c.profile);
        ASSERT_TRUE(launch());
        app->doShowTopMenu();
        const auto frame = app->topMenuCtrl()->scrl().frame();
        EXPECT_EQ(frame.x, c.x);
        EXPECT_EQ(frame.width, c.width);
        EXPECT_EQ(app->topMenuFrame().height, app->topMenuCtrl()->view().frame().height);
    }
}

TEST_F(MyAppTest, ReloadThemeRecoloursStackFromTheTop) {
    ASSERT_TRUE(launch());
    std::vector<std::string> order;
    app->addViewController(std::make_shared<Screen>(&order, "A"));
    app->addViewController(std::make_shared<Screen>(&order, "B"));
    loop.runUntilIdle();
    // Reloading reads the scheme from the user's entry, so it is changed there first.
    app->prefs().userInfos[0]->scheme = 3;
    app->reloadTheme();
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(app->theme().scheme(), 3);
    EXPECT_EQ(app->themedImName("BtnMain.png"), "g4_BtnMain.png");
}

TEST_F(MyAppTest, OpenAlertIsAnsweredWithCancel) {
    ASSERT_TRUE(launch());
    std::string answered;
    auto alert =
        std::make_shared<ui::AlertController>("Delete?", "", ui::AlertController::Style::Alert);
    alert->addAction({"Delete", ui::AlertAction::Style::Destructive,
                      [&](ui::AlertAction&) { answered = "delete"; }});
    // Cancel is added second, so the answer shows that it is picked by its style and not by its
    // position.
    alert->addAction(
        {"Cancel", ui::AlertAction::Style::Cancel, [&](ui::AlertAction&) { answered = "cancel"; }});
    app->navController()->presentViewController(alert, false);
    loop.runUntilIdle();
    app->closeAlertsAndActionSheets();
    loop.runUntilIdle();
    EXPECT_EQ(answered, "cancel");
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
}

TEST_F(MyAppTest, PickingExercisesUsesThePresentedStack) {
    ASSERT_TRUE(launch());
    auto routine = std::make_shared<Screen>();
    app->addViewController(routine);
    loop.runUntilIdle();
    auto picker = std::make_shared<ui::NavigationController>(std::make_shared<Screen>());
    routine->presentViewController(picker, false);
    loop.runUntilIdle();
    // From here until it is cleared, pushes, back steps and the path count go to the stack this
    // screen presents, not to the main one.
    app->exlibOpeners().setAddingExToController(routine.get());

    // The picker holds one screen while the main stack holds two, so the count tells which of them
    // is meant.
    EXPECT_EQ(app->navPathCount(), 1);
    Screen probe;
    // The second screen of the picking stack still says back: exercises are being picked.
    auto titleView = app->navigationItem(probe.navigationItem(), "Pick", 0, 2, nullptr);
    EXPECT_EQ(titleView->backButton()->title(ui::StateNormal), "Back");
    app->addViewController(std::make_shared<Screen>());
    loop.runUntilIdle();
    EXPECT_EQ(picker->viewControllers().size(), 2u);
    EXPECT_EQ(app->navController()->viewControllers().size(), 2u);
    app->viewBackAction();
    loop.runUntilIdle();
    EXPECT_EQ(picker->viewControllers().size(), 1u);

    // Ending the picking turns the count back to the main stack: home and the routine.
    app->exlibOpeners().setAddingExToController(nullptr);
    EXPECT_EQ(app->navPathCount(), 2);
}

TEST_F(MyAppTest, TimerNotificationPlaysItsSoundOnlyWhileActive) {
    ASSERT_TRUE(launch());
    auto& application = ui::Application::shared();
    auto& sounds = fnd::SystemSounds::shared();
    sounds.reset();
    const auto file = docs / "beep.caf";
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(file, "RIFF"));
    std::vector<std::string> made;
    KVTimerInfo::setSoundSystem(
        [&](const std::string& name, const std::string&) {
            made.push_back(name);
            return sounds.create(file);
        },
        nullptr);
    app->prefs().prefs.timerInfo[1]->disposeSounds();

    // A notification without soundInd makes no sound even if it has a beep, and beep changes the
    // name that is asked for. The last case repeats the first with the application inactive.
    const struct {
        std::map<std::string, std::string> userInfo;
        bool active;
        std::vector<std::string> made;
    } cases[] = {{{{"soundInd", "1"}}, true, {"tm1_2_2"}},
                 {{{"soundInd", "1"}, {"beep", "2"}}, true, {"tm0_2_2"}},
                 {{{"beep", "2"}}, true, {}},
                 {{{"soundInd", "1"}}, false, {}}};
    for (const auto& c : cases) {
        made.clear();
        // Lets go of the sounds an earlier case made, so that this case has to ask for its own.
        app->prefs().prefs.timerInfo[1]->disposeSounds();
        // The list of played sounds grows over the cases, so only the difference belongs to this
        // one.
        const size_t playedBefore = sounds.played().size();
        if (!c.active) application.resignActive();
        application.scheduleLocalNotification(
            {.fireDate = 0, .body = "", .userInfo = c.userInfo, .soundName = {}});
        application.deliverLocalNotification(0);
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(sounds.played().size() - playedBefore, c.made.empty() ? 0u : 1u);
        application.becomeActive();
    }
    KVTimerInfo::setSoundSystem(nullptr, nullptr);
}

TEST_F(MyAppTest, LaunchCancelsScheduledNotifications) {
    ui::Application::shared().scheduleLocalNotification(
        {.fireDate = 10, .body = "Rest over", .userInfo = {}, .soundName = {}});
    ASSERT_TRUE(launch());
    EXPECT_TRUE(ui::Application::shared().scheduledLocalNotifications().empty());
}

}  // namespace
