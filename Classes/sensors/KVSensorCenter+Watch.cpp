// The link to the watch: its session, the application context it is sent, and its heart rate.
#include <nlohmann/json.hpp>

#include "Classes/context/KVSensorHost.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/sensors/KVHRSession.h"
#include "Classes/sensors/KVSensorCenter.h"
#include "Classes/sensors/KVWatchAppHost.h"
#include "Classes/sensors/KVWatchLink.h"
#include "Platform/health/HealthStore.h"
#include "Platform/watch/SimulatedWatch.h"

// The hooks capture this and look up hrSession_ and watchLink_ when they run, not now. That
// matters because the link does not exist yet while its host is being built, and because ending()
// takes both away again.
void KVSensorCenter::makeWatchLink() {
    KVWatchAppHost::Hooks hooks;
    hooks.topScreen = [this] { return host_.topScreen(); };
    hooks.clearAbove = [this] { host_.clearAbove(); };
    hooks.openSilentLog = [this](double logKey, int sdUid) { host_.openSilentLog(logKey, sdUid); };
    hooks.getHr = [this](const std::string& text) {
        if (hrSession_) hrSession_->watchHr(text);
    };
    hooks.hrStop = [this] {
        if (hrSession_) hrSession_->watchHrStop();
    };
    hooks.fetchHr = [this] { host_.hkGetHrIfNeeded(); };
    // Answers false until the link below has been made.
    hooks.reachable = [this] { return watchLink_ && watchLink_->reachable(); };
    hooks.transferFile = [this](const std::string& path) {
        if (watchLink_) watchLink_->transferFile(path);
    };
    watchHost_ = std::make_unique<KVWatchAppHost>(ctx_, std::move(hooks));
    // The link is built on a reference to the host, so the host comes first here and goes last in
    // ending().
    watchLink_ = std::make_unique<KVWatchLink>(watch::simulatedWatch(), *watchHost_);
}

bool KVSensorCenter::awActive() const {
    return watchLink_ && watchLink_->active();
}

void KVSensorCenter::awSendMsg(const nlohmann::json& message) {
    if (!watchLink_) return;
    watchLink_->sendMsg(message);
    // The recorder's start time only moves forward: it is copied after a send when the link's time
    // is newer, and hrAWLastStart then reports it.
    if (hrRecorder_ && watchLink_->hrLastStart() > hrRecorder_->hrAWLastStart)
        hrRecorder_->hrAWLastStart = watchLink_->hrLastStart();
}

void KVSensorCenter::awSendAppContextWithExtras() {
    // A null JSON value stands for no extras and picks the overload that takes them; its result is
    // dropped.
    awSendAppContextWithExtras(nullptr);
}

bool KVSensorCenter::awSendAppContextWithExtras(const nlohmann::json& extras) {
    return watchLink_ && watchLink_->sendAppContext(extras);
}

void KVSensorCenter::awSendAppContextAuto() {
    // The doubled braces build an object whose one key "auto" holds 1, not an array.
    awSendAppContextWithExtras(nlohmann::json{{"auto", 1}});
}

void KVSensorCenter::awStartWatchAppForWorkout() {
    // Nothing is started when there is no health store.
    if (auto* store = ctx_.web.healthStore()) store->startWatchApp({}, nullptr);
}
