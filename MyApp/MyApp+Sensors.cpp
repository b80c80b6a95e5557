// What the sensors ask of the application: the file badge's heart, the screens above the stack
// cleared for the watch, the exercise log it opens, and the timers' notifications.
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/KVTimerCenter.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/Label.h"

bool MyApp::badgeShowsHeart() const {
    return lblFileNumNav_ && lblFileNumNav_->text().find("♥") != std::string::npos;
}

void MyApp::clearAbove() {
    if (topMenuShown()) hideTopMenu();
    auto* top = navController_ ? navController_->topViewController() : nullptr;
    if (top && top->presentedViewController()) top->dismissViewController(false);
    dismissPopover(true);
}

void MyApp::openSilentLog(double logKey, int sdUid) {
    if (navController_)
        ExLogMoveController::showSilentOver(*navController_, screenContext(), logKey, sdUid);
}

void MyApp::scheduleTimerNotifAt(double time, int soundInd, std::optional<int> beep,
                                 const std::optional<std::string>& soundFile,
                                 const std::optional<std::string>& body) {
    timers_->scheduleTimerNotifAt(time, soundInd, beep, soundFile, body);
}
