/*
 * Connects a recorded heart rate strap to the application under test. connectStrap() stores the
 * strap's identifier in the preferences, puts the replay on the simulated radio and starts a scan,
 * calling settleHr() after each step so that the work it set off is done.
 */
#include "tests/myapp/AppStrap.h"

#include <gtest/gtest.h>

#include <variant>

#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRSession.h"
#include "Classes/sensors/KVSensorCenter.h"
#include "MyApp/MyApp.h"
#include "Platform/bluetooth/RecordedStrap.h"
#include "Platform/bluetooth/StrapReplay.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "tests/support/FixtureText.h"

namespace kvtest {

void settleHr(MyApp& app, fnd::ManualRunLoop& loop) {
    for (int i = 0; i < 8; ++i) {
        // Work on the queue can post to the loop and the other way round, hence several rounds.
        // The session is looked up anew in each, as a round may change it.
        if (KVHRMonitor* m =
                app.sensors().hrSession() ? app.sensors().hrSession()->monitor() : nullptr)
            m->centralQueue().barrier();
        loop.runUntilIdle();
    }
}

std::unique_ptr<bt::StrapReplay> connectStrap(MyApp& app, bt::SimulatedRadio& radio,
                                              fnd::ManualRunLoop& loop,
                                              const std::string& fixture) {
    auto parsed = bt::RecordedStrap::parse(fixtureText(fixture));
    auto* strap = std::get_if<bt::RecordedStrap>(&parsed);
    if (!strap) {
        // ADD_FAILURE, unlike the ASSERT macros, can be used in a function that returns a value.
        ADD_FAILURE() << fixture << " is no strap";
        return nullptr;
    }
    app.prefsTexts().hrDevices = strap->identifier;
    auto replay = std::make_unique<bt::StrapReplay>(radio, *strap, loop);
    settleHr(app, loop);
    KVHRMonitor* monitor = app.sensors().hrMonitor();
    if (!monitor) {
        ADD_FAILURE() << "no monitor: Bluetooth LE support " << app.sensors().btleSupportState();
        return replay;
    }
    monitor->scan();
    settleHr(app, loop);
    EXPECT_EQ(monitor->state(), KVHRMonitor::Connected);
    return replay;
}

}  // namespace kvtest
