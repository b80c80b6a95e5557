/*
 * Checks how timer ends become notifications, through the application's local notifications on
 * system 9.3 and through the notification center on the newer interface. Tests that need a certain
 * system or answer call device() before launch(). The timers are then started and queued by hand,
 * and the clock is advanced to the moment of delivery. Answers of the newer interface come on
 * another thread and take effect only when the main loop runs, so those tests call answers()
 * before looking at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Classes/entities/KVTimerInfo.h"
#include "Classes/timers/KVTimerNotifier.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/SystemSounds.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/UserNotificationCenter.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/myapp/TimerAppTest.h"

namespace {

using Center = ui::UserNotificationCenter;

class TimerNotifsTest : public TimerAppTest {
  protected:
    // The device before launch: its system version and the user's answer to notifying.
    void device(const std::string& system, bool allowed) {
        // The version decides the path taken: 9.3 leads to the older interface, 12.0 to the
        // notification center.
        auto profile = ui::DeviceProfile::phone375x667();
        profile.systemVersion = system;
        profile.notificationsAllowed = allowed;
        ui::Device::setProfile(profile);
    }
    // Starts the slot for `seconds` now and queues its notifications.
    void start(int i, int seconds) {
        slot(i).seconds = seconds;
        // The slot is started before it is queued, since a slot that is not running gets no
        // notifications.
        slot(i).startAtTime(clock.now());
        app->timers().queueSingleTimerInd(i);
    }
    // A complaint is shown as a balloon, so the number of popovers in the window is the number of
    // complaints now on screen.
    size_t complaints() {
        ui::testing::Driver driver(loop, *app->window());
        return driver.findAll<ui::PopoverView>().size();
    }
    // File names without their folders, in the order they were played.
    std::vector<std::string> playedFiles() {
        std::vector<std::string> out;
        for (const auto& p : fnd::SystemSounds::shared().played())
            out.push_back(p.file.filename().string());
        return out;
    }
};

TEST_F(TimerNotifsTest, OlderInterfaceCountsRequestsAndComplainsAtEveryThird) {
    device("9.3", false);
    ASSERT_TRUE(launch());
    auto& application = ui::Application::shared();
    using App = ui::Application;
    // The asked count goes 1, 2, 3 and back to 1. The complaint comes with the step back, at the
    // fourth and seventh requests, and those ask for all three types; the very first request also
    // has count 1 but brings no complaint.
    const struct {
        int count;
        unsigned types;
        bool complaint;
    } steps[] = {{1, App::NotifyBadge | App::NotifySound, false},
                 {2, App::NotifyBadge | App::NotifySound, false},
                 {3, App::NotifySound | App::NotifyAlert, false},
                 {1, App::NotifyBadge | App::NotifySound | App::NotifyAlert, true},
                 {2, App::NotifyBadge | App::NotifySound, false},
                 {3, App::NotifySound | App::NotifyAlert, false},
                 {1, App::NotifyBadge | App::NotifySound | App::NotifyAlert, true}};
    ui::testing::Driver driver(loop, *app->window());
    for (const auto& s : steps) {
        SCOPED_TRACE(s.count);
        app->timers().requestNotifPermissionsAndAlert(true);
        // Lets the balloon appear, if there is to be one, before it is counted.
        driver.settle();
        EXPECT_EQ(app->prefsRef().notifPermsAsked, s.count);
        ASSERT_FALSE(application.registeredNotificationTypes().empty());
        EXPECT_EQ(application.registeredNotificationTypes().back(), s.types);
        ASSERT_EQ(complaints(), s.complaint ? 1u : 0u);
        if (!s.complaint) continue;
        const auto labels = driver.findAll<ui::Label>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const ui::Label* l) {
            return l->attributedText().plainText().find("Timer sounds are off") !=
                   std::string::npos;
        }));
        // The person taps beside the balloon.
        ASSERT_TRUE(driver.tapAt(gfx::Point{5, app->window()->frame().height - 5}))
            << driver.lastError();
        // The balloon must be gone before the next step, which expects none.
        driver.settle();
        EXPECT_EQ(complaints(), 0u);
    }
}

TEST_F(TimerNotifsTest, OlderInterfaceAllowingSoundsAsksNoMore) {
    device("9.3", true);
    ASSERT_TRUE(launch());
    app->timers().requestNotifPermissionsAndAlert(true);
    app->timers().requestNotifPermissionsAndAlert(true);
    // Once sounds are allowed the second request neither registers again nor raises the count.
    EXPECT_EQ(ui::Application::shared().registeredNotificationTypes().size(), 1u);
    EXPECT_EQ(app->prefsRef().notifPermsAsked, 1);
}

TEST_F(TimerNotifsTest, OlderInterfaceDeliversWhenTheClockReachesIt) {
    device("9.3", true);
    ASSERT_TRUE(launch());
    fnd::SystemSounds::shared().reset();
    start(0, 3);
    auto& application = ui::Application::shared();
    ASSERT_EQ(application.scheduledLocalNotifications().size(), 1u);
    EXPECT_EQ(application.scheduledLocalNotifications()[0].soundName, "tm1_1_2.caf");
    // The timer ends at 3 seconds: nothing is delivered at 2.8, and at 3.1 the notification is
    // there and its sound has been played.
    loop.advance(2.8);
    EXPECT_TRUE(application.deliveredLocalNotifications().empty());
    loop.advance(0.3);
    ASSERT_EQ(application.deliveredLocalNotifications().size(), 1u);
    EXPECT_TRUE(application.deliveredLocalNotifications()[0].active);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"tm1_1_2.caf"});
}

TEST_F(TimerNotifsTest, NewerInterfaceRefusalComplainsOnTheMainThreadOnly) {
    device("12.0", false);
    ASSERT_TRUE(launch());
    // From 3 the next request takes the count back to 1, which is the step that complains, so a
    // single request is enough here.
    app->prefs().prefs.notifPermsAsked = 3;
    app->timers().requestNotifPermissionsAndAlert(true);
    // Waits for the answer without running the main loop, which leaves the work posted to the main
    // thread undone.
    Center::current().waitForAnswers();
    // Answered on the other thread: nothing has been shown from there.
    EXPECT_EQ(complaints(), 0u);
    EXPECT_EQ(app->prefsRef().notifPermsAsked, 3);
    // The main thread counts, then reads the settings, answered on the other thread again.
    answers();
    EXPECT_EQ(app->prefsRef().notifPermsAsked, 1);
    answers();
    EXPECT_EQ(complaints(), 1u);
    EXPECT_TRUE(app->timers().notifier().notificationsRefused());
    EXPECT_EQ(Center::current().delegate(),
              static_cast<ui::UserNotificationCenterDelegate*>(&app->timers()));
}

TEST_F(TimerNotifsTest, NewerInterfaceInFrontPlaysTheSoundOnlyAndInTheBackgroundDelivers) {
    ASSERT_TRUE(launch());
    app->timers().requestNotifPermissionsAndAlert(false);
    answers();
    fnd::SystemSounds::shared().reset();
    fnd::LogCapture log;
    start(1, 5);
    auto& center = Center::current();
    ASSERT_EQ(center.pendingRequests().size(), 1u);
    const auto& request = center.pendingRequests()[0];
    EXPECT_EQ(request.identifier, "I" + std::to_string(static_cast<long long>(clock.now() + 5)));
    EXPECT_EQ(request.soundName, "tm1_2_2.caf");
    // The soundInd names the slot, counted from 0.
    EXPECT_EQ(request.userInfo, (std::map<std::string, std::string>{{"soundInd", "1"}}));
    // The trigger holds whole seconds.
    loop.advance(4.8);
    EXPECT_TRUE(center.delivered().empty());
    loop.advance(0.2);
    ASSERT_EQ(center.delivered().size(), 1u);
    EXPECT_TRUE(center.delivered()[0].inFront);
    // In front, the notification is presented by its sound alone, which is why the file also
    // appears among those played.
    EXPECT_EQ(center.delivered()[0].presentation, Center::PresentSound);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"tm1_2_2.caf"});
    EXPECT_TRUE(log.contains("sound: tm1_2_2.caf"));

    start(1, 5);
    ui::Application::shared().enterBackground();
    loop.advance(6);
    ASSERT_EQ(center.delivered().size(), 2u);
    EXPECT_FALSE(center.delivered()[1].inFront);
    // The second end came in the background: it was delivered, but the program played no sound of
    // its own, so the list still holds only the first.
    EXPECT_EQ(playedFiles().size(), 1u);
}

TEST_F(TimerNotifsTest, EveryRunningCountDownKeepsItsNotifications) {
    ASSERT_TRUE(launch());
    app->prefs().prefs.timerBeeps = 1;
    auto& center = Center::current();
    // Gives the slots that have requests waiting. A slot with several requests appears once, so
    // the set tells whose notifications survive, not how many.
    const auto soundInds = [&center] {
        std::set<std::string> out;
        for (const auto& r : center.pendingRequests()) out.insert(r.userInfo.at("soundInd"));
        return out;
    };
    start(0, 60);
    EXPECT_EQ(center.pendingRequests().size(), 5u);
    EXPECT_EQ(soundInds(), std::set<std::string>{"0"});
    start(1, 135);
    start(2, 30);
    // Queuing one slot leaves the requests of the others in place.
    EXPECT_EQ(soundInds(), (std::set<std::string>{"0", "1", "2"}));
    app->timers().stopTimer(2);
    // Here the other two timers are still running, and stopping slot 2 takes away only its own
    // requests.
    EXPECT_EQ(soundInds(), (std::set<std::string>{"0", "1"}));

    // A paused timer and a stopwatch have none.
    slot(1).snapToTime(clock.now());
    slot(1).setPausedAtSnapTime(true);
    // Queuing a slot again brings its requests in line with its present state; for a paused one
    // that means removing them.
    app->timers().queueSingleTimerInd(1);
    EXPECT_EQ(soundInds(), std::set<std::string>{"0"});
    start(2, WsTimerInfo::kCountUp);
    EXPECT_EQ(soundInds(), std::set<std::string>{"0"});
    slot(0).stopAtSnapTime();
    app->timers().queueSingleTimerInd(0);
    EXPECT_TRUE(center.pendingRequests().empty());
}

// Timer 2 started, then timer 3: both ends are heard.
TEST_F(TimerNotifsTest, TwoTimersStartedOneAfterTheOtherAreBothHeard) {
    ASSERT_TRUE(launch());
    app->timers().requestNotifPermissionsAndAlert(false);
    answers();
    // Slot 1 ends 135 seconds from now and slot 2, started 3 seconds later, at 23. The clock goes
    // on to 143, past both, and the sounds come in the order of the ends, not of the starts.
    start(1, 135);
    loop.advance(3);
    start(2, 20);
    loop.advance(140);
    std::vector<std::string> heard;
    for (const auto& d : Center::current().delivered())
        heard.push_back(d.request.userInfo.at("soundInd"));
    EXPECT_EQ(heard, (std::vector<std::string>{"2", "1"}));
}

TEST_F(TimerNotifsTest, ASilentTimerMakesAndPlaysNothing) {
    ASSERT_TRUE(launch());
    fnd::SystemSounds::shared().reset();
    slot(2).volume = 0.2;
    slot(2).disposeSounds();
    // Tries each beep from 0 to 5, so that neither the lap end nor a warning slips through at this
    // volume.
    for (int beep = 0; beep <= 5; ++beep) app->timers().playTimerSound(2, beep);
    EXPECT_TRUE(playedFiles().empty());
    EXPECT_EQ(slot(2).soundId(), 0u);
    start(2, 30);
    // The notification is still queued; only its sound is left out.
    ASSERT_EQ(Center::current().pendingRequests().size(), 1u);
    EXPECT_FALSE(Center::current().pendingRequests()[0].soundName);
}

// A lap end of one timer and a warning of the next in the same second: the circuit's steps.
TEST_F(TimerNotifsTest, AWarningNeverReplacesALapEndQueuedBefore) {
    ASSERT_TRUE(launch());
    app->prefs().prefs.timerBeeps = 2;
    // The first timer's lap ends in 10 seconds, when the second has 20 of its 30 left and is due a
    // warning. Both fall on the same second and so on the same identifier.
    KVTimerInfo first;
    first.seconds = 10;
    first.volume = 0.66;
    first.startAtTime(clock.now());
    KVTimerInfo second;
    second.seconds = 30;
    second.volume = 0.66;
    second.startAtTime(clock.now());
    // The order matters: the lap end is queued first, and the warning queued after it must not
    // take its place.
    app->timers().queueTimer(first, 0, 0);
    app->timers().queueTimer(second, 0, 0);
    const std::string end = "I" + std::to_string(static_cast<long long>(clock.now() + 10));
    const auto& pending = Center::current().pendingRequests();
    const auto it = std::find_if(pending.begin(), pending.end(),
                                 [&end](const auto& r) { return r.identifier == end; });
    ASSERT_NE(it, pending.end());
    EXPECT_EQ(it->soundName, "tm1_1_2.caf");
    // A request without the beep key is a lap end, not a warning.
    EXPECT_EQ(it->userInfo.count("beep"), 0u);
}

}  // namespace
