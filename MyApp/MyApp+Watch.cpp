/*
 * Ties the application to the watch in both directions. makeWatchLink() builds a host whose hooks
 * reach back into the navigation stack, the heart-rate session and the link itself, then a link
 * that works with that host. Messages go out through watchLink_; heart-rate texts and the stop
 * arrive through the hooks and end in hrSession_. Until the link exists, sends are dropped and
 * awActive() is false.
 */
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/sensors/KVHRSession.h"
#include "Classes/sensors/KVWatchAppHost.h"
#include "Classes/sensors/KVWatchLink.h"
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/health/HealthStore.h"
#include "Platform/watch/SimulatedWatch.h"

void MyApp::makeWatchLink() {
    KVWatchAppHost::Hooks hooks;
    hooks.topScreen = [this]() -> ui::ViewController* {
        return navController_ ? navController_->topViewController() : nullptr;
    };
    hooks.clearAbove = [this] {
        // Works from the menu down to the presented screen and the popover, without animation for
        // the screen, so that the top of the stack is uncovered.
        if (topMenuShown()) hideTopMenu();
        auto* top = navController_ ? navController_->topViewController() : nullptr;
        if (top && top->presentedViewController()) top->dismissViewController(false);
        dismissPopover(true);
    };
    hooks.openSilentLog = [this](double logKey, int sdUid) {
        if (navController_)
            ExLogMoveController::showSilentOver(*navController_, screenContext(), logKey, sdUid);
    };
    hooks.getHr = [this](const std::string& text) { awGetHr(text); };
    hooks.hrStop = [this] { awHrStop(); };
    hooks.fetchHr = [this] { hkGetHrIfNeeded(); };
    // The hooks are made before the link, so those that use it test the pointer at each call.
    hooks.reachable = [this] { return watchLink_ && watchLink_->reachable(); };
    hooks.transferFile = [this](const std::string& path) {
        if (watchLink_) watchLink_->transferFile(path);
    };
    watchHost_ = std::make_unique<KVWatchAppHost>(screenContext(), std::move(hooks));
    // The link is given a reference to the host, so the host has to be made first.
    watchLink_ = std::make_unique<KVWatchLink>(watch::simulatedWatch(), *watchHost_);
}

bool MyApp::awActive() const {
    return watchLink_ && watchLink_->active();
}

void MyApp::awSendMsg(const nlohmann::json& message) {
    if (!watchLink_) return;
    watchLink_->sendMsg(message);
    // The recorder's start time only moves forward: at 100, a link value of 90 changes nothing,
    // while 120 replaces it.
    if (hrRecorder_ && watchLink_->hrLastStart() > hrRecorder_->hrAWLastStart)
        hrRecorder_->hrAWLastStart = watchLink_->hrLastStart();
}

void MyApp::awSendAppContextWithExtras() {
    // The nullptr becomes a JSON null, which selects the overload below.
    awSendAppContextWithExtras(nullptr);
}

bool MyApp::awSendAppContextWithExtras(const nlohmann::json& extras) {
    return watchLink_ && watchLink_->sendAppContext(extras);
}

void MyApp::awStartWatchAppForWorkout() {
    if (config_.healthStore) config_.healthStore->startWatchApp({}, nullptr);
}

void MyApp::awGetHr(const std::string& text) {
    if (hrSession_) hrSession_->watchHr(text);
}

void MyApp::awHrStop() {
    if (hrSession_) hrSession_->watchHrStop();
}
