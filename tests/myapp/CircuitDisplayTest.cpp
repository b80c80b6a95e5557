#include <gtest/gtest.h>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/timers/TimerCircuitController.h"
#include "Classes/timers/TimerController.h"
#include "Platform/ui/NavigationController.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/ui/DisplayClient.h"

using nlohmann::json;

namespace {

using CircuitDisplayTest = MyAppDisplayTest;

// A superset of two moves, two rounds of 30 s resting 15 s.
std::vector<std::shared_ptr<WMove>> circuitDisplayMoves() {
    std::vector<std::shared_ptr<WMove>> moves;
    int idn = 1;
    for (const char* name : {"Squat", "Press"}) {
        auto ex = std::make_shared<Exercise>();
        ex->idn = idn++;
        ex->name = name;
        ex->exType = Exercise::kTypeWeights;
        ex->logvals = 1 | 2 | 4 | 32;
        auto m = std::make_shared<WMove>(0, 1, ex);
        m->supset = 1;
        m->tag = 1;
        WMove::SetList sets;
        for (int s = 0; s < 2; ++s) {
            auto set = std::make_shared<WSet>();
            set->tm = 30;
            set->rest = 15;
            set->tag = 1;
            sets.push_back(set);
        }
        m->sets = std::move(sets);
        moves.push_back(m);
    }
    return moves;
}

TEST_F(CircuitDisplayTest, StartThroughTheDisplayRunsTheCountDownThenTheFirstExercise) {
    app->prefsRef().timerCountdown = 10;
    auto setUp = app->presentCircuit(*app->navController(), circuitDisplayMoves(), nullptr);
    ASSERT_NE(setUp, nullptr);
    loop.advance(1);
    tapNamed("btnSave");
    loop.advance(1);
    auto* timer = dynamic_cast<TimerController*>(setUp->presentedViewController());
    ASSERT_NE(timer, nullptr) << client->tree().dump(1);
    json tree = client->tree();
    auto task = shown(tree, "lblTask2");
    ASSERT_EQ(task.size(), 1u) << tree.dump(1);
    EXPECT_EQ(task[0].node->value("text", std::string()), fnd::localized("tmReadyGo"));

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
    EXPECT_EQ(app->navController()->presentedViewController(), setUp.get());
    EXPECT_EQ(app->prefsRef().timerInfo[0]->tmStart, 0);
    tapNamed("btnCancel");
    loop.advance(1);
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
}

}  // namespace
