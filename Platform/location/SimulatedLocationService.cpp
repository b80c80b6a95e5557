/*
 * Keeps the registered managers, the permission and the services switch, and turns changes of them
 * into work on the main loop for the managers' delegates. The state changes within the call, while
 * the delegates hear later. Code that changes an updating flag or removes a manager takes
 * updating() first and hands it to updatingMayHaveChanged(), so that the listener hears only a
 * change between none and some.
 */
#include "Platform/location/SimulatedLocationService.h"

#include <algorithm>

#include "Platform/foundation/RunLoop.h"
#include "Platform/location/LocationManager.h"
#include "Platform/location/LocationManagerDelegate.h"

namespace loc {
namespace {

// Work for a manager's delegate on the main loop; nothing when the manager went or its
// delegate was cleared by then.
void toDelegate(LocationManager& manager, std::weak_ptr<void> alive,
                std::function<void(LocationManagerDelegate&, LocationManager&)> report) {
    // The manager is captured by reference, so the token has to be tested before anything touches
    // it. The delegate is read when the work runs: one set after the post still gets the report.
    fnd::mainLoop().post([&manager, alive = std::move(alive), report = std::move(report)] {
        if (alive.expired() || manager.delegate() == nullptr) return;
        report(*manager.delegate(), manager);
    });
}

}  // namespace

SimulatedLocationService& locationService() {
    static SimulatedLocationService service;
    return service;
}

void SimulatedLocationService::attach(LocationManager* manager) {
    managers_.push_back(manager);
}

void SimulatedLocationService::detach(LocationManager* manager) {
    // Taken before the erase, while the leaving manager still counts: if it was the only one
    // updating, the listener must hear false.
    const bool before = updating();
    managers_.erase(std::remove(managers_.begin(), managers_.end(), manager), managers_.end());
    updatingMayHaveChanged(before);
}

bool SimulatedLocationService::updating() const {
    return std::any_of(managers_.begin(), managers_.end(),
                       [](const LocationManager* m) { return m->updating_; });
}

void SimulatedLocationService::setUpdatingListener(std::function<void(bool)> listener) {
    updatingListener_ = std::move(listener);
}

void SimulatedLocationService::updatingMayHaveChanged(bool before) {
    const bool now = updating();
    // With two managers updating, stopping one leaves both values true and the listener silent;
    // stopping the other calls it with false.
    if (now != before && updatingListener_) updatingListener_(now);
}

void SimulatedLocationService::setUpdating(LocationManager* manager, bool on) {
    const bool before = updating();
    // Without services or permission a manager asks in vain; it hears nothing.
    manager->updating_ = on && enabled_ && isAuthorized(status_);
    updatingMayHaveChanged(before);
}

void SimulatedLocationService::setServicesEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Turning services on again leaves the updating flags false, so each manager has to start its
    // updates anew.
    if (!on) {
        const bool before = updating();
        for (auto* m : managers_) m->updating_ = false;
        updatingMayHaveChanged(before);
    }
    // As the phone does: with services off every manager hears that it is denied, and the
    // permission again when they come back.
    tellStatus(on ? status_ : AuthorizationStatus::Denied);
}

void SimulatedLocationService::setStatus(AuthorizationStatus status) {
    if (status == status_) return;
    status_ = status;
    if (!isAuthorized(status)) {
        const bool before = updating();
        for (auto* m : managers_) m->updating_ = false;
        updatingMayHaveChanged(before);
    }
    tellStatus(status_);
}

void SimulatedLocationService::tellStatus(AuthorizationStatus status) {
    for (auto* m : managers_)
        toDelegate(*m, m->lifetime_.token(),
                   [status](LocationManagerDelegate& d, LocationManager& lm) {
                       d.didChangeAuthorizationStatus(lm, status);
                   });
}

void SimulatedLocationService::requestAuthorization(LocationManager* manager) {
    // Which manager asks makes no difference: the answer goes through setStatus() to all of them,
    // so one pending question serves every asker.
    if (status_ != AuthorizationStatus::NotDetermined || !enabled_ || asking_) return;
    // The person answers after the call returned, as the system's question does.
    asking_ = true;
    fnd::mainLoop().post([this] {
        asking_ = false;
        // A status set while the question was waiting stands. The answer is read only now, so one
        // set after the question still counts; an answer of NotDetermined changes nothing, and a
        // later request asks again.
        if (status_ == AuthorizationStatus::NotDetermined) setStatus(answer_);
    });
}

void SimulatedLocationService::deliver(const std::vector<Location>& locations) {
    if (locations.empty()) return;
    for (auto* m : managers_) {
        if (!m->updating_) continue;
        toDelegate(*m, m->lifetime_.token(),
                   [locations](LocationManagerDelegate& d, LocationManager& lm) {
                       // Tested again here because the manager may have stopped its updates
                       // between the post and this moment.
                       if (lm.updating()) d.didUpdateLocations(lm, locations);
                   });
    }
}

void SimulatedLocationService::fail(const std::string& error) {
    for (auto* m : managers_) {
        if (!m->updating_) continue;
        toDelegate(*m, m->lifetime_.token(),
                   [error](LocationManagerDelegate& d, LocationManager& lm) {
                       d.didFailWithError(lm, error);
                   });
    }
}

}  // namespace loc
