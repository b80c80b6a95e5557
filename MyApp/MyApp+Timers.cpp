// The timer slots' driver, as the screens reach it through the context.
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/KVTimerDriver.h"
#include "Classes/timers/KVTimerNotifier.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/NavigationController.h"

// Forwards each call on a timer slot, with its arguments unchanged, to the timer driver, and asks
// the notifier whether notifications were refused. Neither pointer is tested, so both objects must
// exist before the first call. topScreen() differs: it answers null while there is no navigation
// stack, so its callers have to test the result.
void MyApp::startTimer(int slot, double time) {
    timerDriver_->startTimer(slot, time);
}

void MyApp::stopTimer(int slot) {
    timerDriver_->stopTimer(slot);
}

void MyApp::stopTimerAtSnapTime(int slot, bool cancelNotif) {
    timerDriver_->stopTimerAtSnapTime(slot, cancelNotif);
}

void MyApp::tmInvalidateSoundSavePrefs(int slot) {
    timerDriver_->tmInvalidateSoundSavePrefs(slot);
}

bool MyApp::timerMainUsedCount() const {
    return timerDriver_->timerMainUsedCount();
}

void MyApp::setTimerMainUsedCount(bool keep) {
    timerDriver_->setTimerMainUsedCount(keep);
}

bool MyApp::timerMainRunning() const {
    return timerDriver_->timerMainRunning();
}

ui::ViewController* MyApp::topScreen() const {
    return navController_ ? navController_->topViewController() : nullptr;
}

bool MyApp::notificationsRefused() const {
    return timerNotifier_->notificationsRefused();
}
