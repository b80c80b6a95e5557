// Timer notifications, the user's permission to notify, timer sounds and the audio session.
#include "Classes/entities/WsUtils.h"
#include "Classes/timers/KVTimerNotifier.h"
#include "Classes/ui/PopTextController.h"
#include "MyApp/MyApp.h"
#include "Platform/audio/AudioPlayer.h"
#include "Platform/audio/AudioSession.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SystemSounds.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/UserNotificationCenter.h"

void MyApp::requestNotifPermissionsAndAlert(bool complain) {
    timerNotifier_->requestNotifPermissionsAndAlert(complain);
}

void MyApp::complainCannotNotifIfNeeded() {
    timerNotifier_->complainCannotNotifIfNeeded();
}

void MyApp::complainCannotNotif() {
    // At most one balloon is up: the earlier one is dismissed before its successor is made. The
    // weak pointer does not keep a closed balloon alive.
    if (auto shown = noSoundBalloon_.lock()) shown->dismiss();
    const auto& bundle = fnd::Bundle::main();
    auto balloon = std::make_shared<PopTextController>(std::weak_ptr<ui::ViewController>(),
                                                       bundle.localizedString("tmNoSoundTtl"),
                                                       bundle.localizedString("tmNoSoundMsg"));
    balloon->setWidth(240);
    balloon->popupInView(nullptr, nullptr);
    noSoundBalloon_ = balloon;
}

void MyApp::queueSingleTimerInd(int slot) {
    timerNotifier_->queueSingleTimerInd(slot);
}

void MyApp::queueTimer(KVTimerInfo& timer, int soundInd, int beep) {
    timerNotifier_->queueTimer(timer, soundInd, beep);
}

void MyApp::scheduleTimerNotifAt(double time, int soundInd, std::optional<int> beep,
                                 const std::optional<std::string>& soundFile,
                                 const std::optional<std::string>& body) {
    timerNotifier_->scheduleTimerNotifAt(time, soundInd, beep, soundFile, body);
}

void MyApp::cancelAllNotifications() {
    timerNotifier_->cancelAllNotifications();
}

void MyApp::didReceiveLocalNotification(ui::Application& app,
                                        const std::map<std::string, std::string>& userInfo) {
    // Acts only while the app is active. An entry without "soundInd" is ignored, and a missing
    // "beep" becomes 0, the timer's main sound. With "soundInd" 2 and "beep" 3, the third beep of
    // slot 2 is played.
    if (app.state() != ui::Application::State::Active) return;
    const auto sound = userInfo.find("soundInd");
    if (sound == userInfo.end()) return;
    const auto beep = userInfo.find("beep");
    playTimerSound(WsUtils::strToInt(sound->second, 0),
                   beep == userInfo.end() ? 0 : WsUtils::strToInt(beep->second, 0));
}

unsigned MyApp::willPresentNotification(ui::UserNotificationCenter& center,
                                        const ui::NotificationRequest& request) {
    // Asks for the sound alone, whatever the request holds, so no banner covers the app while it
    // is in front.
    return ui::UserNotificationCenter::PresentSound;
}

void MyApp::playTimerSound(int slot, int beep) {
    // The size is cast to int to keep the comparison signed. A slot outside the list, or an empty
    // one, stays silent.
    if (slot < 0 || slot >= static_cast<int>(prefs_.prefs.timerInfo.size())) return;
    auto& timer = prefs_.prefs.timerInfo[slot];
    if (!timer) return;
    std::uint32_t id = 0;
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
        // Takes in 0 and every number outside 1 to 5.
        default:
            id = timer->soundId();
            break;
    }
    // Id 0 stands for no sound.
    if (id != 0) fnd::SystemSounds::shared().play(id);
}

// ---- The audio session and the sound-file player

void MyApp::audioSessionInitIfNeeded() {
    // The category is set once per run; each session method below calls this first, so none of
    // them works on a session without its category.
    if (audioSessionInited_) return;
    audioSessionInited_ = true;
    // Mixes with the user's music and obeys the silent switch.
    audio::AudioSession::shared().setCategory(audio::AudioSession::Category::Ambient);
}

void MyApp::audioSessionSetOthersDuck(bool on) {
    audioSessionInitIfNeeded();
    audio::AudioSession::shared().setOthersDuck(on);
}

void MyApp::audioSessionSetActive() {
    audioSessionInitIfNeeded();
    if (audioSessionActive_) return;
    // The flag follows the session's answer: after a failed activation it stays false, and the
    // next call tries again.
    if (audio::AudioSession::shared().setActive(true, true)) audioSessionActive_ = true;
}

void MyApp::audioSessionSetInactive() {
    audioSessionInitIfNeeded();
    if (!audioSessionActive_) return;
    // Likewise, a failed deactivation leaves the flag true, so a later call repeats the attempt.
    if (audio::AudioSession::shared().setActive(false, true)) audioSessionActive_ = false;
}

void MyApp::playAudioFile(const std::string& path) {
    // Lets go of the previous player before the new file is loaded, so a new sound replaces one
    // still playing.
    audioPlayer_.reset();
    audioPlayer_ = audio::AudioPlayer::withContentsOf(path);
    // Other audio is ducked and the session made active before playback starts, so the file is
    // heard over the user's music from its beginning.
    audioSessionSetOthersDuck(true);
    audioSessionSetActive();
    if (!audioPlayer_) return;
    // Set before play, so that the end of even a very short file reaches
    // audioPlayerDidFinishPlaying.
    audioPlayer_->setDelegate(this);
    audioPlayer_->play();
}

void MyApp::audioPlayerDidFinishPlaying(audio::AudioPlayer& player, bool successfully) {
    // Undoes the two session steps of playAudioFile in reverse order, whether or not playback
    // succeeded; otherwise the user's music would stay lowered.
    audioSessionSetInactive();
    audioSessionSetOthersDuck(false);
}
