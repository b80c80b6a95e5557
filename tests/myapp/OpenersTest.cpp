/*
 * Drives the app's screen openers in a launched test app and checks which screen comes up, how it
 * is shown and what the app remembers about it. A typical test prepares profile, selection,
 * settings or measurement data, calls an opener through the app's screen context, runs the event
 * loop and then inspects the navigation stack or the presented controller. Screens appear through
 * the loop, so a check made too early sees the old stack. Settings, the network override, the
 * device profile and the bundle language live outside the app object, so tests that change them
 * before a launch or a check set the value they need.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Classes/calc/FatCalcController.h"
#include "Classes/calc/FatEntryController.h"
#include "Classes/calc/FatSFController.h"
#include "Classes/context/CalcOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/MovePauses.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/exlog/ExLogOptionsController.h"
#include "Classes/history/CardioStats.h"
#include "Classes/history/ExLogChartController.h"
#include "Classes/history/ExLogCompareModel.h"
#include "Classes/history/ExLogDatesController.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/history/HistorySelection.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/history/WkLogCardioController.h"
#include "Classes/history/WkLogProController.h"
#include "Classes/history/WkTimeChartController.h"
#include "Classes/history/WkTimeDatesController.h"
#include "Classes/measure/MeasureScreenOpeners.h"
#include "Classes/measure/MeasureSelection.h"
#include "Classes/measure/MsrLogChartController.h"
#include "Classes/measure/MsrLogDatesController.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/SchEditController.h"
#include "Classes/sensors/WkMapController.h"
#include "Classes/server/BackupController.h"
#include "Classes/server/LogSignInController.h"
#include "Classes/server/SrvAccountController.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/shell/ShellScreenOpeners.h"
#include "Classes/ui/MessageController.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/View.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppTest.h"

namespace {

// Fixture that launches the app before a test body runs, with helpers that read the navigation
// stack anew at every call.
class OpenersTest : public MyAppTest {
  protected:
    // The profile gate and the default units are about a file that has no profile yet.
    OpenersTest() { completeProfile = false; }
    // A fatal assertion in SetUp keeps the test body from running, so the tests may use app and
    // its navigation controller without checking them first.
    void SetUp() override { ASSERT_TRUE(launch()); }
    // The override is static and would outlive this fixture; nullopt withdraws it so that a forced
    // online or offline state does not reach the next test.
    void TearDown() override { net::NetworkStatus::setOverride(std::nullopt); }

    // Looks the controller up through app on each call, so it stays right after a test launches a
    // second time. It must not be called before a launch.
    MyNavigationController& nav() { return *app->navController(); }
    // Null when the top screen is not a placeholder; tests of other controllers cast the top
    // screen themselves.
    KVPlaceholderController* top() {
        return dynamic_cast<KVPlaceholderController*>(nav().topViewController());
    }
    // Null while another screen is on top, which the schedule test uses to show that the editor
    // has not opened yet.
    SchEditController* editor() {
        return dynamic_cast<SchEditController*>(nav().topViewController());
    }
    // The first session of every day of the edited schedule.
    std::string firstSlots() {
        // Joins the values with commas, for example "110,120,0" for three days. The schedule
        // editor has to be on top, because its pointer is used without a check.
        std::string out;
        for (const auto& day : editor()->logic().schedule().orderedDays)
            out += (out.empty() ? "" : ",") + std::to_string(day->wdUids()[0]);
        return out;
    }
    // Null both when nothing is presented and when the presented screen is no placeholder.
    KVPlaceholderController* presented() {
        return dynamic_cast<KVPlaceholderController*>(nav().presentedViewController());
    }
    // A screen over home, so that a swap has one to replace.
    void pushStart() {
        // The loop runs here so that the new screen is on the stack before a caller records its
        // depth.
        app->addViewController(std::make_shared<KVPlaceholderController>("Start", 0, ""));
        loop.runUntilIdle();
    }
    // Builds a move with its own exercise. Type 4 is named "Run", other types "Press", and the map
    // test tells the move's title from the day's by that name. Both units are stored whatever the
    // type, so a test can check which of them is read.
    std::shared_ptr<WMove> move(int exType, int dstunit, int wgtunit = 1) {
        auto ex = std::make_shared<Exercise>();
        ex->exType = exType;
        ex->setName(exType == 4 ? "Run" : "Press");
        auto m = std::make_shared<WMove>(0, 1, ex);
        m->dstunit = dstunit;
        m->wgtunit = wgtunit;
        return m;
    }
};

// How a screen arrives: Push makes the stack one deeper, Swap replaces the top screen at the same
// depth, and Modal presents over a stack that keeps its depth.
enum class Kind { Push, Swap, Modal };

// Runs a table of openers through the same checks: the screen's name and id, the change in stack
// depth, and the history view type remembered afterwards.
TEST_F(OpenersTest, EachOpenerShowsItsScreenTheWayItShould) {
    const struct Case {
        const char* what;
        std::function<void(MyApp&)> open;
        const char* screen;
        int viewId;
        Kind kind;
        int historyType;  // -1: not set
    } cases[] = {
        {"wktime compare", [](MyApp& a) { a.screenContext().open.history.switchToWkTimeCompare(); },
         "WkTimeCompareController", 0, Kind::Swap, 0},
    };
    // A complete profile lets the comparisons open.
    app->prefs().userInfos[0]->age = 30;
    // Gender 1 counts as filled in; the incomplete profile test below uses 2 beside a valid age to
    // stand for a missing answer.
    app->prefs().userInfos[0]->gender = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Returns to the bare home screen first, so that a screen left by one case cannot change
        // the depth seen by the next.
        nav().dismissViewController(false);
        nav().popToRootViewController(false);
        loop.runUntilIdle();
        pushStart();
        // 7 is a marker that no case expects to be written, so finding it afterwards means that
        // the opener left the remembered view type alone.
        historySelection(app->historyOpeners()).lastExHistoryViewType = 7;
        measureSelection(app->measureOpeners()).lastMsrHistoryViewType = 7;
        // Taken after the start screen is in place, so the depth is 2 here: home and the start
        // screen.
        const size_t before = nav().viewControllers().size();
        c.open(*app);
        loop.runUntilIdle();
        // A modal screen never joins the stack, so it has to be looked up as the presented
        // controller.
        KVPlaceholderController* shown = c.kind == Kind::Modal ? presented() : top();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->name(), c.screen);
        EXPECT_EQ(shown->viewId(), c.viewId);
        // With a depth of 2 before, a push gives 3, while a swap or a modal screen leaves 2.
        const size_t expected = c.kind == Kind::Push ? before + 1 : before;
        EXPECT_EQ(nav().viewControllers().size(), expected);
        if (c.kind == Kind::Swap) {
            // Home plus the replacement: the start screen must be gone and not merely covered.
            EXPECT_EQ(nav().viewControllers().size(), 2u);
        }
        if (c.historyType >= 0) {
            EXPECT_EQ(app->historyOpeners().state().lastExHistoryViewType, c.historyType);
        } else {
            EXPECT_EQ(app->historyOpeners().state().lastExHistoryViewType, 7);
        }
    }
}

// No login is prepared here, yet the account screen comes up directly. The sign-in test below
// covers showSrvAcc, which leads to the sign-in screen when automatic sign-in is off.
TEST_F(OpenersTest, TheAccountOpensPushedOverTheScreenBelow) {
    pushStart();
    const size_t before = nav().viewControllers().size();
    app->screenContext().open.server.showSrvAccNow();
    loop.runUntilIdle();
    auto* account = dynamic_cast<SrvAccountController*>(nav().topViewController());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->viewId(), 0);
    EXPECT_EQ(nav().viewControllers().size(), before + 1);
}

// Tries the index from both ends, 6 above and -1 below the accepted ones; neither may change the
// depth of the stack.
TEST_F(OpenersTest, ACalculatorIndexThatNamesNoneOpensNothing) {
    const size_t screens = nav().viewControllers().size();
    app->screenContext().open.calc.showCalculator(6, 1);
    app->screenContext().open.calc.showCalculator(-1, 1);
    EXPECT_EQ(nav().viewControllers().size(), screens);
}

// Checks that units and side reach the screen's logic and that the view type is remembered, 0 for
// a chart and 1 for a table.
TEST_F(OpenersTest, MeasurementOpenersKeepTheirViewType) {
    // The field type is the view type expected afterwards, chart selects the controller class to
    // look for, and units and side are what the logic must report.
    const struct {
        std::function<void(MyApp&)> open;
        int type;
        bool chart;
        int units, side;
    } cases[] = {
        // Units 4 (the calculators') leave the chart imperial.
        {[](MyApp& a) { a.screenContext().open.measure.showLogChartForMsr(0, 4, 0); }, 0, true, 0,
         0},
        {[](MyApp& a) { a.screenContext().open.measure.switchToMsrLogTableWithUnits(0, 3, 1); }, 1,
         false, 0, 1},
        {[](MyApp& a) { a.screenContext().open.measure.switchToMsrLogChartWithUnits(1, 3, 2); }, 0,
         true, 1, 2},
    };
    for (const auto& c : cases) {
        // Neither expected type is 7, so a match proves that the opener wrote the value in this
        // pass.
        measureSelection(app->measureOpeners()).lastMsrHistoryViewType = 7;
        c.open(*app);
        loop.runUntilIdle();
        EXPECT_EQ(app->measureOpeners().state().lastMsrHistoryViewType, c.type);
        MsrHistoryLogic* logic = nullptr;
        // The logic is taken only when the class on top agrees with the case. A table where a
        // chart is due, or the reverse, leaves it null and stops the test at the assertion below.
        if (auto* chart = dynamic_cast<MsrLogChartController*>(nav().topViewController()))
            logic = c.chart ? &chart->logic() : nullptr;
        if (auto* table = dynamic_cast<MsrLogDatesController*>(nav().topViewController()))
            logic = c.chart ? nullptr : &table->logic();
        ASSERT_NE(logic, nullptr) << c.type;
        EXPECT_EQ(logic->selectedUnits(), c.units);
        EXPECT_EQ(logic->selectedSide(), c.side);
    }
}

// Follows the timing of the two reports: the indicator is up at once, the report joins the stack
// only after a delay, and the indicator goes away later still.
TEST_F(OpenersTest, DelayedReportsAppearAfterTheIndicator) {
    const struct {
        std::function<void(MyApp&)> open;
        std::function<bool(ui::ViewController*)> isReport;
        const char* screen;
    } cases[] = {
        {[](MyApp& a) { a.screenContext().open.history.showWkLogCardioForDate(100); },
         [](ui::ViewController* v) { return dynamic_cast<WkLogCardioController*>(v) != nullptr; },
         "WkLogCardioController"},
        {[](MyApp& a) { a.screenContext().open.history.showWkLogProForDate(100); },
         [](ui::ViewController* v) { return dynamic_cast<WkLogProController*>(v) != nullptr; },
         "WkLogProController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Read again for each case because the reports are not popped: the second case starts with
        // the first report still on the stack.
        const size_t before = nav().viewControllers().size();
        c.open(*app);
        loop.runUntilIdle();
        // Running until idle does not bring the report, since that waits on the loop's clock; only
        // the indicator may have changed by now.
        EXPECT_TRUE(app->actIndShown());
        EXPECT_EQ(nav().viewControllers().size(), before);
        // At 0.05 the delay is not over yet, so the stack must still have its old depth.
        loop.advance(0.05);
        EXPECT_EQ(nav().viewControllers().size(), before);
        // Brings the total to 0.15, by which time the report has to be on top.
        loop.advance(0.1);
        EXPECT_TRUE(c.isReport(nav().topViewController()));
        // The report hides the indicator once its page is drawn.
        loop.advance(0.1);
        EXPECT_FALSE(app->actIndShown());
    }
}

// The stored id combines day and session: for sessions 1 to 4 it is the day's uid plus the session
// less one, and a session outside that range falls back to the day's own uid.
TEST_F(OpenersTest, LogOptionsStoreTheScheduleDayAndSession) {
    auto schDay = std::make_shared<SchDay>();
    schDay->uid = 1230;
    // With uid 1230, session 3 gives 1230 + 3 - 1 = 1232 and session 4 gives 1233. Session 1 gives
    // 1230 by the same sum, while 0 and 5 give 1230 because they are out of range.
    const struct {
        int session;
        std::uint32_t sdUid;
    } cases[] = {{3, 1232}, {0, 1230}, {5, 1230}, {1, 1230}, {4, 1233}};
    for (const auto& c : cases) {
        app->screenContext().open.exlog.showExLogOptionsForSchDay(schDay, 0, c.session);
        loop.runUntilIdle();
        auto* dialog = dynamic_cast<ExLogOptionsController*>(nav().presentedViewController());
        ASSERT_NE(dialog, nullptr);
        // Compares the pointers, so the dialog must refer to the very day object that was passed
        // in.
        EXPECT_EQ(dialog->schDay(), schDay);
        EXPECT_EQ(dialog->sdUid(), c.sdUid) << c.session;
        // Clears the dialog so that the next case cannot find the old one, and so that the
        // restoring check at the end starts with nothing presented.
        nav().dismissViewController(false);
        loop.runUntilIdle();
    }
    // While the last screen is restored no dialog shows.
    app->setRestoringGUI(true);
    app->screenContext().open.exlog.showExLogOptionsForSchDay(schDay, 0, 2);
    loop.runUntilIdle();
    EXPECT_EQ(nav().presentedViewController(), nullptr);
}

// The chart's units come from the last history entry, read from the weight unit for a strength
// exercise and from the distance unit for cardio. Without a usable entry the app's default
// applies.
TEST_F(OpenersTest, ChartUnitsComeFromTheLastEntryOrTheDefault) {
    // A reference to the selection that the history openers read, so the edits below take effect
    // at the next call without opening a screen.
    auto& st = exlibSelection(app->exlibOpeners());
    auto exercise = [](int type) {
        auto ex = std::make_shared<Exercise>();
        ex->exType = type;
        return ex;
    };
    // History in pounds, then kilograms, then a cardio distance in km.
    st.exercise = exercise(2);
    st.exHistory = std::make_shared<std::vector<std::shared_ptr<WMove>>>();
    // The older entry is in kilograms and the newer one in pounds; the result 0 shows that the
    // last one decides, and its distance unit of 1 shows that distance is ignored for this
    // exercise type.
    st.exHistory->push_back(move(2, 1, 1));
    st.exHistory->push_back(move(2, 1, 0));
    EXPECT_EQ(app->historyOpeners().exLogChartUnits(), 0);
    st.exHistory->back()->wgtunit = 1;
    EXPECT_EQ(app->historyOpeners().exLogChartUnits(), 1);
    // Type 4 switches to the distance unit. The two units are set to opposite values, so an answer
    // of 1 can only come from the distance.
    st.exercise = exercise(4);
    st.exHistory->back()->dstunit = 1;
    st.exHistory->back()->wgtunit = 0;
    EXPECT_EQ(app->historyOpeners().exLogChartUnits(), 1);

    // No history: the data layer's default unit for the type; a stored 2 is "not known".
    st.exHistory->clear();
    st.exercise = exercise(2);
    const int fallback = app->defMetricOrImperial();
    EXPECT_EQ(fallback, app->lang() == 0 ? 0 : 1);
    EXPECT_EQ(app->historyOpeners().exLogChartUnits(), fallback);  // nothing logged of the type
    // The entry's distance unit is 1, but for type 2 only the weight unit counts, and as that is
    // unknown the fallback still applies.
    st.exHistory->push_back(move(2, 1, 2));
    EXPECT_EQ(app->historyOpeners().exLogChartUnits(), fallback);

    // The chart fills the body weights once.
    Msr weight;
    weight.idn = 0;
    weight.date = 700000000;
    weight.val = 80;
    weight.units = 1;
    // Saved before the chart opens, so that there is a weight for the list to hold.
    ASSERT_TRUE(app->kv()->measurements().msrSave(weight));
    app->screenContext().open.history.showExLogChart();
    // The loop is not run before this check, so the list has to be filled by the time the opener
    // returns.
    EXPECT_FALSE(app->kv()->measurements().bodyWeights().empty());
}

// The exercise history's table and chart replace each other in the units they are handed and
// are remembered as the last history view.
TEST_F(OpenersTest, TheExerciseHistoryScreensSwitchInTheGivenUnits) {
    // The opener is not handed an exercise; it takes the one selected here, so the selection has
    // to be made first.
    exlibSelection(app->exlibOpeners()).exercise = app->kv()->exercises().exByIdn(1, true);
    pushStart();
    app->screenContext().open.history.showExLogDates(0);
    loop.runUntilIdle();
    auto* table = dynamic_cast<ExLogDatesController*>(nav().topViewController());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->viewId(), 82);
    EXPECT_EQ(app->historyOpeners().state().lastExHistoryViewType, 1);
    // Recorded with the table already open; the switch to the chart must replace it and keep this
    // depth.
    const size_t depth = nav().viewControllers().size();

    app->screenContext().open.history.switchToExLogChartWithUnits(0);
    loop.runUntilIdle();
    auto* chart = dynamic_cast<ExLogChartController*>(nav().topViewController());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->logic().header().selectedUnits(), 0);
    EXPECT_EQ(app->historyOpeners().state().lastExHistoryViewType, 0);
    EXPECT_EQ(nav().viewControllers().size(), depth);

    // The chart was in units 0, so a table that reports 1 must have taken it from this argument.
    app->screenContext().open.history.switchToExLogTableWithUnits(1);
    loop.runUntilIdle();
    table = dynamic_cast<ExLogDatesController*>(nav().topViewController());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->logic().header().selectedUnits(), 1);
    EXPECT_EQ(app->historyOpeners().state().lastExHistoryViewType, 1);
}

// The workout totals' table and chart replace each other for the same data type and are
// remembered as the last history view.
TEST_F(OpenersTest, TheWorkoutTotalsScreensSwitchForTheSameDataType) {
    pushStart();
    // The second argument is the data type that the table's logic reports back.
    app->screenContext().open.history.showWkTimeDates(0, 1);
    loop.runUntilIdle();
    auto* table = dynamic_cast<WkTimeDatesController*>(nav().topViewController());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->logic().dataType(), 1);
    EXPECT_EQ(app->historyOpeners().state().lastExHistoryViewType, 1);
    const size_t depth = nav().viewControllers().size();

    // Type 2 differs from the table's 1, so the chart has to use the type it is handed and not the
    // one shown before.
    app->screenContext().open.history.switchToWkTimeChartForType(2);
    loop.runUntilIdle();
    auto* chart = dynamic_cast<WkTimeChartController*>(nav().topViewController());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->logic().dataType(), 2);
    EXPECT_EQ(app->historyOpeners().state().lastExHistoryViewType, 0);
    EXPECT_EQ(nav().viewControllers().size(), depth);

    app->screenContext().open.history.switchToWkTimeTableForType(0);
    loop.runUntilIdle();
    ASSERT_NE(dynamic_cast<WkTimeDatesController*>(nav().topViewController()), nullptr);
    // The remembered value goes 1, 0, 1 over this test, following table, chart and table.
    EXPECT_EQ(app->historyOpeners().state().lastExHistoryViewType, 1);
}

// With nothing saved, the default follows the language: 0 for language 0 and 1 for the others. A
// saved profile value then takes over.
TEST_F(OpenersTest, DefaultUnitsFollowTheFirstProfileValue) {
    EXPECT_EQ(app->defMetricOrImperial(), app->lang() == 0 ? 0 : 1);
    Msr height;
    height.idn = 15;
    height.date = 1.0;
    height.val = 180;
    // Deliberately the opposite of the language's default, so the last check can pass only if the
    // saved record is read.
    height.units = app->lang() == 0 ? 1 : 0;
    ASSERT_TRUE(app->kv()->measurements().msrSave(height));
    EXPECT_EQ(app->defMetricOrImperial(), height.units);
}

// Checks which part of a day's track the map shows for one move, which title goes with it, and
// that the units come from the cardio move although the first move has others.
TEST_F(OpenersTest, WorkoutMapTakesCardioUnitsAndTheMovesTrack) {
    ELDay day;
    day.title = "Morning";
    day.hrVals = {{150, 120}, {250, 130}};
    // The list of moves is optional and has to be created before anything can be added to it.
    day.moves.emplace();
    day.moves->push_back(move(2, 0));  // weights in pounds
    day.moves->push_back(move(4, 1));  // cardio in km
    day.gpsData = std::make_shared<GpsCombo>();
    // The first number of each point is its time: 100, 200, 300 and 400. The spans in the cases
    // below are compared with these.
    day.gpsData->addLocations(
        {{100, 50, 30, 0}, {200, 50.001, 30, 0}, {300, 50.002, 30, 0}, {400, 50.003, 30, 0}});
    // The day holds this same object, so changing its span in the loop changes what the opener
    // sees next.
    auto& cardio = *day.moves->back();
    // From 150 to 250 only the point at 200 fits, too few for a track, so all 4 are shown under
    // the day's title. From 150 to 300 the points at 200 and 300 fit. From 100 to 400 with a pause
    // from 150 to 350, those at 100 and 400 remain.
    const struct {
        double from, to;
        const char* title;
        size_t points;
        double pausedFrom = 0, pausedTo = 0;
    } cases[] = {
        {150, 250, "Morning", 4},        // one point in the move's span: the whole day
        {150, 300, "Run", 2},            // up to its end plus 1 s: two points of its own
        {100, 400, "Run", 2, 150, 350},  // resumed: what the pause recorded is left out
    };
    auto shownMap = [this] {
        return dynamic_cast<WkMapController*>(nav().presentedViewController());
    };
    for (const auto& c : cases) {
        cardio.tmStart = c.from;
        cardio.tmEnd = c.to;
        // The same move serves all cases, so earlier pauses are removed first. The rows without a
        // pause add one from 0 to 0, which covers no point of the track.
        MovePauses::clear(cardio);
        MovePauses::add(cardio, c.pausedFrom, c.pausedTo);
        app->screenContext().open.sensors.showWkMapForWk(day, 1);
        loop.runUntilIdle();
        auto* map = shownMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->title(), c.title);
        EXPECT_EQ(map->units(), 1);
        EXPECT_EQ(map->locations().size(), c.points);
        // Both heart rate samples stay in all three cases; cutting the track to the move or its
        // pause does not cut them.
        EXPECT_EQ(map->hrVals().size(), 2u);
        EXPECT_FALSE(map->active());
        // Nothing while a screen is presented.
        app->screenContext().open.sensors.showWkMapForWk(day, -1);
        EXPECT_EQ(shownMap(), map);
        nav().dismissViewController(false);
        loop.runUntilIdle();
    }
    // Without a title the subtitle names the day; a day without a track shows an empty map.
    day.title.clear();
    day.subtitle = "Tuesday";
    day.gpsData.reset();
    // The index -1 names no move, so the title comes from the day and not from an exercise.
    app->screenContext().open.sensors.showWkMapForWk(day, -1);
    loop.runUntilIdle();
    ASSERT_NE(shownMap(), nullptr);
    EXPECT_EQ(shownMap()->title(), "Tuesday");
    EXPECT_TRUE(shownMap()->locations().empty());
}

TEST_F(OpenersTest, LiveMapShowsTheApplicationsTrackMadeWhenMissing) {
    // Removes the track so that the opener has to make one; the check below would otherwise pass
    // with a track that was already there.
    app->sensors().setGpsComboToGraph(nullptr);
    app->screenContext().open.sensors.showActiveMapWithTitle("Run", 0, 5);
    loop.runUntilIdle();
    auto* map = dynamic_cast<WkMapController*>(nav().presentedViewController());
    ASSERT_NE(map, nullptr);
    // A live map is active, unlike the map of a saved workout above.
    EXPECT_TRUE(map->active());
    EXPECT_EQ(map->title(), "Run");
    EXPECT_EQ(map->units(), 0);
    // The recording fills the track the screen shows from now on.
    EXPECT_NE(app->sensors().gpsComboToGraph(), nullptr);
    nav().dismissViewController(false);
    loop.runUntilIdle();
}

// Opens the schedule editor twice, first with only a routine selected and then with an existing
// schedule that does not know the routine yet.
TEST_F(OpenersTest, NewScheduleHandsOutTheRoutinesDays) {
    auto wk = std::make_shared<Workout>();
    wk->idn = -5;
    for (int uid : {110, 120, 130}) {
        auto d = std::make_shared<CDay>();
        d->uid = uid;
        wk->days.push_back(d);
    }
    // The opener takes no arguments and works from this selection, so the routine must be set
    // before the call.
    routinesSelection(app->routinesOpeners()).workout = wk;
    // The editor comes after the indicator.
    app->screenContext().open.routines.showNewSchedule();
    loop.runUntilIdle();
    EXPECT_TRUE(app->actIndShown());
    EXPECT_EQ(editor(), nullptr);
    // The editor opens only once the loop's clock moves; running until idle brought nothing but
    // the indicator.
    loop.advance(0.02);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->showManyRoutinesTip());
    EXPECT_EQ(editor()->logic().schedule().wkIds, (std::vector<std::int32_t>{-5}));
    // The routine's three days fill the first three of seven days, and the other four stay 0.
    EXPECT_EQ(firstSlots(), "110,120,130,0,0,0,0");

    // A schedule without the routine gets its id and the tip.
    auto sch = std::make_shared<Schedule>();
    sch->idn = 1;
    sch->wkIds = {7};
    // Gives the schedule seven days, with a session only on the first, so a rewritten day would
    // show up in the comparison below.
    for (int i = 0; i < 7; ++i) {
        auto d = std::make_shared<SchDay>();
        d->wdUids()[0] = i == 0 ? 70 : 0;
        sch->orderedDays.push_back(d);
    }
    routinesSelection(app->routinesOpeners()).schedule = sch;
    app->screenContext().open.routines.showNewSchedule();
    loop.advance(0.02);
    // Two routines now: the hint about them was shown as the editor appeared.
    EXPECT_FALSE(editor()->showManyRoutinesTip());
    // The schedule's own routine 7 keeps its place and -5 is added after it.
    EXPECT_EQ(editor()->logic().schedule().wkIds, (std::vector<std::int32_t>{7, -5}));
    // The days are as they were: the routine's 110, 120 and 130 are handed out only in the first
    // pass, where the test has selected no schedule.
    EXPECT_EQ(firstSlots(), "70,0,0,0,0,0,0");
    EXPECT_EQ(sch->wkIds.size(), 1u);  // the editor works on a copy
}

// The same opener leads to three screens: the tape calculator, the skinfold calculator or plain
// entry. Which one comes up depends on the arguments and on what is saved for the date.
TEST_F(OpenersTest, BodyFatChoiceFollowsTheSavedMethodAndReplacesTheScreen) {
    const double date = 790000000;
    Msr skinfold;
    // This is the record that the second call below finds: it asks for 105 at the same date and
    // gets the skinfold screen for 103.
    skinfold.idn = 103;
    skinfold.date = date;
    skinfold.val = 15;
    skinfold.units = 1;
    ASSERT_TRUE(app->kv()->measurements().msrSave(skinfold));

    app->screenContext().open.measure.showCalculators();
    app->screenContext().open.calc.showFatCalc(18, 1, 2, 0, false,
                                               false);  // home, calculators, tape
    loop.runUntilIdle();
    ASSERT_EQ(nav().viewControllers().size(), 3u);
    EXPECT_TRUE(dynamic_cast<FatCalcController*>(nav().topViewController()));
    // Kept only to compare identity later: replacing the top screen must leave this one untouched
    // beneath it.
    auto* calculators = nav().viewControllers()[1].get();

    app->screenContext().open.calc.showFatCalc(105, 1, 2, date, true, false);
    loop.runUntilIdle();
    // Still three screens, so the tape calculator was replaced and not covered.
    ASSERT_EQ(nav().viewControllers().size(), 3u);
    EXPECT_EQ(nav().viewControllers()[1].get(), calculators);
    auto* sf = dynamic_cast<FatSFController*>(nav().topViewController());
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(sf->kvMsr(), 103);

    // At 86400 past the saved date this test has stored nothing to point to a method, and the
    // entry screen comes up in place of a calculator.
    app->screenContext().open.calc.showFatCalc(105, 1, 2, date + 86400, false, true);
    loop.runUntilIdle();
    EXPECT_TRUE(dynamic_cast<FatEntryController*>(nav().topViewController()));
    EXPECT_EQ(nav().viewControllers().size(), 3u);

    // A body-fat screen replaced by the tape calculator of the list.
    app->screenContext().open.calc.showFatCalc(18, 1, 2, 0, false, false);
    loop.runUntilIdle();
    EXPECT_TRUE(dynamic_cast<FatCalcController*>(nav().topViewController()));
    EXPECT_EQ(nav().viewControllers().size(), 3u);
}

// Walks through the gate in order: missing settings, a stored login with automatic sign-in,
// sign-in required, and closing the sign-in screen.
TEST_F(OpenersTest, SignInGateAndItsAnswer) {
    // Without the server's settings nothing opens and the person learns which are missing.
    fnd::Settings::shared().replace({});
    app->screenContext().open.server.showBackupToServer();
    loop.runUntilIdle();
    auto* alert = dynamic_cast<ui::AlertController*>(nav().presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), fnd::Bundle::main().localizedString("Error"));
    // The message has to contain the name of the missing setting, not just a general error.
    EXPECT_NE(alert->message().find("vendorServerUrl"), std::string::npos);
    // Answering takes the alert off the screen, so that it is not in the way of the openers that
    // follow.
    EXPECT_TRUE(alert->answer(0));
    loop.runUntilIdle();
    EXPECT_EQ(nav().viewControllers().size(), 1u);

    fnd::Settings::shared().replace({{"vendorServerUrl", "https://server.example"},
                                     {"vendorWebUrl", "https://www.example"},
                                     {"vendorMailSender", "mail@example"},
                                     {"vendorScrambleWord", "abcdef"}});
    // Stored login and automatic sign-in: straight to the backup.
    ASSERT_TRUE(app->kv()->dbProp("srvlogin", "me@example.org"));
    app->prefs().prefs.srvAutoLogin = true;
    app->screenContext().open.server.showBackupToServer();
    loop.runUntilIdle();
    ASSERT_NE(dynamic_cast<BackupController*>(nav().topViewController()), nullptr);
    EXPECT_EQ(dynamic_cast<BackupController*>(nav().topViewController())->viewId(), 201);

    // The login stays stored; turning off this flag alone is enough to bring up the sign-in
    // screen.
    app->prefs().prefs.srvAutoLogin = false;
    // The intent records what to go on with after signing in: 0 for backup, 1 for restore and 2
    // for the account.
    const struct {
        std::function<void(MyApp&)> open;
        int intent;
    } cases[] = {{[](MyApp& a) { a.screenContext().open.server.showBackupToServer(); }, 0},
                 {[](MyApp& a) { a.screenContext().open.server.showRestoreFromServer(); }, 1},
                 {[](MyApp& a) { a.screenContext().open.server.showSrvAcc(); }, 2}};
    for (const auto& c : cases) {
        c.open(*app);
        loop.runUntilIdle();
        ASSERT_NE(dynamic_cast<LogSignInController*>(nav().topViewController()), nullptr);
        EXPECT_EQ(app->screenContext().open.server.state().loginIntent, c.intent);
    }
    // Closing it without signing in turns automatic sign-in off.
    app->prefs().prefs.srvAutoLogin = true;
    dynamic_cast<LogSignInController*>(nav().topViewController())->closeWithResult(1);
    loop.runUntilIdle();
    EXPECT_FALSE(app->prefsRef().srvAutoLogin);
    // Empties the shared settings again so that these values do not reach later tests.
    fnd::Settings::shared().replace({});
}

// A comparison needs a complete profile; without one the asking screen stays on top and a dialog
// is presented over it.
TEST_F(OpenersTest, IncompleteProfileAsksForItInsteadOfComparing) {
    auto asking = std::make_shared<KVPlaceholderController>("ExLogChartController", 0, "");
    app->addViewController(asking);
    loop.runUntilIdle();
    // One case lacks the age, with 0, and the other the gender, with 2, so either gap alone must
    // stop the comparison.
    const struct { int age, gender; } cases[] = {{0, 1}, {30, 2}};
    for (const auto& c : cases) {
        app->prefs().userInfos[0]->age = c.age;
        app->prefs().userInfos[0]->gender = c.gender;
        app->screenContext().open.history.switchToExLogCompareWithUnits(1, asking.get());
        loop.runUntilIdle();
        // The comparison would have replaced this screen, so finding the same object on top shows
        // that no swap took place.
        EXPECT_EQ(top(), asking.get());
        auto* dialog = dynamic_cast<UserBasicStatsController*>(nav().presentedViewController());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->messageDelegate(), nullptr);  // a placeholder is no dialog owner
        nav().dismissViewController(false);
        loop.runUntilIdle();
    }
}

TEST_F(OpenersTest, IncompleteProfileOnATabletAsksInThePopover) {
    // SetUp has already launched the app, so it is launched again to be built for the tablet
    // profile.
    ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
    ASSERT_TRUE(launch());
    app->screenContext().open.measure.switchToMsrLogCompareWithUnits(1, 0, 0,
                                                                     app->homeController());
    loop.runUntilIdle();
    ASSERT_NE(app->popover(), nullptr);
    EXPECT_TRUE(app->popover()->isPopoverVisible());
    auto* dialog = dynamic_cast<UserBasicStatsController*>(app->popover()->contentViewController());
    ASSERT_NE(dialog, nullptr);
    // Home hears of the close (it takes only its note editor's result).
    EXPECT_EQ(dialog->messageDelegate(), static_cast<KVMessageDelegate*>(app->homeController()));
    // The dialog keeps a width of 320 inside the popover although the tablet is 768 wide.
    EXPECT_EQ(dialog->view().frame().width, 320);
}

TEST_F(OpenersTest, ComparisonStatisticTypes) {
    // A type that fits the exercise type comes back unchanged; one that does not is replaced, by 0
    // for exercise type 2 and by 16 for types 3 and 4. So 16 stays 16 for type 4 but becomes 0 for
    // type 2.
    const struct {
        int type, exType, valid;
    } cases[] = {{0, 2, 0},   {4, 2, 4},   {6, 2, 6},   {12, 2, 12}, {14, 2, 14},
                 {16, 2, 0},  {5, 2, 0},   {16, 4, 16}, {20, 3, 20}, {24, 5, 24},
                 {25, 4, 25}, {26, 4, 26}, {0, 4, 16},  {14, 3, 16}, {-1, 2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ExLogCompareModel::validCmpStatsType(c.type, c.exType), c.valid)
            << c.type << " for " << c.exType;
}

// Covers how a page address is put together, whether the page opens outside or inside the app, and
// what happens offline or with an unusable base address.
TEST_F(OpenersTest, VendorPageAddressesAndTheirFailures) {
    fnd::Settings::shared().replace({{"vendorWebUrl", "https://www.example.com"}});
    // Forces the online state so that the result does not depend on the machine running the test.
    net::NetworkStatus::setOverride(true);
    EXPECT_EQ(app->shellOpeners().srvPageUrl("buycaliper", false),
              "https://www.example.com/iph/" + std::string(app->lang() == 1 ? "ru" : "en") +
                  "/buycaliper.html");
    // With false as the last argument the address goes to the system, so it appears in the
    // application's list of opened addresses.
    app->screenContext().open.shell.showSrvPage("buycaliper", "", false);
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    EXPECT_EQ(ui::Application::shared().openedURLs().back(),
              *app->shellOpeners().srvPageUrl("buycaliper", false));

    // With true the page opens in a screen of the app, and its file name gets the ending "_inapp".
    app->screenContext().open.shell.showSrvPage("faq", "FAQ", true);
    loop.runUntilIdle();
    app->window()->layoutIfNeeded();
    auto* page = dynamic_cast<MessageController*>(nav().topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "FAQ");
    EXPECT_EQ(page->webView()->url(), *app->shellOpeners().srvPageUrl("faq", true));
    EXPECT_NE(page->webView()->url().find("/faq_inapp.html"), std::string::npos);

    net::NetworkStatus::setOverride(false);
    // Both the offline request and the last one without settings have to leave this count as it
    // is.
    const size_t opened = ui::Application::shared().openedURLs().size();
    app->screenContext().open.shell.showSrvPage("buycaliper", "", false);
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened);
    auto* alert = dynamic_cast<ui::AlertController*>(nav().presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), fnd::Bundle::main().localizedString("srvErCon"));
    EXPECT_TRUE(alert->answer(0));
    loop.runUntilIdle();

    // Back online, so the remaining refusals can only come from the base address.
    net::NetworkStatus::setOverride(true);
    // One base has the wrong scheme and the other a trailing slash; both yield no address at all
    // rather than a corrected one.
    for (const char* invalid : {"http://www.example.com", "https://www.example.com/"}) {
        fnd::Settings::shared().replace({{"vendorWebUrl", invalid}});
        EXPECT_EQ(app->shellOpeners().srvPageUrl("faq", true), std::nullopt) << invalid;
    }
    fnd::Settings::shared().replace({});
    EXPECT_EQ(app->shellOpeners().srvPageUrl("faq", true), std::nullopt);
    app->screenContext().open.shell.showSrvPage("faq", "", false);
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened);
}

// Checks the device part of the address, "iph" or "ipd", and the language part by launching the
// app anew for each combination tried.
TEST_F(OpenersTest, VendorPageAddressInEachLanguageAndDevice) {
    fnd::Settings::shared().replace({{"vendorWebUrl", "https://v.example"}});
    // The position in this array has to equal the number the app gives the language, which is
    // asserted after each launch.
    const char* codes[] = {"en", "ru", "es", "ja", "fr", "de"};
    for (bool tablet : {false, true}) {
        ui::Device::setProfile(tablet ? ui::DeviceProfile::tablet768x1024()
                                      : ui::DeviceProfile::phone375x667());
        // The phone goes through all six languages; the tablet steps by 5 and so takes only 0 and
        // 5, "en" and "de", which saves launches.
        for (int lang = 0; lang < 6; lang += tablet ? 5 : 1) {
            // The language is set before the launch, as the app's language number is read from the
            // app started after it.
            ASSERT_TRUE(fnd::Bundle::main().setLanguage(codes[lang]));
            ASSERT_TRUE(launch());
            ASSERT_EQ(app->lang(), lang);
            EXPECT_EQ(app->shellOpeners().srvPageUrl("p", true),
                      std::string("https://v.example/") + (tablet ? "ipd" : "iph") + "/" +
                          codes[lang] + "/p_inapp.html");
        }
    }
    // The bundle is shared by the process, so English is put back for the tests that follow.
    fnd::Bundle::main().setLanguage("en");
    fnd::Settings::shared().replace({});
}

}  // namespace

// The same statistics are rendered twice, once as a file and once for the screen, to check what
// the application itself adds to the page.
TEST_F(OpenersTest, TheCardioPageTakesTheApplicationsFileNameAndWindow) {
    auto run = std::make_shared<Exercise>();
    run->idn = 9;
    run->exType = 4;
    run->name = "Run";
    CardioStats stats;
    // emplace_back returns the new entry, so the exercise can be set in the same statement.
    stats.exStats.emplace_back().exercise = run;
    stats.exStats.back().tag = 1;
    std::string file;
    app->screenContext().open.history.makeCardioLogHtml(file, false, 0, stats);
    // The expected name is built by the application from the current file's id, so the check holds
    // whatever that file is called.
    const std::string tab = app->fileTabName(app->prefsRef().fileId, false, false, true, -1);
    EXPECT_NE(file.find(">" + tab + "</p>"), std::string::npos) << file;
    std::string screen;
    app->screenContext().open.history.makeCardioLogHtml(screen, true, 0, stats);
    EXPECT_NE(screen.find("<meta name='viewport' content='width="), std::string::npos);
    // The link on the screen page carries the exercise's idn, 9, and shows its name as the text.
    EXPECT_NE(screen.find("<a href=end:ex:9>Run</a>"), std::string::npos);
}
