/*
 * Turns the running user timers into pending local notifications and keeps track of the permission
 * to show them. A change to one timer cancels everything and rebuilds the queue:
 * queueSingleTimerInd goes over the user slots, queueTimer gets each one's entries from
 * KVTimerTimetable, and scheduleTimerNotifAt hands them to whichever notification interface is
 * there. The set of lap-end seconds is shared by the timers of one rebuild and is emptied with the
 * queue. Answers about permission return through onMainThread, which drops them once this object
 * is gone.
 */
#include "Classes/timers/KVTimerNotifier.h"

#include <algorithm>

#include "Classes/context/KVPrefsStruct.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/timers/KVTimerTimetable.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/UserNotificationCenter.h"

namespace {

using Center = ui::UserNotificationCenter;

// The timers a person starts: exercise, rest between exercises, rest between rounds.
constexpr size_t kNotifierUserSlots = 3;

bool olderAllowsSounds() {
    return (ui::Application::shared().currentUserNotificationTypes() &
            ui::Application::NotifySound) != 0;
}

}  // namespace

KVTimerNotifier::KVTimerNotifier(KVTimersPrefs& prefs, std::function<void()> savePrefs,
                                 std::function<void()> complain,
                                 ui::UserNotificationCenterDelegate* delegate)
    : prefs_(prefs),
      savePrefs_(std::move(savePrefs)),
      complain_(std::move(complain)),
      delegate_(delegate) {}

// The returned function may be called on another thread. Whether the object still lives is checked
// inside the posted work, on the main thread where the object is used, and not at the time of the
// call.
std::function<void()> KVTimerNotifier::onMainThread(std::function<void()> work) const {
    return [alive = lifetime_.token(), work = std::move(work)] {
        fnd::mainLoop().post([alive, work] {
            if (!alive.expired()) work();
        });
    };
}

void KVTimerNotifier::requestNotifPermissionsAndAlert(bool complain) {
    if (Center::available()) {
        auto& center = Center::current();
        center.setDelegate(delegate_);
        auto complainLater = onMainThread([this] { complainCannotNotifIfNeeded(); });
        // The callback holds the shared `refused` flag and not `this`, so an answer that comes
        // after this object's end still writes to valid memory.
        center.requestAuthorization(Center::Badge | Center::Sound | Center::Alert,
                                    [refused = refused_, complain, complainLater](bool granted) {
                                        refused->store(!granted);
                                        if (!granted && complain) complainLater();
                                    });
        return;
    }
    if (olderAllowsSounds()) return;
    // Copied first, because the complaint below moves the count on: a count of 2 must still choose
    // sound and alert here after it has become 3.
    const std::int32_t asked = prefs_.notifPermsAsked;
    if (complain) complainCannotNotifIfNeeded();
    using App = ui::Application;
    const unsigned types = asked < 2    ? App::NotifyBadge | App::NotifySound
                           : asked == 2 ? App::NotifySound | App::NotifyAlert
                                        : App::NotifyBadge | App::NotifySound | App::NotifyAlert;
    App::shared().registerUserNotificationSettings(types);
}

void KVTimerNotifier::complainCannotNotifIfNeeded() {
    // The count runs 0, 1, 2, 3 and then back to 1, and only a 3 can complain. Starting from 0,
    // that is the fourth call, then the seventh, and so on; the count moves on even when sounds
    // turn out to be allowed.
    if (prefs_.notifPermsAsked == 3) {
        if (Center::available()) {
            Center::current().getNotificationSettings(
                [complainLater = onMainThread(complain_)](const Center::Settings& settings) {
                    if (settings.soundSetting != Center::Setting::Enabled) complainLater();
                });
        } else if (!olderAllowsSounds() && complain_) {
            complain_();
        }
    }
    prefs_.notifPermsAsked = prefs_.notifPermsAsked > 2 ? 1 : prefs_.notifPermsAsked + 1;
    if (savePrefs_) savePrefs_();
}

void KVTimerNotifier::queueSingleTimerInd(std::int32_t /*slot*/) {
    // The platform removes pending notifications only all at once: every running count-down
    // is queued again, so that one timer's change never silences another's end.
    cancelAllNotifications();
    // The stored list may be shorter than the three user slots, so the smaller number bounds the
    // loop.
    const auto userSlots = std::min<size_t>(kNotifierUserSlots, prefs_.timerInfo.size());
    for (size_t i = 0; i < userSlots; ++i) {
        auto& timer = prefs_.timerInfo[i];
        if (timer && timer->tmStart > 0 && timer->seconds != WsTimerInfo::kCountUp)
            queueTimer(*timer, static_cast<std::int32_t>(i));
    }
}

void KVTimerNotifier::queueTimer(KVTimerInfo& timer, std::int32_t soundInd, std::int32_t beep) {
    const auto entries = KVTimerTimetable::forTimer(
        timer, fnd::mainLoop().now(), prefs_.timerBeeps, timer.soundLevel(), beep,
        fnd::Bundle::main().localizedString("timerFinishedCycleN"));
    for (const auto& e : entries) {
        const long long second = KVTimerTimetable::wholeSecond(e.time);
        // A warning gives way to a lap end of a timer queued earlier: with a lap end at 100.2, a
        // warning at 100.7 has the same whole second, 100, and is left out. In the reverse order
        // the lap end gets the same identifier and replaces the warning.
        if (!e.lapEnd && lapEndSeconds_.count(second) != 0) continue;
        if (e.lapEnd) lapEndSeconds_.insert(second);
        scheduleTimerNotifAt(e.time, soundInd,
                             e.beep != 0 ? std::optional<std::int32_t>(e.beep) : std::nullopt,
                             e.soundFile, e.body);
    }
}

void KVTimerNotifier::scheduleTimerNotifAt(double time, std::int32_t soundInd,
                                           std::optional<std::int32_t> beep,
                                           const std::optional<std::string>& soundFile,
                                           const std::optional<std::string>& body) {
    std::map<std::string, std::string> userInfo{{"soundInd", std::to_string(soundInd)}};
    // The key is absent when no beep is meant, so whoever reads it has to allow for that.
    if (beep) userInfo["beep"] = std::to_string(*beep);
    if (Center::available()) {
        ui::NotificationRequest request;
        request.identifier = "I" + std::to_string(KVTimerTimetable::wholeSecond(time));
        request.body = body.value_or("");
        request.soundName = soundFile;
        request.userInfo = std::move(userInfo);
        request.trigger = fnd::Calendar::current().components(time);
        // Fires at the start of the whole second, the same second that the identifier names.
        request.trigger.nanosecond = 0;
        Center::current().add(std::move(request));
        return;
    }
    ui::Application::shared().scheduleLocalNotification({.fireDate = time,
                                                         .body = body.value_or(""),
                                                         .userInfo = std::move(userInfo),
                                                         .soundName = soundFile});
}

void KVTimerNotifier::cancelAllNotifications() {
    // The set may only describe pending lap ends; a second left over from the old queue would
    // suppress a warning that nothing replaces.
    lapEndSeconds_.clear();
    ui::Application::shared().cancelAllLocalNotifications();
    if (Center::available()) Center::current().removeAllPendingNotificationRequests();
}
