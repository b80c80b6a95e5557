/*
 * Follows a set's rest timer from the log to its own screen: a rest time is typed, the timer
 * button on the bar over the keyboard is tapped, and the plus button of the presented screen
 * lengthens the timer. The result is checked both in the shown text and in the stored slot.
 */
#include <gtest/gtest.h>

#include "Classes/context/KVTimerServices.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/TimerController.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

using TimerScreenDisplayTest = MyAppDisplayTest;

// The rest field's bar starts the set's rest timer and opens its screen, whose plus button
// lengthens it.
TEST_F(TimerScreenDisplayTest, TheRestFieldsTimerButtonOpensTheSetsRestTimer) {
    app->prefs().prefs.timerExpand = true;
    const auto ex = weightsExercise();
    ASSERT_TRUE(ex);
    ASSERT_NE(openTodaysLog(ex), nullptr);
    tapNamed("edtRest", 0);
    const json typing = client->tree();
    const auto rest = shown(typing, "edtRest");
    ASSERT_FALSE(rest.empty());
    // The range covers the whole present text, so 60 replaces whatever the field held instead of
    // being added to it.
    post({{"type", "text"},
          {"view", (*rest[0].node)["id"]},
          {"start", 0},
          {"length", rest[0].node->value("text", std::string()).size()},
          {"text", "60"}});
    loop.advance(1);
    // The bar's type button is the timer's.
    auto& type = app->pickers().btnPickerType();
    ASSERT_FALSE(type.isHidden());
    // Converting to no view gives window coordinates, and the tap goes to the button's centre by
    // point, not by view id.
    const auto f = type.convertRectTo(type.bounds(), nullptr);
    post({{"type", "tap"}, {"x", f.x + f.width / 2}, {"y", f.y + f.height / 2}});
    loop.advance(1);
    auto* screen = dynamic_cast<TimerController*>(app->navController()->presentedViewController());
    ASSERT_NE(screen, nullptr) << client->tree().dump(1);
    // The rest timer opened here is slot 1, the one read and stopped below.
    EXPECT_EQ(screen->timerInd(), 1);

    tapNamed("btnHdrTimePlus");
    const json tree = client->tree();
    const auto length = shown(tree, "edtHdrTime");
    ASSERT_EQ(length.size(), 1u) << tree.dump(1);
    // Plus adds 15 seconds: 60 becomes 75, shown as 1:15.
    EXPECT_EQ(length[0].node->value("text", std::string()), "1:15");
    EXPECT_EQ(app->prefsRef().timerInfo[1]->seconds, 75);
    app->screenContext().timers.stopTimer(1);
    loop.advance(1);
}

}  // namespace
