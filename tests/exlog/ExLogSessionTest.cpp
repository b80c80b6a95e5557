#include "Classes/exlog/ExLogSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "Classes/exlog/ExLogMoveActions.h"
#include "Classes/exlog/ExLogSetRow.h"
#include "Classes/exlog/ExLogWorkoutClock.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/history/WkLogDatesController.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRSession.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The log's writer, with a hook that runs once inside the next write of typed sets.
class HookedWriter : public ExLogDbWriter {
  public:
    using ExLogDbWriter::ExLogDbWriter;
    std::function<void()> duringNextSetsWrite;
    bool write(CDay& day, const ExLogDayChange& change) override {
        if (!change.typedSets.empty())
            if (auto hook = std::exchange(duringNextSetsWrite, nullptr)) hook();
        return ExLogDbWriter::write(day, change);
    }
};

class ExLogSessionTest : public ::testing::Test {
  protected:
    ExLogSessionTest() : ctx(KV_BUNDLE_DIR) {
        for (int idn = 1; idn < 400 && !weights; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (ex && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }

    std::unique_ptr<ExLogSession> open(double logDate, int64_t moveNum = 0, bool routineNum = false,
                                       const std::string& savedExs = "") {
        auto hooked = std::make_unique<HookedWriter>(ctx.model());
        writer = hooked.get();
        auto s = std::make_unique<ExLogSession>(ctx.context(), std::move(hooked));
        s->openLogDate(logDate, moveNum, routineNum, ExlogScreenOpeners::followedNow(ctx.context()),
                       savedExs);
        return s;
    }

    // Types weight and repetitions into the set rows of the current move and writes them.
    void typeSets(ExLogSession& s, const std::vector<std::pair<std::string, std::string>>& vals) {
        for (int64_t r = 0; r < s.rows().numberOfRows(0) && r < static_cast<int64_t>(vals.size());
             ++r) {
            auto d = s.rows().tableRowDataForIndexPath({0, static_cast<int>(r)});
            auto& draft = s.drafts().draftFor(d.move, d.elset);
            EXPECT_TRUE(draft.setText(1, vals[r].first));
            EXPECT_TRUE(draft.setText(2, vals[r].second));
        }
        s.saveOrCancel();
    }

    kvtest::TestScreenContext ctx;
    // The writer of the session `open` made last.
    HookedWriter* writer = nullptr;
    std::shared_ptr<Exercise> weights;
    double today = 0;
};

TEST_F(ExLogSessionTest, AddingAnExerciseLogsItWithTypedSets) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    auto s = open(today);
    ASSERT_TRUE(s->inWorkout());
    ASSERT_EQ(s->moveInd(), 0);
    ASSERT_EQ(s->wmove()->num, 1);
    ASSERT_EQ(s->rows().numberOfRows(0), 3);
    typeSets(*s, {{"50", "10"}, {"55", "8"}, {"60", "6"}});
    s->saveOrCancel();
    s.reset();

    auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(day && day->moves);
    ASSERT_EQ(day->moves->size(), 1u);
    const auto& m = *day->moves->front();
    EXPECT_EQ(m.num, 1);
    ASSERT_EQ(m.setCount(), 3u);
    EXPECT_DOUBLE_EQ((*m.sets)[0]->weight, 50);
    EXPECT_DOUBLE_EQ((*m.sets)[2]->weight, 60);
    EXPECT_DOUBLE_EQ((*m.sets)[1]->reps, 8);

    // The next session of the exercise offers the values logged last.
    auto next = open(today + 86400 * 2);
    ASSERT_TRUE(next->wmove());
    ASSERT_EQ(next->wmove()->setCount(), 3u);
    EXPECT_DOUBLE_EQ((*next->wmove()->sets)[1]->weight, 55);
    EXPECT_DOUBLE_EQ((*next->wmove()->sets)[2]->reps, 6);
}

TEST_F(ExLogSessionTest, ALogStartedFromTheHistoryListRefreshesItOnTheWayBack) {
    ASSERT_TRUE(weights);
    KVLayoutTypes::registerAll();
    auto list = std::make_shared<WkLogDatesController>(ctx.context(), 0);
    ctx.show(list);
    ASSERT_EQ(list->logic().rowCount(0), 0);
    ctx.navController()->pushViewController(std::make_shared<ui::ViewController>(), false);
    ctx.exlibState.exercise = weights;
    const auto logsBefore = ctx.model().changes().generation(DataChange::Kind::Logs);
    auto s = open(today);
    ASSERT_TRUE(s->wmove());
    s->saveOrCancel();
    EXPECT_GT(ctx.model().changes().generation(DataChange::Kind::Logs), logsBefore);
    ctx.navController()->popViewController(false);
    ctx.driver().settle();
    EXPECT_EQ(list->logic().rowCount(0), 5);  // the month, its day, the three reports
    s.reset();
    ctx.window().setRootViewController(nullptr);
}

TEST_F(ExLogSessionTest, AWriteDuringAWriteLandsATenthLater) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    auto s = open(today);
    auto d = s->rows().tableRowDataForIndexPath({0, 0});
    auto& draft = s->drafts().draftFor(d.move, d.elset);
    ASSERT_TRUE(draft.setText(2, "11"));
    bool nested = false;
    writer->duringNextSetsWrite = [&] {
        nested = true;
        EXPECT_EQ(s->saver().fSaving(), 1);
        EXPECT_TRUE(draft.setText(2, "12"));
        s->saveOrCancel();  // a write in progress: retried later
    };
    s->saveOrCancel();
    EXPECT_TRUE(nested);
    EXPECT_EQ(s->saver().fSaving(), 0);
    // What was typed during the write is stored by the retry.
    ctx.loop().advance(0.1);
    EXPECT_EQ(s->saver().fSaving(), 0);
    auto day = ctx.model().log().exlogELDay(today, nullptr);
    EXPECT_DOUBLE_EQ((*day->moves->front()->sets)[0]->reps, 12);
}

TEST_F(ExLogSessionTest, DelayedWritesDoNothingOnceTheScreenIsGone) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    auto s = open(today);
    auto d = s->rows().tableRowDataForIndexPath({0, 0});
    ASSERT_TRUE(s->drafts().draftFor(d.move, d.elset).setText(2, "12"));
    writer->duringNextSetsWrite = [&] { s->saveOrCancel(); };
    s->saveOrCancel();
    s.reset();
    ctx.loop().advance(0.5);  // must not touch the released session
}

TEST_F(ExLogSessionTest, RoutineMergeKeepsLoggedMovesFirstAndPlansTheRest) {
    ASSERT_TRUE(weights);
    std::vector<std::shared_ptr<Exercise>> exs;
    for (int idn = 1; idn < 400 && exs.size() < 3; ++idn)
        if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 2)
            exs.push_back(ex);
    ASSERT_EQ(exs.size(), 3u);
    auto wk = std::make_shared<Workout>();
    wk->idn = -5;
    wk->name = "Mine";
    auto wday = std::make_shared<CDay>(wk.get());
    wday->moves.emplace();
    for (const auto& ex : exs) wday->moves->push_back(std::make_shared<WMove>(0, 0, ex));
    wk->days.push_back(wday);

    // The log already holds the routine's second exercise.
    ELDay logged;
    logged.setDateTimeForDate(today, 1);
    logged.moves.emplace();
    auto m = std::make_shared<WMove>(logged.date, 1, exs[1]);
    m->sets.emplace();
    m->sets->push_back(std::make_shared<WSet>());
    logged.moves->push_back(m);
    logged.setDate(logged.date);
    kvtest::LogInvariants::sumSets(logged);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(logged));

    ctx.routinesState.workout = wk;
    ctx.exlibState.exerciseWkDayInd = 0;
    auto s = open(today, 1, true);
    ASSERT_EQ(s->moveCount(), 3);
    const auto& moves = *s->cday()->moves;
    EXPECT_EQ(moves[0]->ex->getIdn(), exs[1]->getIdn());
    EXPECT_EQ(moves[0]->num, 1);
    EXPECT_EQ(moves[0]->mvPlan, (*wday->moves)[1]);
    EXPECT_EQ(moves[1]->ex->getIdn(), exs[0]->getIdn());
    EXPECT_EQ(moves[1]->num, 0);
    EXPECT_EQ(moves[2]->ex->getIdn(), exs[2]->getIdn());
    EXPECT_EQ(s->moveInd(), 1);  // routine move 1 is the first exercise, now planned
    EXPECT_EQ(s->cday()->title, "Mine");
    EXPECT_EQ(s->rows().numberOfRows(0), 0);  // a planned move shows no rows

    // Performing it numbers and inserts it after the logged one.
    s->setPerformed(true);
    EXPECT_EQ(moves[1]->num, 2);
    auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_EQ(day->moves->size(), 2u);
    EXPECT_EQ((*day->moves)[1]->ex->getIdn(), exs[0]->getIdn());

    // The resume string rebuilds the same day.
    const std::string saved = "999999^1^-1^0.2_0.1.64," + std::to_string(exs[0]->getIdn()) +
                              "^2^0^," + std::to_string(exs[2]->getIdn()) + "^0^2^";
    auto r = open(today, 1, true, saved);
    ASSERT_EQ(r->moveCount(), 2);  // no logged move and no routine index: dropped with its state
    EXPECT_EQ((*r->cday()->moves)[0]->ex->getIdn(), exs[0]->getIdn());
    EXPECT_EQ((*r->cday()->moves)[1]->num, 0);
    EXPECT_EQ(r->position().moveStates().size(), 2u);
}

TEST_F(ExLogSessionTest, RestoringWithoutCurrentRoutineFollowsTheRoutineOfTheLoggedDay) {
    auto wk = ctx.model().routines().wkByIdn(2);
    ASSERT_TRUE(wk);
    ASSERT_GE(wk->days.size(), 2u);
    const auto& wday = wk->days[1];
    ASSERT_TRUE(wday->moves && !wday->moves->empty() && wday->moves->front()->ex);
    const auto ex = wday->moves->front()->ex;

    ELDay logged;
    logged.setDateTimeForDate(today, 1);
    logged.uid = wday->uid;
    logged.moves.emplace();
    auto m = std::make_shared<WMove>(logged.date, 1, ex);
    m->sets.emplace();
    m->sets->push_back(std::make_shared<WSet>());
    logged.moves->push_back(m);
    logged.setDate(logged.date);
    kvtest::LogInvariants::sumSets(logged);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(logged));

    ctx.routinesState.workout = nullptr;
    // A place in the list held before, which a restart does not keep.
    ctx.exlibState.exHeaderInd = 3;
    auto s = open(today, 1, false, std::to_string(ex->getIdn()) + "^1^0^");
    ASSERT_TRUE(ctx.routinesState.workout);
    EXPECT_EQ(ctx.routinesState.workout->idn, 2);
    // The routine's day 2 is the exercise list's, from its start: the next Log from the library
    // opens where it would after a restart.
    EXPECT_EQ(ctx.exlibState.exerciseWkDayInd, 1);
    ASSERT_TRUE(ctx.exHeaders());
    EXPECT_EQ(ctx.exHeaders()->size(), ctx.routinesState.workout->days[1]->moves->size());
    EXPECT_EQ(ctx.exlibState.exHeaderInd, -1);
    const auto resume = s->navData();
    ASSERT_TRUE(resume);
    EXPECT_EQ(KVUtils::split(*resume, ';')[4], "-1");
    ASSERT_TRUE(s->position().cdRoutine());
    EXPECT_EQ(s->position().cdRoutine()->uid, wday->uid);
    EXPECT_TRUE(s->inWorkout());
}

// A move inserted into a log opened from the library, shown and not performed yet, is in the
// resume point: a kill brings the log back with it, still not performed.
TEST_F(ExLogSessionTest, AMoveInsertedAndNotPerformedComesBackAfterAKill) {
    ASSERT_TRUE(weights);
    std::shared_ptr<Exercise> other;
    for (int idn = weights->getIdn() + 1; idn < 400 && !other; ++idn)
        if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 2)
            other = ex;
    ASSERT_TRUE(other);
    ctx.exlibState.exercise = weights;
    open(today).reset();
    ctx.exlibState.exercise = nullptr;

    const std::string saved =
        std::to_string(weights->getIdn()) + "^1^-1^," + std::to_string(other->getIdn()) + "^0^-1^";
    auto back = open(today, 2, false, saved);
    ASSERT_EQ(back->moveCount(), 2);
    ASSERT_EQ(back->moveInd(), 1);
    EXPECT_EQ(back->wmove()->ex->getIdn(), other->getIdn());
    EXPECT_EQ(back->wmove()->num, 0);
    const auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(day && day->moves);
    EXPECT_EQ(day->moves->size(), 1u);
}

// A log is opened with the routine and day it follows, whatever the routines and the library
// hold, and keeps its own place for resuming. Walking the moves of the routine current in the
// library takes the library's list place along, as a restart takes it from the resume point (the
// next Log from the library opens there); another routine's moves leave it alone.
TEST_F(ExLogSessionTest, FollowsTheRoutineDayItIsOpenedWith) {
    auto wk = ctx.model().routines().wkByIdn(2);
    ASSERT_TRUE(wk && wk->days.size() >= 2 && wk->days[1]->moves);
    ASSERT_GE(wk->days[1]->moves->size(), 2u);
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current ? "the library's routine" : "another routine");
        ctx.model().log().exlogELDayDelete(ELDay::dateTimeForDate(today, 1));
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        ctx.routinesState.workout = current ? wk : nullptr;
        ctx.exlibState.exHeaderInd = 0;
        ExLogFollowed followed;
        followed.routine = wk;
        followed.dayInd = 1;
        auto s = std::make_unique<ExLogSession>(ctx.context(),
                                                std::make_unique<ExLogDbWriter>(ctx.model()));
        s->openLogDate(ELDay::dateTimeForDate(today, 1), 1, true, followed, "");
        ASSERT_TRUE(s->inWorkout());
        EXPECT_EQ(s->position().cdRoutine(), wk->days[1]);
        EXPECT_EQ(s->moveInd(), 0);

        s->wkTimeStartStop();
        s->doGotoMove(1);
        const auto data = s->navData();
        ASSERT_TRUE(data);
        const auto f = KVUtils::split(*data, ';');
        ASSERT_GE(f.size(), 6u);
        EXPECT_EQ(f[2], "2");  // the routine
        EXPECT_EQ(f[3], "1");  // its day
        EXPECT_EQ(f[4], "1");  // the move's place in the day's list
        EXPECT_EQ(ctx.routinesState.workout != nullptr, current);
        EXPECT_EQ(ctx.exlibState.exHeaderInd, current ? 1 : 0);
        s->wkTimeStartStop();
    }
}

// A workout's log opened again, after the program ended (restoring) or from its routine: the
// workout clock runs on from the workout's start when the workout ended less than an hour ago
// and started less than 3 h ago, and the person is told once, with that start, unless the
// clock was going on for this log all along.
TEST_F(ExLogSessionTest, ReopeningARecentWorkoutStartsItsClockAgain) {
    auto wk = ctx.model().routines().wkByIdn(2);
    ASSERT_TRUE(wk);
    ASSERT_GE(wk->days.size(), 2u);
    const auto& wday = wk->days[1];
    ASSERT_TRUE(wday->moves && !wday->moves->empty() && wday->moves->front()->ex);
    const auto ex = wday->moves->front()->ex;
    for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    const struct {
        double startedAgo, endedAgo;
        bool restoring;
        bool runs;
        // The clock went on for this log when it was opened (or when the program ended).
        bool going = false;
    } cases[] = {
        {1800, 120, true, false},       {1800, 120, false, true},     {11000, 120, true, false},
        {5000, 3700, false, false},     {0, 0, true, false},          {0, 0, false, false},
        {1800, 120, false, true, true}, {1800, 120, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startedAgo << (c.restoring ? " restoring" : "")
                                        << (c.going ? " going" : ""));
        ctx.stopTimer(3);
        ctx.prefs.timersLeftRunning[3].clear();
        const double now = std::round(fnd::mainLoop().now());
        ELDay logged;
        logged.setDateTimeForDate(today, 1);
        logged.uid = wday->uid;
        // A fresh session (0) has neither start nor end.
        logged.tmStart = c.startedAgo > 0 ? now - c.startedAgo : 0;
        logged.tmEnd = c.startedAgo > 0 ? now - c.endedAgo : 0;
        logged.ttltm = logged.tmEnd - logged.tmStart;
        logged.moves.emplace();
        auto m = std::make_shared<WMove>(logged.date, 1, ex);
        m->sets.emplace();
        m->sets->push_back(std::make_shared<WSet>());
        logged.moves->push_back(m);
        logged.setDate(logged.date);
        kvtest::LogInvariants::sumSets(logged);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(logged));
        if (c.going) {
            ExLogWorkoutClock::start(ctx.context().data, ctx.context().timers,
                                     ExLogWorkoutClock::dayKey(logged.date), logged.tmStart);
            if (c.restoring) {
                ctx.prefs.timersLeftRunning[3] = ctx.prefs.timerInfo[3]->toString();
                ctx.stopTimer(3);
            }
        }
        ctx.routinesState.workout = c.restoring ? nullptr : wk;
        ctx.exlibState.exerciseWkDayInd = 1;
        auto s = c.restoring ? open(logged.date, 1, false, std::to_string(ex->getIdn()) + "^1^0^")
                             : open(logged.date, 1, true);
        ASSERT_TRUE(s->inWorkout());
        const auto& clock = *ctx.prefs.timerInfo[3];
        EXPECT_EQ(clock.tmStart != 0, c.runs);
        const auto hint = s->takeClockRestartedHint();
        EXPECT_EQ(hint.has_value(), c.runs && !c.going);
        EXPECT_FALSE(s->takeClockRestartedHint()) << "told once";
        if (!c.runs) continue;
        EXPECT_EQ(clock.tmStart, logged.tmStart);
        EXPECT_EQ(clock.getVarAtInd(0), s->logHourKey());
        EXPECT_TRUE(s->navData());
        // The session's stored time follows the clock from the opening on, before the clock's
        // first tick: at once as it starts again, and at any save while it runs.
        const auto storedTime = [&] {
            const auto day = ctx.model().log().exlogELDay(logged.date, nullptr);
            return day ? day->ttltm : -1;
        };
        if (!c.restoring) {
            EXPECT_EQ(storedTime(), std::floor(fnd::mainLoop().now() - logged.tmStart));
            ctx.loop().advance(7);
            s->saveOrCancel();
            EXPECT_EQ(storedTime(), std::floor(fnd::mainLoop().now() - logged.tmStart));
        }
        if (hint) {
            const std::string from =
                fnd::DateFormatter::withPattern(ctx.context().data.dateFormats().fmtTmShort)
                    .format(logged.tmStart);
            EXPECT_NE(hint->find(from), std::string::npos) << *hint;
        }
    }
}

// A routine workout whose clock was started but with nothing logged yet: its resume string keeps
// it, and after a restart (the clock loaded stopped, its text left running) the clock goes on
// from its start.
TEST_F(ExLogSessionTest, AWorkoutWithOnlyItsClockRunningComesBackWithItsStart) {
    auto wk = ctx.model().routines().wkByIdn(2);
    ASSERT_TRUE(wk && wk->days.size() >= 2);
    for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    ctx.routinesState.workout = wk;
    ctx.exlibState.exerciseWkDayInd = 1;
    const double date = ELDay::dateTimeForDate(today, 1);
    std::string resume;
    double started = 0;
    {
        auto s = open(date, 1, true);
        ASSERT_TRUE(s->inWorkout());
        ASSERT_FALSE(s->elDay()->hasPerformedMoves());
        EXPECT_FALSE(s->navData());
        s->wkTimeStartStop();
        started = ctx.prefs.timerInfo[3]->tmStart;
        ASSERT_NE(started, 0);
        const auto data = s->navData();
        ASSERT_TRUE(data);
        resume = data->substr(data->rfind(';') + 1);
        EXPECT_FALSE(resume.empty());
    }
    EXPECT_EQ(ctx.model().sqlInt("SELECT COUNT(*) FROM wklog", -1), 0) << "nothing stored";

    // The restart: the preferences read back, the clock stopped with its text kept.
    ctx.prefs.timersLeftRunning[3] = ctx.prefs.timerInfo[3]->toString();
    ctx.stopTimer(3);
    ctx.prefs.timerInfo[3]->tmStart = 0;
    ctx.loop().advance(40);
    ctx.routinesState.workout = nullptr;
    auto s = open(date, 1, false, resume);
    ASSERT_TRUE(s->inWorkout());
    EXPECT_EQ(ctx.prefs.timerInfo[3]->tmStart, started);
    EXPECT_EQ(ctx.prefs.timerInfo[3]->getVarAtInd(0), s->logHourKey());
    EXPECT_TRUE(s->navData());
    EXPECT_TRUE(ctx.prefs.timersLeftRunning[3].empty());
}

// Looking at a log outside a workout ends the workout that was timed; a log opened to add an
// exercise goes on with it.
TEST_F(ExLogSessionTest, ALogOutsideAWorkoutStopsTheWorkoutClock) {
    ASSERT_TRUE(weights);
    for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    const struct {
        bool adding;
        bool runs;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adding);
        const double now = fnd::mainLoop().now();
        ExLogWorkoutClock::start(ctx.context().data, ctx.context().timers,
                                 ExLogWorkoutClock::dayKey(today), now - 600);
        ASSERT_TRUE(ExLogWorkoutClock::runs(ctx.context().data));
        ctx.routinesState.workout = nullptr;
        ctx.exlibState.exercise = c.adding ? weights : nullptr;
        auto s = open(today - 86400 * 3);
        EXPECT_EQ(s->inWorkout(), c.adding);
        EXPECT_EQ(ExLogWorkoutClock::runs(ctx.context().data), c.runs);
        ExLogWorkoutClock::stop(ctx.context().data, ctx.context().timers, now);
    }
}

struct TypedTextCase {
    const char* text;
    bool accepted;
};

TEST(ExLogSetRow, FieldsTakeOnlyPlainDecimals) {
    const TypedTextCase cases[] = {{"12", true},   {"12.5", true}, {"12,5", true},
                                   {"", true},     {"-5", false},  {"1.2.3", false},
                                   {"abc", false}, {"1e3", false}, {"12345678", false}};
    auto set = std::make_shared<WSet>();
    set->weight = 40;
    ExLogSetRow row(std::make_shared<WMove>(), set);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto before = row.textForField(1);
        EXPECT_EQ(row.setText(1, c.text), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(row.textForField(1), before);
        }
    }
}

TEST(ExLogSetRow, PerSideWeightShowsOneSideAndStoresTheTotal) {
    auto ex = std::make_shared<Exercise>();
    ex->setWgtx2(true);
    auto move = std::make_shared<WMove>(0, 1, ex);
    auto set = std::make_shared<WSet>();
    set->weight = 40;
    ExLogSetRow row(move, set);
    EXPECT_EQ(row.textForField(1), "20");
    ASSERT_TRUE(row.setText(1, "25"));
    EXPECT_TRUE(row.dirty());
    row.saveSet();
    EXPECT_DOUBLE_EQ(set->weight, 50);
    EXPECT_FALSE(row.dirty());
}

}  // namespace

namespace {

class ExLogWorkoutTest : public ExLogSessionTest {
  protected:
    ExLogWorkoutTest() {
        for (int idn = 1; idn < 400 && exs.size() < 2; ++idn)
            if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 2)
                exs.push_back(ex);
        wk = std::make_shared<Workout>();
        wk->idn = -9;
        wk->name = "Supersets";
        wday = std::make_shared<CDay>(wk.get());
        wday->moves.emplace();
        for (const auto& ex : exs) {
            auto m = std::make_shared<WMove>(0, 0, ex);
            m->supset = 1;
            wday->moves->push_back(m);
        }
        wk->days.push_back(wday);
        ctx.routinesState.workout = wk;
        ctx.exlibState.exerciseWkDayInd = 0;
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    }

    std::vector<std::shared_ptr<Exercise>> exs;
    std::shared_ptr<Workout> wk;
    std::shared_ptr<CDay> wday;
};

TEST_F(ExLogWorkoutTest, PerformingASupersetKeepsLoggedMembersAndInsertsTheNewOnes) {
    ASSERT_EQ(exs.size(), 2u);
    ELDay logged;
    logged.setDateTimeForDate(today, 1);
    logged.moves.emplace();
    auto a = std::make_shared<WMove>(logged.date, 1, exs[0]);
    a->supset = 1;
    a->sets.emplace();
    auto set = std::make_shared<WSet>();
    set->weight = 77;
    set->reps = 7;
    a->sets->push_back(set);
    logged.moves->push_back(a);
    logged.setDate(logged.date);
    kvtest::LogInvariants::sumSets(logged);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(logged));

    // The workout is resumed with the first member logged and the second still planned.
    const std::string saved =
        std::to_string(exs[0]->getIdn()) + "^1^0^," + std::to_string(exs[1]->getIdn()) + "^0^1^";
    auto s = open(today, 1, true, saved);
    ASSERT_EQ(s->moveCount(), 2);
    ASSERT_TRUE(s->isSupset());
    EXPECT_EQ(s->supsetStats().movesCount, 2);
    s->setPerformed(true);

    auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(day && day->moves);
    ASSERT_EQ(day->moves->size(), 2u);
    const auto& first = *(*day->moves)[0];
    EXPECT_EQ(first.num, 1);
    ASSERT_GE(first.setCount(), 1u);
    EXPECT_DOUBLE_EQ((*first.sets)[0]->weight, 77);  // never replaced by defaults
    EXPECT_EQ((*day->moves)[1]->num, 2);
    EXPECT_EQ((*day->moves)[1]->ex->getIdn(), exs[1]->getIdn());
}

TEST_F(ExLogWorkoutTest, FinishingStopsOnlyTheTimersOfThisDayAndWritesTheHeader) {
    ctx.exlibState.exercise = exs[0];
    ctx.routinesState.workout = nullptr;  // adding an exercise: a workout on an empty routine day
    auto s = open(today);
    ASSERT_TRUE(s->inWorkout());
    const int32_t key = WsUtils::hoursSince2000(today);
    auto& t = ctx.prefs.timerInfo;
    t[0]->startAtTime(fnd::mainLoop().now());
    t[0]->setVar(key, 0);
    t[1]->startAtTime(fnd::mainLoop().now());
    t[1]->setVar(key + 1, 0);  // another session's rest timer
    t[3]->startAtTime(fnd::mainLoop().now() - 600);
    ctx.loop().advance(60);

    s->doGotoMove(s->moveCount());
    EXPECT_EQ(t[0]->tmStart, 0);
    EXPECT_EQ(t[0]->getVarAtInd(0), -1);
    EXPECT_NE(t[1]->tmStart, 0);
    EXPECT_EQ(t[3]->tmStart, 0);
    EXPECT_FALSE(s->wkHeader().dirty);
    EXPECT_TRUE(ctx.routinesState.lastWkNavData.empty());  // nothing to resume at the end
    auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(day);
    EXPECT_NE(day->tmStart, 0);

    // Silent: the end position finishes nothing.
    t[3]->startAtTime(fnd::mainLoop().now());
    s->doGotoMove(0);
    s->silent = true;
    s->doGotoMove(s->moveCount());
    EXPECT_NE(t[3]->tmStart, 0);
}

}  // namespace

namespace {

// A move performed from another move (the watch's planned one, a move of the history) takes
// its sets; a timed one is being done now.
TEST_F(ExLogWorkoutTest, PerformingFromAnotherMoveTakesItsSetsAndATimedOneStartsNow) {
    std::shared_ptr<Exercise> cardio;
    for (int idn = 1; idn < 400 && !cardio; ++idn)
        if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 4)
            cardio = ex;
    ASSERT_TRUE(cardio);
    for (auto& m : *wday->moves) m->supset = 0;
    (*wday->moves)[0]->ex = cardio;
    auto s = open(today, 1, true);
    ASSERT_EQ(s->moveCount(), 2);
    auto source = std::make_shared<WMove>(today - 3 * 86400, 1, cardio);
    source->sets.emplace();
    for (int i = 0; i < 2; ++i) {
        auto set = std::make_shared<WSet>();
        set->reps = 5;
        set->weight = 60;
        source->sets->push_back(set);
    }
    source->tmStart = today - 3 * 86400 + 3600;
    source->ttltm = 600;
    ctx.loop().advance(30.4);
    s->setPerformed(true, source);
    const auto& m = *s->wmove();
    EXPECT_NE(m.num, 0);
    ASSERT_TRUE(m.sets);
    EXPECT_EQ(m.sets->size(), 2u);
    EXPECT_EQ(m.tmStart, std::round(fnd::mainLoop().now()));
    EXPECT_EQ(m.tmEnd, m.tmStart + 600);
}

// Yesterday's session timed its moves at 18:06 and 18:30 without a length; today's, logged from
// 12:57, stores each move at the time it is logged, not at yesterday's clock times.
TEST_F(ExLogWorkoutTest, MovesLoggedLiveTakeTheTimeTheyAreLogged) {
    for (auto& m : *wday->moves) m->supset = 0;
    const double yesterday = today - 86400;
    ELDay before;
    before.setDateTimeForDate(yesterday, 1);
    before.tmStart = yesterday + 18 * 3600;
    before.ttltm = 3600;
    before.tmEnd = before.tmStart + before.ttltm;
    before.moves.emplace();
    for (size_t i = 0; i < exs.size(); ++i) {
        auto m = std::make_shared<WMove>(before.date, static_cast<int32_t>(i + 1), exs[i]);
        m->tmStart = m->tmEnd = yesterday + 18 * 3600 + (i == 0 ? 6 : 30) * 60;
        m->sets.emplace();
        auto set = std::make_shared<WSet>();
        set->reps = 5;
        set->weight = 60;
        m->sets->push_back(set);
        before.moves->push_back(m);
    }
    kvtest::LogInvariants::sumSets(before);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(before));

    ctx.clock().set(today + 12 * 3600 + 57 * 60);
    auto s = open(today, 1, true);
    std::vector<double> logged;
    for (int64_t i = 0; i < 2; ++i) {
        ctx.loop().advance(120);
        if (i > 0) s->doGotoMove(i);
        s->setPerformed(true);
        logged.push_back(std::round(fnd::mainLoop().now()));
    }
    s->saveOrCancel();
    s.reset();
    auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(day && day->moves && day->moves->size() == 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*day->moves)[i]->tmStart, logged[i]);
        EXPECT_GE((*day->moves)[i]->tmEnd, (*day->moves)[i]->tmStart);
    }
}

TEST_F(ExLogWorkoutTest, PerformingRestartsTheClockAndStopsAnotherMovesTimer) {
    for (auto& m : *wday->moves) m->supset = 0;
    auto s = open(today, 1, true);
    ASSERT_EQ(s->moveCount(), 2);
    auto& t = ctx.prefs.timerInfo;
    // The exercise timer runs for move 2 of this day.
    t[0]->startAtTime(fnd::mainLoop().now());
    t[0]->setVar(WsUtils::hoursSince2000(today), 0);
    t[0]->setVar(1, 1);
    ctx.loop().advance(60);
    s->setPerformed(true);
    EXPECT_NE(t[3]->tmStart, 0);
    EXPECT_EQ(t[3]->getVarAtInd(0), WsUtils::hoursSince2000(today));
    EXPECT_EQ(t[0]->tmStart, 0);
    auto hints = ctx.callsNamed("showHintText");
    ASSERT_FALSE(hints.empty());
    EXPECT_NE(hints.back().args.at(0).find(exs[1]->getName()), std::string::npos);
}

}  // namespace

namespace {

struct OverLogCase {
    const char* name;
    bool loggedBefore, workout, silent, restoring, adding;
    bool warned;
};

TEST_F(ExLogWorkoutTest, AnAlreadyLoggedWorkoutIsWarnedOnceWhenOpened) {
    const OverLogCase cases[] = {
        {"logged workout", true, true, false, false, false, true},
        {"new session", false, true, false, false, false, false},
        {"silent", true, true, true, false, false, false},
        {"restoring", true, true, false, true, false, false},
        {"adding an exercise", true, false, false, false, true, false},
        {"outside a workout", true, false, false, false, false, false},
    };
    ELDay logged;
    logged.setDateTimeForDate(today, 1);
    logged.moves.emplace();
    logged.moves->push_back(std::make_shared<WMove>(logged.date, 1, exs[0]));
    logged.setDate(logged.date);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.loggedBefore ? ctx.model().log().exlogELDayReplace(logged)
                                   : ctx.model().log().exlogELDayDelete(logged.date));
        ctx.routinesState.workout = c.workout ? wk : nullptr;
        ctx.exlibState.exercise = c.adding ? exs[1] : nullptr;
        ctx.restoring = c.restoring;
        auto s = open(today, 1, c.workout);
        s->silent = c.silent;
        const auto text = s->takeOverLogMessage();
        EXPECT_EQ(text.has_value(), c.warned);
        if (text) {
            EXPECT_NE(text->find(fnd::DateFormatter::withTemplate("EEEyMMMd").format(today)),
                      std::string::npos);
        }
        EXPECT_FALSE(s->takeOverLogMessage());
    }
}

}  // namespace

namespace {

TEST_F(ExLogSessionTest, SetsAreAddedUpToThirtyAndRemovedWithTheirTimers) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    auto s = open(today);
    auto& m = *s->wmove();
    ASSERT_EQ(m.setCount(), 3u);
    (*m.sets)[2]->rest = 75;
    ASSERT_TRUE(s->addSetInd(3));
    EXPECT_EQ((*m.sets)[3]->rest, 75);  // the set before's rest
    ASSERT_TRUE(s->addSetInd(0));
    EXPECT_EQ((*m.sets)[0]->rest, weights->defaultRestTime());
    EXPECT_FALSE(s->addSetInd(7));  // beyond the end
    while (m.setCount() < 30) ASSERT_TRUE(s->addSetInd(0));
    EXPECT_FALSE(s->addSetInd(0));
    while (m.setCount() > 3) s->removeSetInd(0);
    s->onSetsListChange();
    EXPECT_EQ(ctx.model().log().exlogELDay(today, nullptr)->moves->front()->setCount(), 3u);

    // The rest timer of set 3 follows it down when set 1 goes; the exercise timer of the
    // removed set stops.
    const int32_t key = WsUtils::hoursSince2000(today);
    auto& rest = *ctx.prefs.timerInfo[1];
    auto& exercise = *ctx.prefs.timerInfo[0];
    for (auto* t : {&rest, &exercise}) {
        t->seconds = 90;
        t->setVar(key, 0);
        t->setVar(0, 1);
        t->startAtTime(fnd::mainLoop().now());
    }
    rest.setVar(2, 2);
    exercise.setVar(0, 2);
    s->removeSetInd(0);
    EXPECT_EQ(rest.getVarAtInd(2), 1);
    EXPECT_NE(rest.tmStart, 0);
    EXPECT_EQ(exercise.tmStart, 0);
    // Removing the last set leaves the current set on the new last one.
    s->removeSetInd(1);
    EXPECT_EQ(s->setInd(), 0);
    EXPECT_EQ(rest.tmStart, 0);
}

TEST_F(ExLogWorkoutTest, ASupersetsSetsAreWrittenATenthLaterBehindTheIndicator) {
    ASSERT_EQ(exs.size(), 2u);
    ctx.prefs.autoPerform = true;
    auto s = open(today, 1, true);
    ASSERT_TRUE(s->isSupset());
    const auto rounds = s->wmove()->setCount();
    ASSERT_TRUE(s->addSetInd(rounds));
    s->onSetsListChange();
    EXPECT_TRUE(ctx.called("showActIndWithOptions"));
    auto stored = [&] {
        return ctx.model().log().exlogELDay(today, nullptr)->moves->back()->setCount();
    };
    EXPECT_EQ(stored(), rounds);
    ctx.loop().advance(0.1);
    EXPECT_EQ(stored(), rounds + 1);
    EXPECT_TRUE(ctx.called("hideActIndMsg"));

    // Silent: at once.
    s->silent = true;
    s->removeSetInd(0);
    s->onSetsListChange();
    EXPECT_EQ(stored(), rounds);
}

}  // namespace

namespace {

TEST_F(ExLogSessionTest, ATypedWeightIsOfferedToTheFollowingSetsThatHeldTheSameWeight) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    auto s = open(today);
    while (s->wmove()->setCount() < 4) {
        ASSERT_TRUE(s->addSetInd(static_cast<int64_t>(s->wmove()->setCount())));
        s->onSetsListChange();
    }
    auto& sets = *s->wmove()->sets;
    struct Case {
        std::vector<double> before;
        const char* typed;
        bool silent;
        int64_t count;
    };
    const Case cases[] = {{{50, 50, 50, 55}, "60", false, 3}, {{50, 50, 45, 50}, "60", false, 2},
                          {{50, 45, 50, 50}, "60", false, 0}, {{50, 50, 50, 55}, "0.5", false, 0},
                          {{50, 50, 50, 55}, "", false, 0},   {{50, 50, 50, 55}, "60", true, 0},
                          {{0, 0, 0, 0}, "60", false, 0}};
    for (const auto& c : cases) {
        for (size_t i = 0; i < 4; ++i) sets[i]->weight = c.before[i];
        s->silent = c.silent;
        ExLogSetRow row(s->wmove(), sets[0]);
        EXPECT_EQ(s->weightRunAfterTyping(row, c.typed).count, c.count) << c.typed;
    }
    s->silent = false;

    for (size_t i = 0; i < 4; ++i) sets[i]->weight = std::vector<double>{50, 50, 50, 55}[i];
    ExLogSetRow row(s->wmove(), sets[0]);
    const auto run = s->weightRunAfterTyping(row, "60");
    ASSERT_TRUE(row.setText(1, "60"));
    row.saveSet();
    s->applyWeightRun(run);
    auto stored = ctx.model().log().exlogELDay(today, nullptr)->moves->front();
    ASSERT_GE(stored->setCount(), 4u);
    const double expected[] = {60, 60, 60, 55};
    for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ((*stored->sets)[i]->weight, expected[i]);
}

}  // namespace

namespace {

// The resume point a kill leaves behind: the one written before the last change.
TEST_F(ExLogWorkoutTest, AMoveLoggedAfterTheLastMoveChangeIsResumedAsLogged) {
    for (auto& m : *wday->moves) m->supset = 0;
    auto s = open(today, 1, true);
    ctx.loop().advance(60);
    s->setPerformed(true);
    typeSets(*s, {{"100", "5"}});
    s->doGotoMove(1);
    const std::string beforePerforming = ctx.routinesState.lastWkNavData;
    ASSERT_NE(beforePerforming.find(std::to_string(exs[1]->getIdn()) + "^0^1^"), std::string::npos)
        << beforePerforming;
    s->setPerformed(true);
    // Each write refreshes the resume point, so a kill now finds the second move logged.
    EXPECT_NE(ctx.routinesState.lastWkNavData.find(std::to_string(exs[1]->getIdn()) + "^2^1^"),
              std::string::npos)
        << ctx.routinesState.lastWkNavData;
    typeSets(*s, {{"30", ""}});
    s.reset();

    // Killed before the resume point was written: the restore adopts the logged move.
    const auto fields = KVUtils::split(beforePerforming, ';');
    ASSERT_EQ(fields.size(), 6u);
    auto back = open(today, 2, false, std::string(fields[5]));
    ASSERT_EQ(back->moveCount(), 2);
    ASSERT_EQ(back->moveInd(), 1);
    EXPECT_EQ(back->wmove()->num, 2);
    ASSERT_GE(back->wmove()->setCount(), 1u);
    EXPECT_DOUBLE_EQ((*back->wmove()->sets)[0]->weight, 30);
    // Performed again by mistake, it is still logged once.
    back->setPerformed(true);
    auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(day && day->moves);
    ASSERT_EQ(day->moves->size(), 2u);
    EXPECT_EQ((*day->moves)[1]->num, 2);
    EXPECT_DOUBLE_EQ((*(*day->moves)[1]->sets)[0]->weight, 30);
}

TEST_F(ExLogWorkoutTest, FinishingStoresTheWorkoutsTimeAndItsTypedCalories) {
    for (auto& m : *wday->moves) m->supset = 0;
    auto s = open(today, 1, true);
    ctx.loop().advance(60);
    s->setPerformed(true);
    typeSets(*s, {{"100", "5"}});
    ExLogMoveActions actions(ctx.context(), *s);
    actions.afterWkCalories(250);
    ctx.loop().advance(1800);
    s->doGotoMove(s->moveCount());

    auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(day);
    // From the workout's start, a minute before the first move was performed.
    EXPECT_EQ(day->ttltm, 1860);
    EXPECT_DOUBLE_EQ(day->tmEnd - day->tmStart, 1860);
    EXPECT_EQ(day->metCode, -250);
    EXPECT_DOUBLE_EQ(s->wkHeader().calOther, 250);
    EXPECT_TRUE(ctx.callsNamed("showMsgReview").empty());
    ctx.loop().advance(0.2);
    EXPECT_EQ(ctx.callsNamed("showMsgReview").size(), 1u);
}

// A strap left in range after the workout: its recording and its zone beeps end with the
// workout, as when the person disconnects it.
TEST_F(ExLogWorkoutTest, FinishingEndsTheStrapsHeartRateAndItsZoneBeeps) {
    for (auto& m : *wday->moves) m->supset = 0;
    ctx.prefs.hrMonitorOn = true;
    ctx.probeBluetooth();
    bt::SimulatedDevice strap;
    strap.identifier = "5A1B-77";
    strap.name = "Polar H10";
    strap.services = {{"180D", {"2A37"}}};
    ctx.radio().addDevice(strap);
    KVHRMonitor* monitor = ctx.hrMonitor();
    ASSERT_TRUE(monitor);
    ctx.settleHr();
    monitor->setKnownDevices({strap.identifier});
    ASSERT_TRUE(monitor->scan());
    ctx.loop().advance(1);
    ctx.settleHr();
    ASSERT_EQ(monitor->state(), KVHRMonitor::Connected);
    auto& zone = *ctx.prefs.timerInfo[4];
    zone.hrZone = 0;
    zone.hrFrom = 100;
    zone.hrTo = 120;
    zone.volume = 2.99 / 3.99;
    auto s = open(today, 1, true);
    ctx.loop().advance(60);
    s->setPerformed(true);
    // The strap sends 150 every second: above the zone.
    auto zoneBeepsIn = [&](int seconds) {
        ctx.clearCalls();
        for (int i = 0; i < seconds; ++i) {
            ctx.radio().notify(strap.identifier, "2A37", {0x00, 150});
            ctx.settleHr();
            ctx.loop().advance(1);
            ctx.settleHr();
        }
        size_t beeps = 0;
        for (const auto& c : ctx.callsNamed("playTimerSound")) beeps += c.args.at(0) == "4";
        return beeps;
    };
    ASSERT_GT(zoneBeepsIn(6), 0u);

    s->doGotoMove(s->moveCount());
    // The heart-rate clock that sounds the beeps stops at the finish, and a reading the strap
    // sent as it was let go does not start it again.
    EXPECT_EQ(ctx.prefs.timerInfo[4]->tmStart, 0);
    ctx.hrSession().hrValueChanged();
    EXPECT_EQ(zoneBeepsIn(10), 0u);
    EXPECT_NE(monitor->state(), KVHRMonitor::Connected);
    EXPECT_EQ(ctx.prefs.timerInfo[4]->tmStart, 0);
    EXPECT_EQ(ctx.hrLastVal(), 0);
}

struct UnitSystemCase {
    const char* name;
    int lang;
    std::optional<int> profileWeightUnits;
    int32_t wgtunit;
};

// A cardio move read back from the log (a resumed or reopened session) gets its MET item when
// shown, so its calories and the workout's cardio calories are computed rather than 0.
TEST_F(ExLogSessionTest, AShownCardioMoveReadFromTheLogHasItsMetItem) {
    std::shared_ptr<Exercise> cardio;
    for (int idn = 1; idn < 400 && !cardio; ++idn)
        if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 4)
            cardio = ex;
    ASSERT_TRUE(cardio);
    ELDay logged;
    logged.setDateTimeForDate(today, 1);
    logged.moves.emplace();
    auto run = std::make_shared<WMove>(logged.date, 1, cardio);
    run->ttltm = 1200;
    run->caltype = 1;
    logged.moves->push_back(run);
    logged.setDate(logged.date);
    kvtest::LogInvariants::sumSets(logged);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(logged));
    auto read = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(read && read->moves && !read->moves->empty());
    ASSERT_FALSE((*read->moves)[0]->metItem);

    auto s = open(today, 1);
    ASSERT_TRUE(s->wmove());
    ASSERT_EQ(s->wmove()->ex->getIdn(), cardio->getIdn());
    EXPECT_TRUE(s->wmove()->metItem);
}

TEST_F(ExLogSessionTest, ANewMovesWeightUnitIsTheProfiles) {
    ASSERT_TRUE(weights);
    const UnitSystemCase cases[] = {
        {"English, no profile", 0, std::nullopt, 0},
        {"English, kilograms chosen", 0, 1, 1},
        {"Russian, no profile", 1, std::nullopt, 1},
        {"Russian, pounds chosen", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The weight alone speaks for the profile: the height is not given.
        for (int idn : {0, 15}) {
            auto msr = Msr::msrWithIdn(idn);
            msr->date = MsrProfile::kProfileDate;
            msr->val = idn == 0 && c.profileWeightUnits ? 80 : 0;
            msr->units = c.profileWeightUnits.value_or(0);
            ctx.model().measurements().msrSave(*msr);
        }
        ctx.language = c.lang;
        ctx.exlibState.exercise = weights;
        auto s = open(today);
        ASSERT_TRUE(s->wmove());
        EXPECT_EQ(s->person().msrSysDef(), c.wgtunit);
        EXPECT_EQ(s->wmove()->wgtunit, c.wgtunit);
        s.reset();
        // The exercise type's last logged unit would decide the next case.
        ASSERT_TRUE(ctx.model().log().exlogELDayDelete(ELDay::dateTimeForDate(today, 1)));
    }
}

}  // namespace
