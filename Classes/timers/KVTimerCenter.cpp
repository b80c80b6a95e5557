/*
 * Serves as the single front for timers: slot calls go on to the driver, notification calls to the
 * notifier, and sounds are played here from the slot's settings. The notifier exists from
 * construction, but the driver only between start() and ending(), so the calls that forward to it
 * are valid only in that span. Both work beside the same timer preferences. A refused permission
 * comes back through a callback and is shown as a balloon.
 */
#include "Classes/timers/KVTimerCenter.h"

#include <cstdint>

#include "Classes/context/KVPrefsStruct.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/timers/KVTimerDriver.h"
#include "Classes/timers/KVTimerNotifier.h"
#include "Classes/ui/PopTextController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SystemSounds.h"
#include "Platform/ui/UserNotificationCenter.h"

// The notifier receives this object both in the callback and as a pointer, so it must not be used
// beyond this object's life; owning it here ties the two together.
KVTimerCenter::KVTimerCenter(const KVScreenContext& context, KVTimerDriverHost& host,
                             KVTimersPrefs& prefs, std::function<void()> savePrefs)
    : ctx_(context),
      host_(host),
      prefs_(prefs),
      notifier_(std::make_unique<KVTimerNotifier>(
          prefs, std::move(savePrefs), [this] { complainCannotNotif(); }, this)) {}

KVTimerCenter::~KVTimerCenter() {
    // Clears the delegate only if it is still this object, so one set later by other code stays in
    // place.
    if (ui::UserNotificationCenter::current().delegate() == this)
        ui::UserNotificationCenter::current().setDelegate(nullptr);
}

void KVTimerCenter::start() {
    // Calling it again replaces the driver with a new one.
    driver_ = std::make_unique<KVTimerDriver>(ctx_, host_);
}

void KVTimerCenter::activate() {
    driver_->activate();
}

void KVTimerCenter::ending() {
    // From here on driver_ is null, and the forwarding methods do not test for that.
    driver_.reset();
    if (auto shown = noSoundBalloon_.lock()) shown->dismiss();
}

void KVTimerCenter::startTimer(int slot, double time) {
    driver_->startTimer(slot, time);
}

void KVTimerCenter::stopTimer(int slot) {
    driver_->stopTimer(slot);
}

void KVTimerCenter::stopTimerAtSnapTime(int slot, bool cancelNotif) {
    driver_->stopTimerAtSnapTime(slot, cancelNotif);
}

void KVTimerCenter::tmInvalidateSoundSavePrefs(int slot) {
    driver_->tmInvalidateSoundSavePrefs(slot);
}

bool KVTimerCenter::timerMainUsedCount() const {
    return driver_->timerMainUsedCount();
}

void KVTimerCenter::setTimerMainUsedCount(bool keep) {
    driver_->setTimerMainUsedCount(keep);
}

bool KVTimerCenter::timerMainRunning() const {
    return driver_->timerMainRunning();
}

void KVTimerCenter::playTimerSound(int slot, int beep) {
    // A slot number may come from a notification's text, so it is checked before it is used as an
    // index; an empty slot is silent too.
    if (slot < 0 || slot >= static_cast<int>(prefs_.timerInfo.size())) return;
    auto& timer = prefs_.timerInfo[slot];
    if (!timer) return;
    std::uint32_t id = 0;
    // Beeps 1 to 5 pick their own sound; any other value, 0 included, picks the slot's main sound.
    switch (beep) {
        case 1:
            id = timer->beep1Id();
            break;
        case 2:
            id = timer->beep2Id();
            break;
        case 3:
            id = timer->beep3Id();
            break;
        case 4:
            id = timer->beep4Id();
            break;
        case 5:
            id = timer->beep5Id();
            break;
        default:
            id = timer->soundId();
            break;
    }
    // An id of 0 means there is nothing to play.
    if (id != 0) fnd::SystemSounds::shared().play(id);
}

void KVTimerCenter::requestNotifPermissionsAndAlert(bool complain) {
    notifier_->requestNotifPermissionsAndAlert(complain);
}

void KVTimerCenter::queueSingleTimerInd(int slot) {
    notifier_->queueSingleTimerInd(slot);
}

void KVTimerCenter::queueTimer(KVTimerInfo& timer, int soundInd, int beep) {
    notifier_->queueTimer(timer, soundInd, beep);
}

void KVTimerCenter::cancelAllNotifications() {
    notifier_->cancelAllNotifications();
}

void KVTimerCenter::scheduleTimerNotifAt(double time, int soundInd, std::optional<int> beep,
                                         const std::optional<std::string>& soundFile,
                                         const std::optional<std::string>& body) {
    notifier_->scheduleTimerNotifAt(time, soundInd, beep, soundFile, body);
}

bool KVTimerCenter::notificationsRefused() const {
    return notifier_->notificationsRefused();
}

void KVTimerCenter::playNotifiedSound(const std::map<std::string, std::string>& userInfo) {
    const auto sound = userInfo.find("soundInd");
    // Without "soundInd" the notification names no slot, so nothing is played.
    if (sound == userInfo.end()) return;
    const auto beep = userInfo.find("beep");
    // "soundInd" 2 with "beep" 3 plays the third beep of slot 2; with no "beep" the 0 selects that
    // slot's main sound.
    playTimerSound(WsUtils::strToInt(sound->second, 0),
                   beep == userInfo.end() ? 0 : WsUtils::strToInt(beep->second, 0));
}

unsigned KVTimerCenter::willPresentNotification(ui::UserNotificationCenter&,
                                                const ui::NotificationRequest&) {
    // Asks for the sound alone, with no other form of presentation, while the application is in
    // front.
    return ui::UserNotificationCenter::PresentSound;
}

void KVTimerCenter::complainCannotNotif() {
    // Closes an earlier balloon first, so repeated refusals do not stack them up.
    if (auto shown = noSoundBalloon_.lock()) shown->dismiss();
    const auto& bundle = fnd::Bundle::main();
    auto balloon = std::make_shared<PopTextController>(std::weak_ptr<ui::ViewController>(),
                                                       bundle.localizedString("tmNoSoundTtl"),
                                                       bundle.localizedString("tmNoSoundMsg"));
    balloon->setWidth(240);
    balloon->popupInView(nullptr, nullptr);
    // Kept as a weak pointer: this object does not prolong the balloon's life, and lock() yields
    // null once it is gone.
    noSoundBalloon_ = balloon;
}
