/*
 * Checks in what order and at what time the run loops carry out delayed, posted, idle and timer
 * work, and when that work is dropped. With ManualRunLoop, time stands still until advance() moves
 * its ManualClock, so due times can be compared exactly and without waiting. The SystemRunLoop
 * tests use real time and threads, and depend on a call to stop() for run() to return. Owners are
 * passed as weak tokens of a Lifetime, so destroying the Lifetime ends the work tied to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/SystemRunLoop.h"
#include "Platform/foundation/Timer.h"

namespace {

using fnd::ManualClock;
using fnd::ManualRunLoop;

// One call on the loop, made before time moves. The delay is ignored for Post and CancelOwner.
struct Step {
    enum Kind { Perform, OneShot, Repeating, Post, CancelOwner } kind;
    double delay;
    std::string label;
    int owner;  // 0: none, 1 or 2: one of two lifetimes
};

// A list of steps, how far to advance afterwards, and the trace this has to leave.
struct OrderCase {
    const char* name;
    std::vector<Step> steps;
    double advance;
    std::string expected;  // "label@time" of each run, in order
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class RunLoopOrder : public testing::TestWithParam<OrderCase> {};

// Carries out the steps at time 100, advances once, and compares the trace that the callbacks
// wrote.
TEST_P(RunLoopOrder, RunsWorkInTimeOrderOnTheClock) {
    const OrderCase& c = GetParam();
    ManualClock clock(100);
    ManualRunLoop loop(clock);
    // Indexed directly by Step::owner, so entry 0 stays unused.
    fnd::Lifetime owners[3];
    std::vector<std::shared_ptr<fnd::Timer>> timers;
    std::string trace;
    auto record = [&](const std::string& label) {
        // The start value 100 is taken off, so traces count from 0. The cast loses nothing because
        // the due times in the table are whole seconds.
        trace += label + "@" + std::to_string(static_cast<int>(clock.now() - 100)) + " ";
    };
    for (const Step& s : c.steps) {
        // An empty weak pointer means that the work has no owner. It must not be mistaken for an
        // owner that is gone, whose work is dropped.
        std::weak_ptr<void> owner = s.owner ? owners[s.owner].token() : std::weak_ptr<void>{};
        switch (s.kind) {
            case Step::Perform:
                loop.performAfter(
                    s.delay, [&, s] { record(s.label); }, owner);
                break;
            case Step::OneShot:
            case Step::Repeating:
                timers.push_back(loop.scheduleTimer(
                    s.delay, s.kind == Step::Repeating, [&, s](fnd::Timer&) { record(s.label); },
                    owner));
                break;
            case Step::Post:
                loop.post([&, s] { record(s.label); });
                break;
            case Step::CancelOwner:
                loop.cancelPerforms(owner);
                break;
        }
    }
    loop.advance(c.advance);
    EXPECT_EQ(trace, c.expected);
    // The clock ends at the requested time even if nothing was due then: "NotYetDueStays" stops at
    // 104.5 with its work still waiting for 105.
    EXPECT_EQ(clock.now(), 100 + c.advance);
}

// Work due at the same time runs in the order it was scheduled. In "RepeatingFiresEveryInterval" p
// precedes r at 2, because the timer's second turn was set up when it fired at 1, after p was
// scheduled. In the cancel case "a" is dropped, while "t" still runs although it has the same
// owner, as cancelPerforms leaves timers alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunLoopOrder,
    testing::Values(
        OrderCase{
            "ByDueTime", {{Step::Perform, 2, "b", 0}, {Step::Perform, 1, "a", 0}}, 3, "a@1 b@2 "},
        OrderCase{
            "EqualTimesFirstScheduledFirst",
            {{Step::Perform, 1, "a", 0}, {Step::OneShot, 1, "t", 0}, {Step::Perform, 1, "b", 0}},
            1,
            "a@1 t@1 b@1 "},
        OrderCase{"PostedBeforeDueWork",
                  {{Step::Perform, 0, "due", 0}, {Step::Post, 0, "posted", 0}},
                  0,
                  "posted@0 due@0 "},
        OrderCase{"NotYetDueStays", {{Step::Perform, 5, "a", 0}}, 4.5, ""},
        OrderCase{"NegativeDelayRunsNow", {{Step::Perform, -3, "a", 0}}, 0, "a@0 "},
        OrderCase{"RepeatingFiresEveryInterval",
                  {{Step::Repeating, 1, "r", 0}, {Step::Perform, 2, "p", 0}},
                  3.5,
                  "r@1 p@2 r@2 r@3 "},
        OrderCase{"CancelDropsOnlyThatOwnersPerforms",
                  {{Step::Perform, 1, "a", 1},
                   {Step::Perform, 1, "b", 2},
                   {Step::OneShot, 1, "t", 1},
                   {Step::Perform, 1, "free", 0},
                   {Step::CancelOwner, 0, "", 1}},
                  2,
                  "b@1 t@1 free@1 "},
        OrderCase{"CancelWithoutOwnerDropsNothing",
                  {{Step::Perform, 1, "a", 0}, {Step::CancelOwner, 0, "", 0}},
                  1,
                  "a@1 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunLoop, WorkOfAGoneOwnerNeverRuns) {
    ManualClock clock;
    ManualRunLoop loop(clock);
    auto owner = std::make_unique<fnd::Lifetime>();
    int runs = 0;
    loop.performAfter(
        1, [&] { ++runs; }, owner->token());
    auto timer = loop.scheduleTimer(
        1, true, [&](fnd::Timer&) { ++runs; }, owner->token());
    owner.reset();
    // The timer becomes invalid as soon as its owner is gone, before the loop gets another turn.
    EXPECT_FALSE(timer->isValid());
    loop.advance(5);
    EXPECT_EQ(runs, 0);
}

// Work that falls due inside the span being advanced over still runs, at its own time: the
// callback at 1 schedules one for 2, and both lie within the 3 seconds.
TEST(RunLoop, WorkScheduledDuringAdvanceRunsInTheSameAdvance) {
    ManualClock clock;
    ManualRunLoop loop(clock);
    std::vector<double> times;
    loop.performAfter(1, [&] {
        times.push_back(clock.now());
        loop.performAfter(1, [&] { times.push_back(clock.now()); });
        // The minus sign marks the posted call in the list. It runs at 1, before the clock moves
        // on to 2.
        loop.post([&] { times.push_back(-clock.now()); });
    });
    loop.advance(3);
    EXPECT_EQ(times, (std::vector<double>{1, -1, 2}));
}

// Idle work asked for from within idle work waits for the next turn; otherwise work that keeps
// asking would hold the loop forever.
TEST(RunLoop, IdleWorkWaitsForDueWorkAndRunsOncePerAsking) {
    ManualClock clock;
    ManualRunLoop loop(clock);
    std::string trace;
    loop.performAfter(1, [&] { trace += "timed "; });
    loop.performWhenIdle([&] {
        trace += "idle ";
        loop.performWhenIdle([&] { trace += "again "; });
    });
    loop.advance(2);
    EXPECT_EQ(trace, "timed idle ");
    loop.runUntilIdle();
    // The second call adds nothing to the trace, since a request is used up by one run.
    loop.runUntilIdle();
    EXPECT_EQ(trace, "timed idle again ");
}

// A timer set quiet does not count as a change by itself, so its firings at 10, 20 and 30 leave
// looks at 0. At 40 it also posts work, and that wakes the observer; the ordinary timer at 41 does
// so too.
TEST(RunLoop, OnlyWorkThatMayChangeWhatIsShownWakesTheIdleObservers) {
    ManualClock clock;
    ManualRunLoop loop(clock);
    fnd::Lifetime watching;
    int looks = 0;
    loop.observeIdle([&] { ++looks; }, watching.token());
    bool post = false;
    auto quiet = loop.scheduleTimer(
        10, true,
        [&](fnd::Timer&) {
            if (post) loop.post([] {});
        },
        watching.token());
    quiet->setQuiet(true);
    loop.advance(30);
    EXPECT_EQ(looks, 0);
    post = true;
    loop.advance(10);
    EXPECT_EQ(looks, 1);
    loop.scheduleTimer(1, false, [](fnd::Timer&) {});
    loop.advance(1);
    EXPECT_EQ(looks, 2);
}

TEST(Timer, InvalidateFromItsOwnCallbackStopsRepeating) {
    ManualClock clock;
    ManualRunLoop loop(clock);
    int fires = 0;
    auto timer = loop.scheduleTimer(1, true, [&](fnd::Timer& t) {
        // Ten seconds would allow ten firings; the second one ends the timer while its callback is
        // still running.
        if (++fires == 2) t.invalidate();
    });
    loop.advance(10);
    EXPECT_EQ(fires, 2);
    EXPECT_FALSE(timer->isValid());
}

TEST(Timer, InvalidateFromOutsideStopsAndReleasesCallback) {
    ManualClock clock;
    ManualRunLoop loop(clock);
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    auto timer = loop.scheduleTimer(1, true, [held](fnd::Timer&) { ++*held; });
    // From here the callback holds the sole reference, so watch shows whether the callback still
    // exists.
    held.reset();
    loop.advance(2);
    EXPECT_EQ(*watch.lock(), 2);
    timer->invalidate();
    // Invalidating frees the callback at once, although the timer object itself is still held
    // here.
    EXPECT_TRUE(watch.expired());
    loop.advance(2);
    EXPECT_FALSE(timer->isValid());
}

TEST(Timer, LoopKeepsTimerWhenCallerDropsIt) {
    ManualClock clock;
    ManualRunLoop loop(clock);
    int fires = 0;
    // The returned pointer is dropped on purpose, so the loop's own reference has to keep the
    // timer going.
    loop.scheduleTimer(1, true, [&](fnd::Timer&) { ++fires; });
    loop.advance(3);
    EXPECT_EQ(fires, 3);
}

// The repeating timer adds 1 and the one-shot 10, so the sum tells which fired: 11 after both are
// fired by hand, then 12 after the scheduled turn at 2. A one-shot that fired again would give 22.
TEST(Timer, FireByHandKeepsRepeatingScheduleAndEndsOneShot) {
    ManualClock clock;
    ManualRunLoop loop(clock);
    int fires = 0;
    auto repeating = loop.scheduleTimer(2, true, [&](fnd::Timer&) { ++fires; });
    auto oneShot = loop.scheduleTimer(2, false, [&](fnd::Timer&) { fires += 10; });
    repeating->fire();
    oneShot->fire();
    EXPECT_EQ(fires, 11);
    EXPECT_TRUE(repeating->isValid());
    EXPECT_FALSE(oneShot->isValid());
    EXPECT_EQ(repeating->fireDate(), 2);
    loop.advance(2);
    EXPECT_EQ(fires, 12);
}

// The counters need no lock as long as the loop keeps its promise, because the posted work runs on
// this thread, inside run().
TEST(SystemRunLoop, RunsWorkPostedFromAnotherThreadOnItsOwnThread) {
    fnd::SystemRunLoop loop;
    const auto loopThread = std::this_thread::get_id();
    int runs = 0;
    bool allOnLoopThread = true;
    std::thread poster([&] {
        for (int i = 0; i < 200; ++i) {
            loop.post([&] {
                ++runs;
                allOnLoopThread = allOnLoopThread && std::this_thread::get_id() == loopThread;
            });
        }
        // Posted last, so the loop stops after the 200 calls before it have run.
        loop.post([&] { loop.stop(); });
    });
    loop.run();
    poster.join();
    EXPECT_EQ(runs, 200);
    EXPECT_TRUE(allOnLoopThread);
}

TEST(SystemRunLoop, TimerWakesTheLoop) {
    fnd::SystemRunLoop loop;
    // Taken before the timer is scheduled, so the measured span cannot come out shorter than the
    // delay.
    const double start = loop.now();
    double firedAt = 0;
    loop.scheduleTimer(0.02, false, [&](fnd::Timer&) {
        firedAt = loop.now();
        loop.stop();
    });
    loop.run();
    EXPECT_GE(firedAt - start, 0.02);
}

// A stop requested while the loop is not running is remembered for the next run.
TEST(SystemRunLoop, StopBeforeRunEndsTheNextRun) {
    fnd::SystemRunLoop loop;
    loop.stop();
    loop.run();  // returns at once instead of waiting forever
    SUCCEED();
}

}  // namespace

// Compares the answers of isCurrent() on the loop's own thread and on another one. assertCurrent()
// is expected to abort on the wrong thread in builds without NDEBUG, so the death test is compiled
// for those alone.
TEST(RunLoopThreadCheck, KnowsItsThreadAndStopsWorkOfOthersInDebugBuilds) {
    ManualClock clock;
    ManualRunLoop loop(clock);
    EXPECT_TRUE(loop.isCurrent());
    loop.assertCurrent();
    bool elsewhere = true;
    std::thread([&] { elsewhere = loop.isCurrent(); }).join();
    EXPECT_FALSE(elsewhere);
#ifndef NDEBUG
    // This style runs the test binary afresh for the death test instead of just forking, which
    // matters in a process that uses threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([&] { loop.assertCurrent(); }).join(), "run loop's thread");
#endif
}
