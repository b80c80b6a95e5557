/*
 * Carries activation, contexts, messages and files between the phone application and a simulated
 * watch. The sending methods call the watch on the caller's thread, while activation, unpairing
 * and incoming messages are queued and reach the delegate from there. One mutex guards the
 * activation state, the delegate link and both contexts, and it is released before the watch or
 * the delegate is called. Sending anything needs a completed activation first.
 */
#include "Platform/watch/WatchSession.h"

#include <filesystem>

#include "Platform/watch/SimulatedWatch.h"

namespace watch {

using nlohmann::json;

WatchSession::WatchSession(SimulatedWatch& watch) : watch_(watch) {
    watch_.attach(this);
}

WatchSession::~WatchSession() {
    // Once the link is cleared, blocks that start later find no delegate; the barrier then waits
    // for the queued blocks, which still use this object through their captured pointer.
    watch_.detach(this);
    setDelegate(nullptr);
    queue_.barrier();
}

void WatchSession::setDelegate(WatchSessionDelegate* delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

void WatchSession::activate() {
    queue_.async([this] {
        watch_.activationMayComplete();
        WatchSessionDelegate* delegate = nullptr;
        {
            // The mutex is not recursive: a delegate asking for activationState() in its callback
            // would deadlock if this lock were still held.
            std::lock_guard lock(mutex_);
            state_ = ActivationState::Activated;
            delegate = delegate_.get();
        }
        watch_.sessionActivated();
        if (delegate) delegate->activationDidComplete(*this, ActivationState::Activated, "");
    });
}

ActivationState WatchSession::activationState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool WatchSession::isPaired() const {
    return watch_.paired();
}

bool WatchSession::isWatchAppInstalled() const {
    return watch_.appInstalled();
}

bool WatchSession::isReachable() const {
    return activationState() == ActivationState::Activated && watch_.reachable();
}

json WatchSession::applicationContext() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

json WatchSession::receivedApplicationContext() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool WatchSession::updateApplicationContext(const json& context, std::string* error) {
    auto refuse = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (activationState() != ActivationState::Activated)
        return refuse("the session is not activated");
    if (!watch_.appInstalled()) return refuse("no watch has the application");
    // An array such as [1, 2] is refused before sent_ is touched, so the previous context stays.
    if (!context.is_object()) return refuse("a context is a dictionary");
    {
        std::lock_guard lock(mutex_);
        sent_ = context;
    }
    watch_.receiveContext(context);
    return true;
}

void WatchSession::sendMessage(const json& message, ReplyHandler reply, ErrorHandler error) {
    if (!isReachable()) {
        if (error) queue_.async([error] { error("the watch is not reachable"); });
        return;
    }
    watch_.receiveMessage(message);
    // The reply is an empty object queued here, not an answer computed by the watch.
    if (reply) queue_.async([reply] { reply(json::object()); });
}

bool WatchSession::transferFile(const std::string& path) {
    if (activationState() != ActivationState::Activated || !watch_.appInstalled()) return false;
    std::error_code ec;
    // With ec given, a missing file ends in false instead of an exception.
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return false;
    watch_.receiveFile({path, bytes});
    return true;
}

void WatchSession::deliverMessage(const json& message, ReplyHandler reply) {
    queue_.async([this, message, reply] {
        WatchSessionDelegate* delegate = nullptr;
        {
            std::lock_guard lock(mutex_);
            delegate = delegate_.get();
        }
        if (!delegate) return;
        if (reply) {
            delegate->didReceiveMessage(*this, message, reply);
        } else {
            delegate->didReceiveMessage(*this, message);
        }
    });
}

void WatchSession::deliverContext(const json& context) {
    std::lock_guard lock(mutex_);
    received_ = context;
}

void WatchSession::watchUnpaired() {
    queue_.async([this] {
        WatchSessionDelegate* delegate = nullptr;
        {
            std::lock_guard lock(mutex_);
            // A second unpairing queued behind the first finds NotActivated and stops, so the
            // delegate is told once. During didBecomeInactive the state reads Inactive.
            if (state_ != ActivationState::Activated) return;
            state_ = ActivationState::Inactive;
            delegate = delegate_.get();
        }
        if (delegate) delegate->didBecomeInactive(*this);
        {
            std::lock_guard lock(mutex_);
            state_ = ActivationState::NotActivated;
        }
        if (delegate) delegate->didDeactivate(*this);
    });
}

}  // namespace watch
