/*
 * Starts a circuit of two exercises from its set-up screen and follows it through the display:
 * count-down, first exercise, stop and close. The timer is presented on top of the set-up, which
 * is itself presented by the navigation controller, so the two are closed one after the other.
 */
#include <gtest/gtest.h>

#include "Classes/context/TimersOpeners.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/TimerCircuitController.h"
#include "Classes/timers/TimerController.h"
#include "Platform/ui/NavigationController.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/CircuitTestMoves.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

using CircuitDisplayTest = MyAppDisplayTest;

TEST_F(CircuitDisplayTest, StartThroughTheDisplayRunsTheCountDownThenTheFirstExercise) {
    app->prefs().prefs.timerCountdown = 10;
    auto setUp = app->screenContext().open.timers.presentCircuit(
        *app->navController(), kvtest::circuitTestMoves({{.name = "Squat"}, {.name = "Press"}}),
        nullptr);
    ASSERT_NE(setUp, nullptr);
    loop.advance(1);
    tapNamed("btnSave");
    loop.advance(1);
    auto* timer = dynamic_cast<TimerController*>(setUp->presentedViewController());
    ASSERT_NE(timer, nullptr) << client->tree().dump(1);
    // The tree is a picture of one moment, so it is fetched again after time has moved.
    json tree = client->tree();
    auto task = shown(tree, "lblTask2");
    ASSERT_EQ(task.size(), 1u) << tree.dump(1);
    EXPECT_EQ(task[0].node->value("text", std::string()), fnd::localized("tmReadyGo"));

    // With the second that passed after Save this makes 11 seconds, one more than the count-down
    // of 10.
    loop.advance(10);
    tree = client->tree();
    task = shown(tree, "lblTask1");
    ASSERT_EQ(task.size(), 1u) << tree.dump(1);
    EXPECT_EQ(task[0].node->value("text", std::string()), "1.1.  Squat");
    EXPECT_EQ(timer->timerInd(), 0);

    // Once the exercise's picture has gone, Stop ends the run; the set-up's Close closes it.
    loop.advance(5);
    tapNamed("btnStop1");
    loop.advance(1);
    EXPECT_EQ(setUp->presentedViewController(), nullptr);
    // Stop takes away just the timer; the set-up must still be there to be closed by its own
    // button.
    EXPECT_EQ(app->navController()->presentedViewController(), setUp.get());
    EXPECT_EQ(app->prefsRef().timerInfo[0]->tmStart, 0);
    tapNamed("btnCancel");
    loop.advance(1);
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
}

}  // namespace
