/*
 * Checks how a circuit of moves becomes a timed plan and how that plan runs through the shared
 * timer slots. Each test makes moves, wraps them in a TimerCircuitLogic, builds a TimerCircuitPlan
 * and compares its steps. Two tests also start the plan against the test context and read the
 * pending notifications as offsets from the start. The order is build, then start, and after a
 * pause or resume record followed by createNotifs.
 */
#include "Classes/timers/TimerCircuitPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/timers/TimerCircuitLogic.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/UserNotificationCenter.h"
#include "tests/support/CircuitTestMoves.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A superset of `names`, each with `rounds` sets of `tm` seconds resting `rest` seconds.
TimerCircuitLogic::Moves planMoves(const std::string& names, int rounds, double tm, int rest) {
    // One move per character, so "BC" gives the two moves "B" and "C" with the same rounds, time
    // and rest.
    std::vector<kvtest::CircuitTestMove> moves;
    for (char n : names)
        moves.push_back({.name = std::string(1, n), .sets = rounds, .tm = tm, .rest = rest});
    return kvtest::circuitTestMoves(moves, 10);
}

class TimerCircuitPlanTest : public testing::Test {
  protected:
    // Each slot gets a fresh record, so values loaded by one test can't show up in the next. The
    // destructor switches the used count back while ctx is still alive.
    TimerCircuitPlanTest() {
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        ctx.setTimerMainUsedCount(true);
    }
    ~TimerCircuitPlanTest() override { ctx.setTimerMainUsedCount(false); }

    // Notification ends in whole seconds after `start`, sorted so that the order of queueing
    // doesn't matter. Set `start` before calling it, otherwise the offsets count from zero.
    std::vector<long long> pendingOffsets() {
        std::vector<long long> out;
        for (const auto& r : ui::UserNotificationCenter::current().pendingRequests())
            out.push_back(std::llround(ui::UserNotificationCenter::fireDate(r) - start));
        std::sort(out.begin(), out.end());
        return out;
    }
    // In a plan step taskId is the slot the step will run in. Once a step is loaded into a slot,
    // taskId there is the step's index in the plan instead.
    std::vector<int> slotsOf(const TimerCircuitPlan& plan) {
        std::vector<int> out;
        for (const auto& s : plan.steps()) out.push_back(s->taskId);
        return out;
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    double start = 0;
};

TEST_F(TimerCircuitPlanTest, TwoMovesTwoRoundsGiveStepsSlotsAndTexts) {
    TimerCircuitLogic logic(planMoves("BC", 2, 30, 15));
    TimerCircuitPlan plan;
    plan.build(logic, 10, nullptr, nullptr);
    // The count-down takes slot 1 and exercises take slot 0. The rest after B, inside a round,
    // goes to slot 1, and the rest after C, which ends the round, goes to slot 2.
    EXPECT_EQ(slotsOf(plan), (std::vector<int>{1, 0, 1, 0, 2, 0, 1, 0, 2}));
    const auto& steps = plan.steps();
    const std::string sec = fnd::localized("sec");
    EXPECT_EQ(steps[0]->taskInfo2, fnd::localized("tmReadyGo"));
    EXPECT_EQ(steps[0]->seconds, 10);
    // The label is the round, then the move's place in it: step 3 is the second move of round one,
    // step 5 the first move of round two.
    EXPECT_EQ(steps[1]->taskInfo1, "1.1.  B");
    EXPECT_EQ(steps[3]->taskInfo1, "1.2.  C");
    EXPECT_EQ(steps[5]->taskInfo1, "2.1.  B");
    EXPECT_FALSE(steps[1]->taskInfo2.empty());
    EXPECT_EQ(steps[1]->getVarAtInd(1), 0);
    EXPECT_EQ(steps[5]->getVarAtInd(2), 1);
    EXPECT_EQ(steps[5]->getVarAtInd(3), 10);
    EXPECT_EQ(steps[4]->getVarAtInd(0), 3);
    // The ready-go step announces the first exercise with its set.
    EXPECT_EQ(steps[0]->notifText, formatText(fnd::localized("tmStart_"),
                                              {steps[1]->taskInfo1 + " " + steps[1]->taskInfo2}));
    EXPECT_EQ(steps[0]->nextInfo1, steps[1]->taskInfo1);
    // An exercise announces its rest, a rest the next exercise, the last step the finish.
    const std::string rest15 = TimerCircuitPlan::restText(15);
    EXPECT_EQ(steps[1]->notifText, rest15);
    EXPECT_EQ(steps[1]->nextInfo2, rest15);
    EXPECT_EQ(steps[2]->taskInfo2, rest15);
    // Only the label is searched for, as the announcement holds more text around it.
    EXPECT_NE(steps[2]->notifText.find("1.2.  C"), std::string::npos);
    EXPECT_EQ(steps.back()->notifText, fnd::localized("wkFinish"));

    // 75 s is split into 1 min 15 sec, while exactly 60 s stays in seconds.
    const struct {
        int rest;
        std::string text;
    } rests[] = {{75, "1 " + fnd::localized("min") + " 15 " + sec}, {60, "60 " + sec}};
    for (const auto& r : rests)
        EXPECT_EQ(TimerCircuitPlan::restText(r.rest),
                  formatText(fnd::localized("tmRest_"), {r.text}));
}

TEST_F(TimerCircuitPlanTest, StartQueuesEveryStepAndPausesMoveLaterSteps) {
    TimerCircuitLogic logic(planMoves("BC", 2, 30, 15));
    TimerCircuitPlan plan;
    plan.build(logic, 10, nullptr, nullptr);
    // Rounded to a whole second so that tmStart can be compared for equality.
    start = std::round(ctx.clock().now());
    auto& slots = ctx.prefs.timerInfo;
    // The return value is the slot of the first step that runs, here the count-down's slot 1.
    ASSERT_EQ(plan.start(ctx, slots, start), 1);
    EXPECT_EQ(slots[1]->tmStart, start);
    EXPECT_EQ(slots[1]->taskId, 0);
    // The step ends: 10, then 40, 55, 85, 100, 130, 145, 175 and 190 s.
    EXPECT_EQ(pendingOffsets(), (std::vector<long long>{10, 40, 55, 85, 100, 130, 145, 175, 190}));
    const auto queued = ctx.callsNamed("queueTimer");
    // One queued timer per step, with the slot as first argument: step 0 goes to slot 1, step 4,
    // the rest that ends round one, to slot 2.
    ASSERT_EQ(queued.size(), 9u);
    EXPECT_EQ(queued[0].args, (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(queued[4].args, (std::vector<std::string>{"2", "0"}));

    // The count-down is paused 20 s in its 5th second.
    KVTimerInfo& s = *slots[1];
    // The pause is stamped with the snapped time, so snapToTime comes first. record then passes
    // the slot's state to the plan, and createNotifs queues from it.
    s.snapToTime(start + 5);
    s.setPausedAtSnapTime(true);
    plan.record(s);
    plan.createNotifs(ctx, slots, start + 5);
    EXPECT_EQ(pendingOffsets(), std::vector<long long>{});  // nothing while paused
    EXPECT_EQ(plan.currentTimer(start + 5), nullptr);
    s.snapToTime(start + 25);
    s.setPausedAtSnapTime(false);
    plan.record(s);
    plan.createNotifs(ctx, slots, start + 25);
    // Every end moves by the 20 s of the pause: 10 becomes 30 and 190 becomes 210. Step 1 starts
    // where the count-down now ends, at 30.
    EXPECT_EQ(pendingOffsets(), (std::vector<long long>{30, 60, 75, 105, 120, 150, 165, 195, 210}));
    EXPECT_EQ(plan.steps()[1]->tmStart, start + 30);

    // The count-down ends: the first exercise is current and goes into slot 0.
    int index = -1;
    // One second into the first exercise, which runs from 30 to 60.
    KVTimerInfo* current = plan.currentTimer(start + 31, &index);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(index, 1);
    TimerCircuitPlan::load(*slots[0], *current, index);
    EXPECT_EQ(slots[0]->tmStart, start + 30);
    EXPECT_EQ(slots[0]->taskId, 1);
    EXPECT_EQ(slots[0]->taskInfo1, "1.1.  B");
    EXPECT_EQ(slots[0]->getVarAtInd(3), 10);
}

TEST_F(TimerCircuitPlanTest, StepsOfNoTimeAreSkippedAndAPlanOfNoneDoesNotStart) {
    auto moves = planMoves("B", 2, 0, 30);
    TimerCircuitLogic logic(moves);
    TimerCircuitPlan plan;
    plan.build(logic, 0, nullptr, nullptr);
    // A count-down of 0 adds no step at all, but exercises of no time stay in the plan and are
    // passed over when it runs.
    EXPECT_EQ(slotsOf(plan), (std::vector<int>{0, 2, 0, 2}));
    ASSERT_TRUE(plan.runnable());
    start = std::round(ctx.clock().now());
    // The first exercise takes no time: its rest runs first, in slot 2.
    EXPECT_EQ(plan.start(ctx, ctx.prefs.timerInfo, start), 2);
    EXPECT_EQ(ctx.prefs.timerInfo[2]->taskId, 1);
    // Only the two rests end in a notification; the exercises of no time add none.
    EXPECT_EQ(pendingOffsets(), (std::vector<long long>{30, 60}));
    int index = -1;
    ASSERT_NE(plan.currentTimer(start + 31, &index), nullptr);
    // At 31 s the first rest, step 1, is over and step 2 takes no time, so the second rest is
    // current.
    EXPECT_EQ(index, 3);

    // No rests, no times, no count-down: nothing to run.
    TimerCircuitLogic none(planMoves("B", 2, 0, 0));
    TimerCircuitPlan empty;
    empty.build(none, 0, nullptr, nullptr);
    EXPECT_FALSE(empty.runnable());
    // With nothing to run, start reports -1 instead of a slot.
    EXPECT_EQ(empty.start(ctx, ctx.prefs.timerInfo, start), -1);
    TimerCircuitPlan noMoves;
    noMoves.build(TimerCircuitLogic({}), 0, nullptr, nullptr);
    EXPECT_TRUE(noMoves.steps().empty());
}

}  // namespace
