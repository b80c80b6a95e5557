/*
 * Lets a short timer's notification go off in front and checks that its sound appears in the tree
 * sent to the display, with the file and the time.
 */
#include <gtest/gtest.h>

#include "Classes/entities/KVTimerInfo.h"
#include "Platform/ui/UserNotificationCenter.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

using TimerSoundsDisplayTest = MyAppDisplayTest;

// There is no speaker: the display's bar lists what sounded.
TEST_F(TimerSoundsDisplayTest, ANotifiedTimerSoundShowsInTheDisplaysSoundList) {
    // The leave to notify is settled before the timer is queued.
    app->timers().requestNotifPermissionsAndAlert(false);
    ui::UserNotificationCenter::current().waitForAnswers();
    loop.runUntilIdle();
    const json before = client->tree();
    auto& timer = *app->prefs().prefs.timerInfo[0];
    timer.seconds = 2;
    timer.startAtTime(clock.now());
    app->timers().queueSingleTimerInd(0);
    loop.advance(3);
    const json after = client->tree(before["version"].get<std::uint64_t>());
    ASSERT_TRUE(after.contains("sounds")) << after.dump(1);
    ASSERT_FALSE(after["sounds"].empty());
    EXPECT_EQ(after["sounds"].back()["file"], "tm1_1_2.caf");
    // The sound came 2 seconds after the start and the clock now stands at 3, hence one second
    // back, give or take one.
    EXPECT_NEAR(after["sounds"].back()["time"].get<double>(), clock.now() - 1, 1);
}

}  // namespace
