#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogMemoryWriter.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogTimeSheet.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

TEST(ExLogTimeSheet, OffersWhatTheMovesStartAndTotalAllow) {
    struct Case {
        double sinceStart, ttlTm;
        bool pad;
        size_t buttons;
        bool cancel;
    } cases[] = {
        {0, 0, false, 1, true},        // only the plain stopwatch
        {0, 1800, false, 2, true},     // and the count-down of the total
        {600, 1800, false, 4, true},   // both also from the move's start
        {2400, 1800, false, 3, true},  // the total has passed: no count-down from the start
        {600, 0, true, 1, false},      // a tablet closes the sheet by a tap outside
    };
    for (const auto& c : cases) {
        const auto b = ExLogTimeSheet::buttons({c.sinceStart, c.ttlTm, "10:05", c.pad});
        EXPECT_EQ(b.size(), c.buttons) << c.sinceStart << " " << c.ttlTm;
        EXPECT_EQ(ExLogTimeSheet::cancelButton(c.pad).has_value(), c.cancel);
        // The starts from now read the same whether or not the move holds a start.
        EXPECT_EQ(b[0], "▶︎ " + fnd::localized("StopwatchFromNow"));
        if (b.size() > 1) EXPECT_EQ(b[1], "▶︎ 30 min " + fnd::localized("TimerFromNow"));
        if (b.size() > 2) EXPECT_NE(b[2].find("10:05)"), std::string::npos);
    }
    struct Choice {
        int64_t b;
        double start, ttlTm;
        bool stopwatch;
    } choices[] = {
        {0, 5000, 0, true}, {1, 5000, 1800, false}, {2, 4000, 0, true}, {3, 4000, 1800, false}};
    for (const auto& c : choices) {
        const auto got = ExLogTimeSheet::choose(c.b, 5000, 4000, 1800);
        EXPECT_EQ(got.start, c.start) << c.b;
        EXPECT_EQ(got.ttlTm, c.ttlTm) << c.b;
        EXPECT_EQ(got.stopwatch, c.stopwatch) << c.b;
        EXPECT_EQ(got.fromNow, c.b <= 1) << c.b;
    }
}

// A move stopped after a timed leg: its third choice resumes it, the two from now drop the leg.
TEST(ExLogTimeSheet, AStoppedLegIsResumedOrDroppedAfterAQuestion) {
    EXPECT_EQ(ExLogTimeSheet::legOf(4000, 4105, 105, 5000, true), 105);
    EXPECT_EQ(ExLogTimeSheet::legOf(4000, 4105, 105, 5000, false), 0) << "typed, not timed";
    EXPECT_EQ(ExLogTimeSheet::legOf(4000, 4000 + 1800, 1800, 5000, true), 0)
        << "planned to end later";
    EXPECT_EQ(ExLogTimeSheet::legOf(0, 0, 1800, 5000, true), 0) << "never started";
    const auto b = ExLogTimeSheet::buttons({1000, 105, "4:03 AM", false, 105});
    ASSERT_EQ(b.size(), 3u);
    EXPECT_NE(b[2].find("1:45"), std::string::npos) << b[2];
    const struct {
        int64_t b;
        double start;
        bool resume, drops;
    } cases[] = {{0, 5000, false, true}, {1, 5000, false, true}, {2, 4895, true, false}};
    for (const auto& c : cases) {
        const auto got = ExLogTimeSheet::choose(c.b, 5000, 4000, 105, 105);
        EXPECT_EQ(got.start, c.start) << c.b;
        EXPECT_EQ(got.resume, c.resume) << c.b;
        EXPECT_EQ(got.dropsLeg, c.drops) << c.b;
    }
}

class ExLogCardioTimeTest : public ::testing::Test {
  protected:
    ExLogCardioTimeTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        // An exercise done outdoors, logged by its distance and time.
        for (int idn : {30, 31, 33, 35, 344, 384}) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (!ex || ex->getExType() != 4) continue;
            WMove m(0, 0, ex);
            m.collectActLogVals();
            if ((m.actLogVals & (16 | 32)) == (16 | 32)) {
                outdoor = ex;
                break;
            }
        }
        for (int idn = 1; idn < 400 && !weights; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (ex && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    ~ExLogCardioTimeTest() override {
        for (int slot : {0, 1, 3}) ctx.stopTimer(slot);
        screen.reset();
    }
    ui::testing::Driver& d() { return ctx.driver(); }
    template <class T>
    T& find(const std::string& name) {
        auto* v = d().find<T>(name);
        EXPECT_TRUE(v) << name;
        return *v;
    }
    KVTimerInfo& slot(int i) { return *ctx.prefs.timerInfo[static_cast<size_t>(i)]; }
    // Today's log of the outdoor exercise, shown.
    void openOutdoorLog() {
        ASSERT_TRUE(outdoor);
        ctx.exlibState.exercise = outdoor;
        screen = std::make_shared<ExLogMoveController>(
            ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
    }
    std::shared_ptr<WMove> storedMove() {
        auto day = ctx.model().log().exlogELDay(today, nullptr);
        return day && day->moves && !day->moves->empty() ? day->moves->front() : nullptr;
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> outdoor, weights;
    double today = 0;
    std::shared_ptr<ExLogMoveController> screen;
};

// STOP after 1:45, a pause of a minute, START: the move goes on from its leg (its start kept,
// the pause left out of its time); a start from now that would throw the leg away asks first.
TEST_F(ExLogCardioTimeTest, AStoppedMoveResumesAndADiscardIsAskedFirst) {
    ASSERT_NO_FATAL_FAILURE(openOutdoorLog());
    auto& start = find<ui::Button>("btnTimeTtl");
    const double started = std::round(ctx.loop().now());
    ASSERT_TRUE(d().tap(start)) << d().lastError();
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    ctx.loop().advance(105);
    screen->timerBar().timeStartStopAction();
    ASSERT_EQ(slot(0).tmStart, 0);
    auto& c = screen->session().cardio;
    EXPECT_NEAR(c.ttlTm, 105, 1);
    ctx.loop().advance(60);

    // From now: the question, and Cancel leaves the move as it was.
    screen->timerBar().timeStartStopAction();
    ASSERT_TRUE(d().alert());
    const auto buttons = d().alert()->actions();
    ASSERT_GE(buttons.size(), 3u);
    EXPECT_NE(buttons[2].title.find(fnd::localized("StopwatchResume")), std::string::npos);
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    ASSERT_TRUE(d().alert());
    EXPECT_EQ(d().alert()->alertTitle(), fnd::localized("exTimeDropTtl"));
    ASSERT_TRUE(d().answerAlert(fnd::localized("Cancel"))) << d().lastError();
    EXPECT_EQ(slot(0).tmStart, 0);
    EXPECT_NEAR(c.ttlTmStart, started, 1);
    EXPECT_NEAR(c.ttlTm, 105, 1);

    // Resumed: the clock goes on from 1:45; the move keeps its start and ends at STOP.
    screen->timerBar().timeStartStopAction();
    ASSERT_TRUE(d().answerAlert(2)) << d().lastError();
    EXPECT_NE(slot(0).tmStart, 0);
    ctx.loop().advance(30);
    screen->timerBar().timeStartStopAction();
    const double stopped = ctx.loop().now();
    EXPECT_NEAR(c.ttlTm, 135, 1);
    EXPECT_NEAR(c.ttlTmStart, started, 1);
    EXPECT_NEAR(c.ttlTmEnd, stopped, 1);
    auto m = storedMove();
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->ttltm, 135, 1);
    EXPECT_NEAR(m->tmStart, started, 1);
    EXPECT_NEAR(m->tmEnd, stopped, 1);

    // Replace: a new move from now.
    ctx.loop().advance(10);
    screen->timerBar().timeStartStopAction();
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    ASSERT_TRUE(d().answerAlert(fnd::localized("Replace"))) << d().lastError();
    EXPECT_NE(slot(0).tmStart, 0);
    EXPECT_NEAR(c.ttlTmStart, ctx.loop().now(), 1);
}

// A move whose length lies behind it without having been timed (its last log's length taken as
// its default, or a length typed): the sheet offers no resume and a start from now asks about no
// "recorded" time. A leg timed and stopped is one, also read back from the store.
TEST_F(ExLogCardioTimeTest, OnlyATimedLegIsCalledRecorded) {
    ASSERT_NO_FATAL_FAILURE(openOutdoorLog());
    const auto resumeOffered = [&] {
        screen->timerBar().timeStartStopAction();
        EXPECT_TRUE(d().alert());
        if (!d().alert()) return false;
        bool resume = false;
        for (const auto& action : d().alert()->actions())
            resume =
                resume || action.title.find(fnd::localized("StopwatchResume")) != std::string::npos;
        return resume;
    };
    auto& c = screen->session().cardio;
    const double now = std::round(ctx.loop().now());
    c.ttlTmStart = now - 4000;
    c.ttlTm = 1800;
    c.ttlTmEnd = c.ttlTmStart + c.ttlTm;
    EXPECT_FALSE(resumeOffered()) << "a default length";
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    if (d().alert()) EXPECT_NE(d().alert()->alertTitle(), fnd::localized("exTimeDropTtl"));
    ASSERT_NE(slot(0).tmStart, 0) << "started from now without a question";
    ctx.loop().advance(90);
    screen->timerBar().timeStartStopAction();
    ASSERT_EQ(slot(0).tmStart, 0);
    ctx.loop().advance(60);
    EXPECT_TRUE(resumeOffered()) << "a timed leg";
    ASSERT_TRUE(d().answerAlert(fnd::localized("Cancel"))) << d().lastError();
    // Read back: the log opened again at the move; the exercise logged once more from it takes
    // its length as a default, and with it no timed leg.
    screen.reset();
    ctx.exlibState.exercise = nullptr;
    screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ASSERT_EQ(screen->session().moveCount(), 1);
    EXPECT_TRUE(resumeOffered()) << "a timed leg read back";
    ASSERT_TRUE(d().answerAlert(fnd::localized("Cancel"))) << d().lastError();
    screen.reset();
    ASSERT_NO_FATAL_FAILURE(openOutdoorLog());
    ASSERT_EQ(screen->session().moveInd(), 1);
    ctx.loop().advance(200);
    EXPECT_FALSE(resumeOffered()) << "the length of the move before, as a default";
    ASSERT_TRUE(d().answerAlert(fnd::localized("Cancel"))) << d().lastError();
}

// The timer screen over a move measured in the other system than the person's default speaks
// the move's unit, as the log's banner and map do.
TEST_F(ExLogCardioTimeTest, TheTimerScreenTakesTheMovesDistanceUnit) {
    ASSERT_NO_FATAL_FAILURE(openOutdoorLog());
    const int moveUnit = screen->session().person().msrSysDef() == 0 ? 1 : 0;
    screen->session().cardio.ttlDstUnits = moveUnit;
    ASSERT_TRUE(d().tap(find<ui::Button>("btnTimeTtl"))) << d().lastError();
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    ctx.loop().advance(1);
    if (!ctx.called("presentTimer")) screen->timerBar().timerAction();
    ASSERT_TRUE(ctx.called("presentTimer"));
    EXPECT_EQ(ctx.callsNamed("presentTimer").back().args[3], std::to_string(moveUnit));
    screen->dismissViewController(false);
    ctx.loop().advance(1);
}

// Today's workout on an outdoor cardio move: the time row's START offers the stopwatch, the
// first start of the exercise asks to record it with GPS, the running time shows on the timer
// screen with its calories, and STOP writes the time into the log.
TEST_F(ExLogCardioTimeTest, TheCardioStartSheetRunsTheExerciseTimerAndOffersGps) {
    ctx.prefs.gpsOn = true;
    ctx.gps = true;
    ASSERT_NO_FATAL_FAILURE(openOutdoorLog());
    ASSERT_TRUE(screen->session().inWorkout());

    auto& start = find<ui::Button>("btnTimeTtl");
    ASSERT_FALSE(start.isHidden());
    EXPECT_EQ(start.currentTitle(), fnd::localized("kbdBtnSTART"));
    const double started = ctx.loop().now();
    ASSERT_TRUE(d().tap(start)) << d().lastError();
    ASSERT_TRUE(d().alert());
    // No total yet: the stopwatch alone, and Cancel.
    EXPECT_EQ(d().alert()->actions().size(), 2u);
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    EXPECT_NE(slot(0).tmStart, 0);
    EXPECT_EQ(slot(0).getVarAtInd(2), -1);

    // Never logged before: the question, and Yes records the track.
    ASSERT_TRUE(d().alert());
    EXPECT_EQ(d().alert()->alertTitle(), fnd::localized("gpsStartMsgTtl"));
    ASSERT_TRUE(d().answerAlert(fnd::localized("Yes"))) << d().lastError();
    EXPECT_TRUE(ctx.called("gpsConnect"));

    // While it counts, the time is a label under the red STOP; the timer screen shows calories.
    ctx.loop().advance(1);
    EXPECT_EQ(start.currentTitle(), fnd::localized("kbdBtnSTOP"));
    EXPECT_FALSE(find<ui::Label>("lblTimeTtl").isHidden());
    EXPECT_TRUE(find<ui::TextField>("edtTimeTtl").isHidden());
    if (!ctx.called("presentTimer")) screen->timerBar().timerAction();
    ASSERT_TRUE(ctx.called("presentTimer"));
    ctx.loop().advance(64);
    ASSERT_TRUE(ctx.called("timerShowCal"));
    EXPECT_GT(std::stoi(ctx.callsNamed("timerShowCal").back().args[0]), 0);
    screen->dismissViewController(false);
    ctx.loop().advance(1);

    screen->timerBar().timeStartStopAction();
    EXPECT_EQ(slot(0).tmStart, 0);
    auto m = storedMove();
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->ttltm, 66, 1);
    // The move ran from the stopwatch's start for its time.
    EXPECT_NEAR(m->tmStart, started, 1);
    EXPECT_NEAR(m->tmEnd, m->tmStart + m->ttltm, 1);
    EXPECT_GT(m->ttlcal, 0);
    EXPECT_EQ(start.currentTitle(), fnd::localized("kbdBtnSTART"));
}

// A cardio move timed while another page shows: its time and calories follow the timer and are
// written when it stops.
TEST_F(ExLogCardioTimeTest, ACardioMoveOffScreenTakesItsTimeAndCalories) {
    ASSERT_NO_FATAL_FAILURE(openOutdoorLog());
    ASSERT_TRUE(d().replaceText(find<ui::TextField>("edtDist"), "1")) << d().lastError();
    ASSERT_TRUE(d().endEditing()) << d().lastError();
    ASSERT_TRUE(screen->timerBar().startTimerInd(0, 0, true, nullptr));
    ASSERT_TRUE(d().tap(find<ui::Button>("btnPrevEx"))) << d().lastError();
    ASSERT_EQ(screen->session().moveInd(), -1);
    ctx.loop().advance(40);
    ctx.stopTimer(0);
    auto m = storedMove();
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->ttltm, 40, 1);
    EXPECT_GT(m->ttlcal, 0);
    // Written by the timer: the watch hears the change was not its user's.
    EXPECT_TRUE(ctx.called("awSendAppContextAuto"));
}

// A routine day being edited has no log date: its timers carry the key 123, which no logged
// session has. The header bar's timer button shows while the rest timer runs.
TEST_F(ExLogCardioTimeTest, ALogWithoutADateKeysItsTimers123) {
    ASSERT_TRUE(weights);
    auto day = std::make_shared<CDay>();
    day->moves.emplace();
    auto move = std::make_shared<WMove>(0, 1, weights);
    move->sets.emplace();
    for (int i = 0; i < 2; ++i) {
        auto set = std::make_shared<WSet>();
        set->weight = 20;
        set->reps = 10;
        set->rest = 90;
        move->sets->push_back(set);
    }
    day->moves->push_back(move);
    screen = std::make_shared<ExLogMoveController>(
        ctx.context(), day, 0, std::make_unique<ExLogMemoryWriter>(),
        ExlogScreenOpeners::followedRoutine(ctx.context()));
    ctx.show(screen);
    EXPECT_EQ(screen->session().logHourKey(), 123);
    auto* tbl = d().find<ui::TableView>("tbl");
    ASSERT_TRUE(tbl);
    auto* cell = dynamic_cast<ExLogWgtSetCell*>(d().cellAt(*tbl, {0, 1}));
    ASSERT_TRUE(cell);
    auto& barTimer = find<ui::Button>("btnTimer");
    EXPECT_TRUE(barTimer.isHidden());

    ASSERT_TRUE(screen->timerBar().startTimerInd(1, 0, false, cell));
    EXPECT_EQ(slot(1).getVarAtInd(0), 123);
    ctx.loop().advance(10.2);
    EXPECT_FALSE(barTimer.isHidden());
    EXPECT_EQ(barTimer.currentTitle(), "1:20");
    ASSERT_TRUE(d().tap(barTimer)) << d().lastError();
    ASSERT_TRUE(ctx.called("presentTimer"));
    EXPECT_EQ(ctx.callsNamed("presentTimer").back().args[0], "1");
    screen->dismissViewController(false);
    ctx.loop().advance(1);

    ctx.stopTimer(1);
    EXPECT_TRUE(barTimer.isHidden());
    EXPECT_EQ((*move->sets)[1]->rest, 11);
    EXPECT_EQ((*move->sets)[0]->rest, 90);
}

// The day editor's log times a cardio move with the stopwatch: the move keeps the stopwatch's
// start and ends its time later.
TEST_F(ExLogCardioTimeTest, AStopwatchInTheDayEditorKeepsTheMovesStart) {
    ASSERT_TRUE(outdoor);
    auto day = std::make_shared<ELDay>();
    day->date = today;
    day->devuid = ctx.prefs.deviceUid;
    day->moves.emplace();
    auto move = std::make_shared<WMove>(today, 1, outdoor);
    day->moves->push_back(move);
    screen = std::make_shared<ExLogMoveController>(
        ctx.context(), day, 0, std::make_unique<ExLogMemoryWriter>(),
        ExlogScreenOpeners::followedRoutine(ctx.context()));
    ctx.show(screen);
    const double started = std::round(ctx.loop().now());
    ASSERT_TRUE(d().tap(find<ui::Button>("btnTimeTtl"))) << d().lastError();
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    while (d().alert()) ASSERT_TRUE(d().answerAlert(fnd::localized("No"))) << d().lastError();
    ctx.loop().advance(95);
    screen->timerBar().timeStartStopAction();
    EXPECT_NEAR(move->ttltm, 95, 1);
    EXPECT_NEAR(move->tmStart, started, 1);
    EXPECT_NEAR(move->tmEnd, move->tmStart + move->ttltm, 1);
}

}  // namespace

// A steady run at 3.2 m/s whose distance grows as GPS measures it: a fix every 3 to 10 s, once
// none for 20 s and then the held-back ones at once. The timer screen's calories only climb,
// a kilocalorie at most a tick.
TEST_F(ExLogCardioTimeTest, ASteadyRunsLiveCaloriesNeverGoBackNorJump) {
    ASSERT_NO_FATAL_FAILURE(openOutdoorLog());
    auto& c = screen->session().cardio;
    c.ttlDstUnits = 1;
    ASSERT_TRUE(screen->timerBar().startTimerInd(0, 0, true, nullptr));
    if (!ctx.called("presentTimer")) screen->timerBar().timerAction();
    ASSERT_TRUE(ctx.called("presentTimer"));
    const double started = slot(0).tmStart;
    const int gaps[] = {3, 7, 10, 4, 6, 9, 5, 8, 20, 3};
    double fix = started;
    size_t gap = 0;
    for (int step = 0; step < 360; ++step) {
        ctx.loop().advance(0.5);
        if (ctx.loop().now() < fix + gaps[gap % std::size(gaps)]) continue;
        fix += gaps[gap++ % std::size(gaps)];
        c.ttlDst = 3.2 * (fix - started) / 1000;
    }
    std::vector<long> shown;
    for (const auto& call : ctx.callsNamed("timerShowCal"))
        shown.push_back(std::stol(call.args[0]));
    ASSERT_GT(shown.size(), 100u);
    EXPECT_GT(shown.back(), 10);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i], shown[i - 1]) << "tick " << i;
        EXPECT_LE(shown[i] - shown[i - 1], 1) << "tick " << i;
    }
    screen->dismissViewController(false);
    ctx.loop().advance(1);
}

// History's "+" gives the move the editor's hour and its calories before START; a strap's first
// rate is 100. While the stopwatch runs, the timer screen's line under the exercise reads the
// run's own time, calories and heart rate.
TEST_F(ExLogCardioTimeTest, TheTimerScreensLineFollowsTheRunNotItsFirstFigures) {
    ASSERT_NO_FATAL_FAILURE(openOutdoorLog());
    // Today's workout, logged on this phone, its clock running.
    ctx.prefs.deviceUid = ctx.model().deviceUid();
    screen->session().wkTimeStartStop();
    ASSERT_TRUE(screen->session().wkHeader().clockRuns());
    auto& c = screen->session().cardio;
    c.ttlTm = 3600;
    c.ttlCal = 623;
    screen->session().moveCardio().saveTmpMoveData();
    ctx.hrAddValues({{ctx.loop().now(), 100}});
    ASSERT_TRUE(screen->timerBar().startTimerInd(0, 0, true, nullptr));
    if (!ctx.called("presentTimer")) screen->timerBar().timerAction();
    ASSERT_TRUE(ctx.called("presentTimer"));
    ctx.window().layoutIfNeeded();
    for (int s = 1; s <= 70; ++s) {
        ctx.hrAddValues({{ctx.loop().now(), 100 + s}});
        screen->hrValueChanged();
        ctx.loop().advance(1);
    }
    ASSERT_GT(c.ttlHrMax, 150);
    const std::string line = slot(0).taskInfo2;
    EXPECT_NE(line.find(fnd::localized("mhrShrt_") + std::to_string(c.ttlHrMax)), std::string::npos)
        << line;
    EXPECT_EQ(line.find("623"), std::string::npos) << line;
    const auto elapsed = std::lround(slot(0).snapElapsed());
    bool timeShown = false;
    for (long s : {elapsed - 1, elapsed, elapsed + 1})
        timeShown |= line.find(WsUtils::strMSOfSeconds(static_cast<double>(s), true, 0, true)) !=
                     std::string::npos;
    EXPECT_TRUE(timeShown) << line;
    auto* task = d().find<ui::Label>("lblTask2");
    ASSERT_TRUE(task);
    EXPECT_EQ(task->text(), line);
    screen->dismissViewController(false);
    ctx.loop().advance(1);
}
