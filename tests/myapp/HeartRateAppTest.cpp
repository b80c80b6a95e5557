/*
 * Plays a recorded strap over a simulated radio into the launched program and checks the monitor,
 * the heart-rate clock in slot 4, the rows stored in kvhr.db3 and the alarm raised in the
 * background. The launch is part of SetUp, so each test starts with a running program whose
 * heart-rate work has settled. Time passes in one-second steps, each followed by settling, so that
 * values arrive in order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/sensors/KVHRSession.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/UserNotificationCenter.h"
#include "tests/myapp/AppStrap.h"
#include "tests/myapp/TimerAppTest.h"
#include "tests/support/StoredRows.h"

namespace {

using Center = ui::UserNotificationCenter;

class HeartRateAppTest : public TimerAppTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(launch());
        kvtest::settleHr(*app, loop);
    }
    // Runs the strap for that many seconds, a second at a time.
    void play(int seconds) {
        // Settling after each second hands that second's values to the program before the next
        // ones are produced; one long advance would deliver them in a lump.
        for (int s = 0; s < seconds; ++s) {
            loop.advance(1);
            kvtest::settleHr(*app, loop);
        }
    }
    // Queries the database file itself, so values still held in memory are not counted.
    size_t storedRows() {
        return kvtest::storedRows((docs.path() / "kvhr.db3").string(), "SELECT dtstart FROM hr")
            .size();
    }
};

TEST_F(HeartRateAppTest, StartUpProbesTheRadioAndMakesNoMonitorUntilAsked) {
    EXPECT_EQ(app->sensors().btleSupportState(), 2);
    // Asking the session only looks, while sensors().hrMonitor() makes the monitor on demand when
    // the option is on, as the last check shows.
    EXPECT_FALSE(app->sensors().hrSession()->monitor());
    // The monitor option off: none is made.
    app->prefs().prefs.hrMonitorOn = false;
    EXPECT_FALSE(app->sensors().hrActive());
    EXPECT_FALSE(app->sensors().hrMonitor());
    app->prefs().prefs.hrMonitorOn = true;
    EXPECT_TRUE(app->sensors().hrMonitor());
}

TEST_F(HeartRateAppTest, AStrapRecordsRunsTheHeartRateClockAndStopsItWhenTheUserDisconnects) {
    auto strap = kvtest::connectStrap(*app, radio, loop, "sensors/intervals-20min.strap");
    ASSERT_TRUE(strap);
    EXPECT_NE(slot(4).tmStart, 0);
    // About 1157 days, so in practice the clock runs until it is stopped.
    EXPECT_EQ(slot(4).seconds, 99999999);
    play(130);
    EXPECT_TRUE(app->sensors().hrActive());
    EXPECT_GT(app->sensors().hrLastVal(), 0);
    // A row every few seconds: a program killed loses no more.
    const auto rows = storedRows();
    // The integer division drops the unfinished period at the end. Its values are still in memory
    // here and become the one extra row after the disconnection.
    EXPECT_EQ(rows, 130u / (KVHRRecorder::kSecsToSave + 1));
    EXPECT_FALSE(app->sensors().hrValsToGraph().empty());

    app->sensors().hrDisconnectByUser();
    kvtest::settleHr(*app, loop);
    EXPECT_EQ(app->sensors().hrMonitor()->state(), KVHRMonitor::Ready);
    EXPECT_TRUE(app->sensors().hrUserDisconnect());
    // Exact equality holds because settling does not move the clock.
    EXPECT_EQ(app->sensors().hrLastDisconnect(), clock.now());
    EXPECT_EQ(slot(4).tmStart, 0);
    EXPECT_FALSE(app->sensors().hrActive());
    EXPECT_EQ(storedRows(), rows + 1) << "the rest is written at the disconnection";
}

// While the workout is timed; after it, as on the end page, a rate outside the zone is no alarm.
TEST_F(HeartRateAppTest, InTheBackgroundARateOutsideTheZoneIsNotifiedWithItsBeep) {
    // The zone is 140 to 156, so the 158 fed below lies just above it.
    slot(4).hrZone = 0;
    slot(4).hrFrom = 140;
    slot(4).hrTo = 156;
    slot(4).volume = 1;
    ui::Application::shared().enterBackground();
    auto& center = Center::current();
    // Emptied so that the counts below concern only what the heart rate adds.
    center.removeAllPendingNotificationRequests();
    app->sensors().hrAddValues({HrValue(clock.now(), 158)});
    kvtest::settleHr(*app, loop);
    EXPECT_TRUE(center.pendingRequests().empty()) << "no workout clock runs";
    // Two days, so the workout clock is nowhere near its end in the three seconds that pass.
    slot(3).seconds = 172800;
    app->timers().startTimer(3, 0);
    loop.advance(3);
    app->sensors().hrAddValues({HrValue(clock.now(), 158)});
    kvtest::settleHr(*app, loop);
    ASSERT_EQ(center.pendingRequests().size(), 1u);
    const auto& request = center.pendingRequests()[0];
    EXPECT_EQ(request.userInfo,
              (std::map<std::string, std::string>{{"soundInd", "4"}, {"beep", "5"}}));
    EXPECT_EQ(request.soundName, "tm0_5_3.caf");
    EXPECT_EQ(request.body, fnd::Bundle::main().localizedString("hrOutOfRange"));
    // Without this, the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(request.body.empty());
}

}  // namespace
