/*
 * Joins a simulated watch to the context's log, heart-rate session and model. The link is built
 * when watchLink or watch is first asked for, and messages sent before that are recorded and go
 * nowhere. Tests change the watch's state and then call settleWatch, so that what the watch queued
 * reaches the screens.
 */
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/sensors/KVHRSession.h"
#include "Classes/sensors/KVWatchAppHost.h"
#include "Classes/sensors/KVWatchLink.h"
#include "Classes/services/KVHKWorkoutTypes.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/watch/SimulatedWatch.h"
#include "tests/support/screens/TestScreenContext.h"

// The watch link as the application has it, over this context's own simulated watch, and the
// operations it reaches of the log and the health store.

namespace kvtest {

KVWatchLink& TestScreenContext::watchLink() {
    if (watchLink_) return *watchLink_;
    watch_ = std::make_unique<watch::SimulatedWatch>();
    KVWatchAppHost::Hooks hooks;
    // Asked at each call, so the host sees the screen that is on top then.
    hooks.topScreen = [this] { return topScreen(); };
    hooks.clearAbove = [this] {
        topMenuVisible = false;
        ui::ViewController* top = topScreen();
        if (top && top->presentedViewController()) top->dismissViewController(false);
    };
    hooks.openSilentLog = [this](double logKey, int sdUid) {
        if (nav_) ExLogMoveController::showSilentOver(*nav_, context(), logKey, sdUid);
    };
    hooks.getHr = [this](const std::string& text) { hrSession_->watchHr(text); };
    hooks.hrStop = [this] { hrSession_->watchHrStop(); };
    hooks.fetchHr = [this] { hkGetHrIfNeeded(); };
    // The link does not exist yet when this hook is made; it is looked up through the context when
    // the hook runs.
    hooks.reachable = [this] { return watchLink_->reachable(); };
    hooks.transferFile = [this](const std::string& path) { watchLink_->transferFile(path); };
    watchHost_ = std::make_unique<KVWatchAppHost>(context(), std::move(hooks));
    // Built last, because it takes references to the watch and the host.
    watchLink_ = std::make_unique<KVWatchLink>(*watch_, *watchHost_);
    return *watchLink_;
}

watch::SimulatedWatch& TestScreenContext::watch() {
    // Builds the watch if there is none yet, which makes the dereference below valid.
    watchLink();
    return *watch_;
}

void TestScreenContext::setWatchPaired(bool paired, bool reachable) {
    watch().setPaired(paired);
    watch_->setReachable(reachable);
    settleWatch();
}

void TestScreenContext::settleWatch() {
    if (!watchLink_) return;
    // The barrier comes first: it waits for the session's queue, and the loop then runs what that
    // queue posted. The other way round, the posted work would be left waiting.
    watchLink_->session().barrier();
    loop_.runUntilIdle();
}

bool TestScreenContext::awActive() const {
    return watchLink_ && watchLink_->active();
}

void TestScreenContext::awSendMsg(const nlohmann::json& message) {
    record("awSendMsg", {message.dump()});
    if (!watchLink_) return;
    watchLink_->sendMsg(message);
    // Moves the recorder's start forward only, so an older start of the link does not replace a
    // later one.
    if (watchLink_->hrLastStart() > hrRecorder_->hrAWLastStart)
        hrRecorder_->hrAWLastStart = watchLink_->hrLastStart();
}

void TestScreenContext::awSendAppContextWithExtras() {
    record("awSendAppContextWithExtras");
    if (watchLink_) watchLink_->sendAppContext();
}

void TestScreenContext::hkWkTypeForWMove(WMove& move) {
    record("hkWkTypeForWMove");
    KVHKWorkoutTypes::hkWkTypeForWMove(*model_, move);
}

}  // namespace kvtest
