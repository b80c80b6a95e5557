/*
 * Checks what a relaunch puts back on screen and what a running program saves for it. The
 * table-driven test runs the app once, rewrites the saved page, text and exit time in prefs.plist,
 * launches again and compares the navigation stack with the expected screens. The other tests look
 * at the saved slot directly, or stop or drop the app and launch it again. Each relaunch relies on
 * the same documents folder and the same hand-moved clock, so the order of quitting, editing
 * preferences, moving the clock and launching matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/shell/ToolsController.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/View.h"
#include "tests/myapp/MyAppTest.h"

namespace {

// One saved state and what the next launch must make of it. The name becomes the test's suffix, so
// it has to be unique and made of letters, digits or underscores.
struct RestoreCase {
    const char* name;
    int lastPage;
    const char* info;
    // Used twice, to move the clock on and to date the exit, so the relaunch sees exactly this
    // gap.
    double secondsAway;
    bool tmpExists;
    std::vector<const char*> screens;  // above the home screen
    // Expected in the library's state after the relaunch; cases that leave it out expect 0.
    std::int64_t exerciseWkDayInd = 0;
};

class RestoreTest : public MyAppTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, ReopensLastScreenByItsRules) {
    const auto& c = GetParam();
    ASSERT_TRUE(launch());
    // The copy has to be begun while the first run still has its database open; the relaunch then
    // finds it there.
    if (c.tmpExists) {
        auto wk = app->kv()->routines().wkByIdn(2);
        ASSERT_TRUE(wk && app->kv()->routines().wkTmpBegin(*wk));
    }
    quit();
    clock.advance(c.secondsAway);
    // The saved state as the previous run left it.
    {
        // Edited only after quit(), so that nothing the first run saves on its way out can replace
        // these values.
        KVPrefs prefs;
        prefs.read(docs / "prefs.plist", {}, secrets);
        prefs.userInfos[0]->lastPage = c.lastPage;
        prefs.userInfos[0]->lastPageInfo = c.info;
        // The clock has already moved on, so subtracting gives the moment of quitting: with 7200
        // the program seems to have stopped two hours ago.
        prefs.userInfos[0]->exitTime = clock.now() - c.secondsAway;
        ASSERT_TRUE(prefs.save(secrets));
    }
    ASSERT_TRUE(launch());

    const auto& stack = app->navController()->viewControllers();
    // The extra one is the home screen at the bottom, which the case lists leave out; hence also
    // the i + 1 below.
    ASSERT_EQ(stack.size(), c.screens.size() + 1);
    EXPECT_EQ(stack[0].get(), app->homeController());
    for (size_t i = 0; i < c.screens.size(); ++i) {
        std::string name;
        if (auto* log = dynamic_cast<ExLogMoveController*>(stack[i + 1].get())) {
            // The same number as the first field of the saved log texts, which shows that the
            // session came from the text and not from today.
            EXPECT_EQ(log->session().dtPerformed(), 799999000);
            name = "ExLogMoveController";
        } else if (auto* details = dynamic_cast<WkDetailsController*>(stack[i + 1].get())) {
            // Adding navData() checks the state along with the type: page 64 saved with "2" must
            // come back as "2;1".
            name = "WkDetailsController " + details->navData();
        } else if (auto* screen = dynamic_cast<KVPlaceholderController*>(stack[i + 1].get())) {
            name = screen->name();
        }
        // A controller of another type leaves the name empty and fails here.
        EXPECT_EQ(name, c.screens[i]);
    }
    // Tells a restored routine day from a dropped one: the log text with routine 2 gives 1 after
    // 600 seconds, but 0 after 7200, when the log stays closed.
    EXPECT_EQ(app->exlibOpeners().state().exerciseWkDayInd, c.exerciseWkDayInd);
}

// The cases come in pairs that differ in one condition. A log returns after 600 seconds but not
// after 7200, and not with only three fields. An edited routine returns even after 99999 seconds,
// but only with its copy present and "2;1" saved; "2;0", "2" or a missing copy leaves home alone.
INSTANTIATE_TEST_SUITE_P(
    Pages, RestoreTest,
    ::testing::Values(
        RestoreCase{"LogOfRoutineDayTenMinutesLater",
                    80,
                    "799999000;2;7;1;3;12^0^0^a_b",
                    600,
                    false,
                    {"ExLogMoveController"},
                    1},
        RestoreCase{
            "LogWithoutRoutine", 80, "799999000;1;0;0;0;", 600, false, {"ExLogMoveController"}},
        RestoreCase{"LogTwoHoursLater", 80, "799999000;2;7;1;3;", 7200, false, {}},
        RestoreCase{"LogWithShortText", 80, "799999000;2;7", 60, false, {}},
        RestoreCase{"RoutineBeingEdited", 63, "2;1", 99999, true, {"WkDetailsController 2;1"}},
        RestoreCase{"RoutineNotEditing", 63, "2;0", 60, true, {}},
        RestoreCase{"RoutineCopyGone", 63, "2;1", 60, false, {}},
        RestoreCase{"RoutineShortText", 63, "2", 60, true, {}},
        RestoreCase{"RoutineUpdatePage", 64, "2", 60, true, {"WkDetailsController 2;1"}},
        RestoreCase{"OtherPage", 0, "x;y", 60, true, {}},
        // Home keeps the routine current there, hours later too.
        RestoreCase{"HomeWithItsRoutine", 1, "2;1;-1", 99999, false, {}, 1},
        RestoreCase{"EmptyText", 80, "", 60, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MyAppTest, SavedNavStateFollowsTopScreen) {
    ASSERT_TRUE(launch());
    app->addViewController(std::make_shared<KVPlaceholderController>("Calc", 0, ""));
    app->addViewController(std::make_shared<KVPlaceholderController>("Log", 80, "1;2;3;4;5;6"));
    loop.runUntilIdle();
    EXPECT_EQ(app->navPathCount(), 3);
    clock.advance(0.6);
    app->saveNavState();
    // A reference into the live preferences, so the checks after the second save read the new
    // values through it.
    const auto& slot = app->prefs().userInfos[0];
    EXPECT_EQ(slot->lastPage, 80);
    EXPECT_EQ(slot->lastPageInfo, "1;2;3;4;5;6");
    EXPECT_EQ(slot->exitTime, std::round(clock.now()));

    // Switching replaces the top screen instead of adding one, so the path stays at 3 and two
    // steps back reach home.
    app->switchToViewController(std::make_shared<KVPlaceholderController>("Calc2", 0, ""));
    loop.runUntilIdle();
    EXPECT_EQ(app->navPathCount(), 3);
    app->viewBackAction();
    app->viewBackAction();
    loop.runUntilIdle();
    app->saveNavState();
    // Home saves itself as page 1, with an empty text when no routine is current.
    EXPECT_EQ(slot->lastPage, 1);
    EXPECT_EQ(slot->lastPageInfo, "");
}

// A screen that vetoes going back: navBeforeBack() returns false, so the back action must leave it
// on the stack.
class Refusing : public KVPlaceholderController {
  public:
    Refusing() : KVPlaceholderController("Editor", 0, "") {}
    bool navBeforeBack() override { return false; }
};

TEST_F(MyAppTest, BackRefusedAndWrittenSessionsMarkTheSchedule) {
    ASSERT_TRUE(launch());
    auto editor = std::make_shared<Refusing>();
    app->addViewController(editor);
    loop.runUntilIdle();
    app->viewBackAction();
    loop.runUntilIdle();
    EXPECT_EQ(app->navPathCount(), 2);
    // A session written through the data layer marks the schedule without a call of its own.
    ASSERT_TRUE(app->kv()->sqlExecStatement("INSERT INTO wklog (dt) VALUES (1000)"));
    EXPECT_TRUE(app->routinesOpeners().schDatesStale());
}

TEST_F(MyAppTest, HomeButtonsOpenTheirScreens) {
    ASSERT_TRUE(launch());
    auto* button = dynamic_cast<ui::Control*>(
        app->homeController()->view().viewWithTag(RootMenuLogic::TagXHelp));
    ASSERT_NE(button, nullptr);
    // Fires the button's handlers directly, without a simulated touch.
    button->sendActions(ui::TouchUpInside);
    loop.runUntilIdle();
    auto* top = dynamic_cast<ToolsController*>(app->navController()->topViewController());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->viewId(), 200);
}

// A program killed without a chance to save (kill -9) comes back on the screen it showed last:
// the place is written when a screen has appeared, not only when the program stops.
TEST_F(MyAppTest, AKilledProgramComesBackOnTheLogItShowed) {
    ASSERT_TRUE(launch());
    // A logged day without routine, its first move shown in the log.
    ELDay logged;
    logged.setDateTimeForDate(fnd::Calendar::current().startOfDay(app->kv()->tdDate()), 1);
    logged.moves.emplace();
    logged.moves->push_back(
        std::make_shared<WMove>(logged.date, 1, app->kv()->exercises().exByIdn(1, true)));
    logged.setDate(logged.date);
    // The day must be stored first, because the opener below is given only its date and number.
    ASSERT_TRUE(app->kv()->log().exlogELDayReplace(logged));
    app->screenContext().open.exlog.editExLog(logged.date, 1, false, "", false);
    // Gives the screen time to appear, since that is when its place is written.
    loop.advance(0.5);
    ASSERT_NE(dynamic_cast<ExLogMoveController*>(app->navController()->topViewController()),
              nullptr);
    // Killed: no termination, no deactivation.
    ui::Application::shared().setDelegate(nullptr);
    // The delegate is cleared first so that the application object no longer points to the program
    // destroyed here.
    app.reset();
    // Well inside the ten minutes after which a log is still reopened in the table above.
    clock.advance(60);
    ASSERT_TRUE(launch());
    const auto& stack = app->navController()->viewControllers();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_NE(dynamic_cast<ExLogMoveController*>(stack[1].get()), nullptr);
}

// A phone ends every program when its language changes: the log left running comes back in the
// new language, whether the program was killed or stopped, and the editor of a day under way too.
TEST_F(MyAppTest, ALogLeftRunningComesBackInAnotherLanguage) {
    // Restores English in its destructor, so a failed ASSERT, which returns early, cannot leave
    // another language to the tests that follow.
    struct BackToEnglish {
        ~BackToEnglish() { speak("en"); }
    } backToEnglish;
    ASSERT_TRUE(launch());
    ELDay logged;
    logged.setDateTimeForDate(fnd::Calendar::current().startOfDay(app->kv()->tdDate()), 1);
    logged.moves.emplace();
    logged.moves->push_back(
        std::make_shared<WMove>(logged.date, 1, app->kv()->exercises().exByIdn(1, true)));
    logged.setDate(logged.date);
    ASSERT_TRUE(app->kv()->log().exlogELDayReplace(logged));
    // Each pass starts in the language the one before left: English to German, then German to
    // Russian.
    for (const char* language : {"de", "ru"}) {
        SCOPED_TRACE(language);
        app->screenContext().open.exlog.editExLog(logged.date, 1, false, "", false);
        loop.advance(0.5);
        // Killed: no termination, no deactivation.
        ui::Application::shared().setDelegate(nullptr);
        app.reset();
        clock.advance(20);
        ASSERT_TRUE(speak(language));
        ASSERT_TRUE(launch());
        // The database must have followed the new language, not just the texts on screen.
        EXPECT_EQ(app->kv()->dbPropRead("lang"), language);
        const auto& stack = app->navController()->viewControllers();
        ASSERT_EQ(stack.size(), 2u);
        EXPECT_NE(dynamic_cast<ExLogMoveController*>(stack[1].get()), nullptr);
    }
    // Stopped in the day's editor, as a day added in the history is timed.
    quit();
    {
        KVPrefs prefs;
        prefs.read(docs / "prefs.plist", {}, secrets);
        prefs.userInfos[0]->lastPage = 84;
        char key[32];
        // Writes the date as a whole number without decimals or exponent, the form the saved text
        // takes, such as 799999000.
        std::snprintf(key, sizeof key, "%.0f", logged.date);
        prefs.userInfos[0]->lastPageInfo = key;
        // Here the exit is dated before the clock moves, so the 20 seconds added below are the
        // time away.
        prefs.userInfos[0]->exitTime = clock.now();
        ASSERT_TRUE(prefs.save(secrets));
    }
    clock.advance(20);
    ASSERT_TRUE(speak("en"));
    ASSERT_TRUE(launch());
    ASSERT_EQ(app->navController()->viewControllers().size(), 2u);
    // Cast to the interface, as the page number is all that is checked, not the controller's
    // class.
    auto* top = dynamic_cast<KVViewControllerProtocol*>(app->navController()->topViewController());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->viewId(), 84);
}

// A workout's timers left running at home (its clock and the stopwatch of a move) run on through
// a kill from where they were, as without it; a timer of the timers' own screens is tied to no
// log and comes back stopped.
TEST_F(MyAppTest, AWorkoutsTimersLeftRunningAtHomeRunOnThroughAKill) {
    ASSERT_TRUE(launch());
    constexpr std::int32_t kKey = 231000;
    const double start = clock.now();
    auto& timers = app->timers();
    timers.setUpClock(3, 172800);
    timers.setTimerVar(3, 0, kKey);
    // Start times lie in the past, each at a different distance, so a timer restarted at launch or
    // mixed up with another would show.
    timers.startTimer(3, start - 100);
    // Sets variables 0, 1 and 2 to the key, 0 and -1; the key is the one timer 3 carries too.
    for (const int v : {0, 1, 2}) timers.setTimerVar(0, v, std::array{kKey, 0, -1}[v]);
    timers.startTimer(0, start - 50);
    timers.unbindTimer(1);
    timers.startTimer(1, start - 20);
    app->prefsSave();
    quitAsKilled();
    clock.advance(30);
    ASSERT_TRUE(launch());
    const auto& slots = app->prefsRef().timerInfo;
    EXPECT_EQ(slots[3]->tmStart, start - 100);
    EXPECT_EQ(slots[3]->getVarAtInd(0), kKey);
    // The start is kept rather than the elapsed time: begun 50 seconds before the kill and
    // reopened 30 later, the stopwatch stands at 80.
    EXPECT_EQ(slots[0]->tmStart, start - 50);
    EXPECT_EQ(slots[0]->getVarAtInd(0), kKey);
    EXPECT_EQ(slots[0]->getVarAtInd(2), -1);
    // A start of 0 means stopped: timer 1 was running too, but had been unbound.
    EXPECT_EQ(slots[1]->tmStart, 0);
}

}  // namespace
