/*
 * Carries out what a heart-rate session asks of the application: it starts, stops and reads timer
 * slots, passes changes on to screens and keeps the monitor's identifier in the preferences. Timer
 * state is read afresh from the preferences on each call, and a slot counts as running when it is
 * set and its start time is not 0. The hooks are called without a check, so all of them must be
 * set.
 */
#include "Classes/sensors/KVHRAppHost.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorScreen.h"
#include "Classes/context/KVSensorScreens.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVTopMenu.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/ViewController.h"

namespace {

constexpr int kHrAppWorkoutSlot = 3;
constexpr int kHrAppMoveSlot = 0;
constexpr int kHrAppClockSlot = 4;
// The heart-rate clock counts up without end.
constexpr int32_t kHrAppOpenEnded = 99999999;
constexpr double kHrAppNotifDelay = 0.5;

}  // namespace

KVHRAppHost::KVHRAppHost(const KVScreenContext& context, Hooks hooks)
    : ctx_(context), hooks_(std::move(hooks)) {}

bool KVHRAppHost::hrClockRunning() const {
    const auto& t = ctx_.data.prefsRef().timerInfo[kHrAppClockSlot];
    return t && t->tmStart != 0;
}

void KVHRAppHost::startHrClock() {
    ctx_.timers.startHrClock(kHrAppClockSlot, kHrAppOpenEnded);
}

void KVHRAppHost::stopHrClock(double snapTime) {
    const auto& t = ctx_.data.prefsRef().timerInfo[kHrAppClockSlot];
    // A clock that is not running is left alone, and snapTime is then dropped.
    if (t && t->tmStart != 0) ctx_.timers.stopTimerAt(kHrAppClockSlot, snapTime, false);
}

bool KVHRAppHost::training() const {
    const auto& timers = ctx_.data.prefsRef().timerInfo;
    // Either slot is enough: slot 3 with a start of 0 and slot 0 with a start of 500 gives true.
    // Slot 4 is not looked at, so the heart-rate clock alone is no training and hrZone() then
    // returns the empty zone.
    for (const int slot : {kHrAppWorkoutSlot, kHrAppMoveSlot})
        if (const auto& t = timers[slot]; t && t->tmStart != 0) return true;
    return false;
}

KVHRZoneAlert::Zone KVHRAppHost::hrZone() const {
    const auto& t = ctx_.data.prefsRef().timerInfo[kHrAppClockSlot];
    // No zone outside a workout: a strap connected after it ended must not beep.
    if (!t || !training()) return {};
    return {t->hrZone, t->hrFrom, t->hrTo, t->volume};
}

template <class Call>
void KVHRAppHost::eachSensorScreen(Call call) {
    KVSensorScreens::each(ctx_.nav.topMenuCtrl(), hooks_.topMenuShown(), hooks_.topScreen(), call);
}

void KVHRAppHost::hrStateNotifyScreens() {
    eachSensorScreen([](KVSensorScreen& s) { s.hrStateChanged(); });
}

void KVHRAppHost::hrValueNotifyScreens() {
    eachSensorScreen([](KVSensorScreen& s) { s.hrValueChanged(); });
}

void KVHRAppHost::showHeartOnBadge(bool heart) {
    // Only a difference between the wanted and the shown heart redraws the badge, so repeated
    // calls with the same value cost nothing more than the hook.
    if (heart != hooks_.badgeShowsHeart()) ctx_.nav.showFileNum();
}

bool KVHRAppHost::applicationActive() const {
    return ui::Application::shared().state() == ui::Application::State::Active;
}

void KVHRAppHost::scheduleZoneNotification(const KVHRZoneAlert::Notification& n) {
    std::optional<std::string> sound, body;
    // An empty file name is passed on as no value, not as an empty string; the body likewise stays
    // unset when no text is wanted.
    if (!n.soundFile.empty()) sound = n.soundFile;
    if (n.withText) body = fnd::Bundle::main().localizedString("hrOutOfRange");
    // The time is on the main loop's clock: at 100 the notification is set for 100.5.
    hooks_.scheduleTimerNotifAt(fnd::mainLoop().now() + kHrAppNotifDelay, kHrAppClockSlot, n.beep,
                                sound, body);
}

bool KVHRAppHost::hrMonitorOn() const {
    return ctx_.data.prefsRef().hrMonitorOn;
}

std::string KVHRAppHost::hrDevices() const {
    return ctx_.data.prefsTexts().hrDevices;
}

void KVHRAppHost::rememberHrDevice(const std::string& identifier) {
    // Replaces the whole remembered text, and must come before the save, which would otherwise
    // write the former one.
    ctx_.data.prefsTexts().hrDevices = identifier;
    ctx_.data.prefsSave();
}
