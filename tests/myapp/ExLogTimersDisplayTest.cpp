/*
 * Types a rest of 90 s into a set, starts the rest timer from that row, stops it 42 s later and
 * checks that the measured rest replaces the typed one. Time passes by advancing the run loop, so
 * the steps depend on its clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/TimerController.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/NavigationController.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

using ExLogTimersDisplayTest = MyAppDisplayTest;

// A weights exercise whose set rows have a rest, and so the rest timer's start button.
std::shared_ptr<Exercise> restTimedExercise(KVModel& kv) {
    // Takes the first exercise of type 2 whose collected actLogVals has bit 4; null when no id
    // below 500 fits, which the test asserts against.
    for (int idn = 1; idn < 500; ++idn) {
        auto ex = kv.exercises().exByIdn(idn, true);
        if (!ex || ex->getExType() != 2) continue;
        WMove m(0, 0, ex);
        m.collectActLogVals();
        if (m.actLogVals & 4) return ex;
    }
    return nullptr;
}

TEST_F(ExLogTimersDisplayTest, TheRestTimerStoppedAfter42SecondsLeavesARestOf42) {
    app->prefs().prefs.timerExpand = true;
    const auto ex = restTimedExercise(*app->kv());
    ASSERT_TRUE(ex);
    auto* log = openTodaysLog(ex);
    ASSERT_NE(log, nullptr);
    const std::string key = std::to_string(log->session().dtPerformed());

    // The first set gets a weight and a rest of 90 s, typed through the display.
    for (const auto& [name, text] : {std::pair{"edtWeight", "50"}, std::pair{"edtRest", "90"}}) {
        tapNamed(name, 0);
        const json tree = client->tree();
        const auto fields = shown(tree, name);
        ASSERT_FALSE(fields.empty());
        // The range covers the field's whole current text, so the typed value replaces it instead
        // of joining it: over a three-character text the length is 3.
        post({{"type", "text"},
              {"view", (*fields[0].node)["id"]},
              {"start", 0},
              {"length", fields[0].node->value("text", std::string()).size()},
              {"text", text}});
        post({{"type", "endEditing"}});
    }
    tapNamed("btnEdtRest", 0);
    loop.advance(1);
    auto* timer = dynamic_cast<TimerController*>(app->navController()->presentedViewController());
    ASSERT_NE(timer, nullptr) << client->tree().dump(1);
    // Index 1 is both the screen's timer and its timerInfo entry, whose 90 seconds come from the
    // rest typed above.
    EXPECT_EQ(timer->timerInd(), 1);
    EXPECT_EQ(app->prefsRef().timerInfo[1]->seconds, 90);

    // Stopped 42 s after it started (the start is on a whole second).
    loop.advance(app->prefsRef().timerInfo[1]->tmStart + 42.1 - fnd::mainLoop().now());
    tapNamed("btnStop1");
    loop.advance(1);
    // Stopping must also close the timer's screen.
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    EXPECT_EQ(
        rows("SELECT rest FROM exlogset WHERE dt = " + key + " AND movenum = 1 AND setnum = 1"),
        (std::vector<std::vector<std::string>>{{"42"}}));
}

}  // namespace
