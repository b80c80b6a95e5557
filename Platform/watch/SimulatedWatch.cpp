/*
 * Keeps the state of a pretend watch under one mutex and passes traffic both ways between it and
 * the attached WatchSession. What the phone sends is appended to lists, which the getters return
 * as copies; what the watch sends goes through send() and sendContext() straight into the session,
 * with the mutex already released. A script needs both play() and sessionActivated(), in either
 * order: the later of the two gets startPlaying() to turn its steps into delayed tasks on the main
 * loop.
 */
#include "Platform/watch/SimulatedWatch.h"

#include <algorithm>

#include "Platform/foundation/RunLoop.h"
#include "Platform/watch/WatchSession.h"

namespace watch {

using nlohmann::json;

bool SimulatedWatch::paired() const {
    std::lock_guard lock(mutex_);
    return paired_;
}

bool SimulatedWatch::appInstalled() const {
    return paired();
}

bool SimulatedWatch::reachable() const {
    std::lock_guard lock(mutex_);
    return paired_ && reachable_;
}

void SimulatedWatch::setPaired(bool on) {
    WatchSession* session = nullptr;
    {
        std::lock_guard lock(mutex_);
        // Only a change from paired to unpaired is told to the session; unpairing twice notifies
        // once.
        if (paired_ && !on) session = session_;
        paired_ = on;
        // reachable_ implies paired_. Pairing again does not bring reach back; setReachable(true)
        // has to follow.
        if (!on) reachable_ = false;
    }
    // Called outside the lock: the mutex is not recursive, so a session that asked this watch
    // anything from here would deadlock.
    if (session) session->watchUnpaired();
}

void SimulatedWatch::setReachable(bool on) {
    std::lock_guard lock(mutex_);
    reachable_ = on && paired_;
}

std::vector<json> SimulatedWatch::contexts() const {
    std::lock_guard lock(mutex_);
    return contexts_;
}

std::vector<json> SimulatedWatch::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<SimulatedWatch::File> SimulatedWatch::files() const {
    std::lock_guard lock(mutex_);
    return files_;
}

std::vector<json> SimulatedWatch::replies() const {
    std::lock_guard lock(mutex_);
    return replies_;
}

bool SimulatedWatch::send(const json& message, bool wantsReply) {
    WatchSession* session = nullptr;
    {
        std::lock_guard lock(mutex_);
        // A live message needs all three conditions, whereas sendContext() asks only for pairing
        // and an attached session.
        if (!paired_ || !reachable_ || !activated_) return false;
        session = session_;
    }
    if (!session) return false;
    WatchSession::ReplyHandler reply;
    if (wantsReply) reply = [this](const json& r) { receiveReply(r); };
    session->deliverMessage(message, reply);
    return true;
}

bool SimulatedWatch::sendContext(const json& context) {
    WatchSession* session = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!paired_) return false;
        session = session_;
    }
    if (!session) return false;
    session->deliverContext(context);
    return true;
}

void SimulatedWatch::play(WatchScript script) {
    // Both setters take the mutex themselves, so they must run before the block below locks it.
    setPaired(true);
    setReachable(true);
    bool now = false;
    {
        std::lock_guard lock(mutex_);
        playing_.reset();  // the steps still waiting of a script played before
        pending_ = std::make_unique<WatchScript>(std::move(script));
        // Read under the same lock that stores pending_. Either the script starts from here, or
        // the task posted by sessionActivated() finds it.
        now = activated_;
    }
    if (now) startPlaying();
}

void SimulatedWatch::startPlaying() {
    std::unique_ptr<WatchScript> script;
    {
        std::lock_guard lock(mutex_);
        // Taking the script out makes a second start harmless: when play() and the posted task
        // both get here, the later one finds null and returns.
        script = std::move(pending_);
        if (!script) return;
        playing_ = std::make_unique<fnd::Lifetime>();
    }
    for (const auto& step : script->steps) {
        // Times count from this call, not always from activation: a step with "at" 2, in a script
        // loaded 10 seconds after activation, runs 12 seconds after it.
        fnd::mainLoop().performAfter(
            step.at,
            [this, step] {
                switch (step.kind) {
                    case WatchScript::Step::Kind::Message:
                        send(step.message);
                        break;
                    case WatchScript::Step::Kind::Paired:
                        setPaired(step.on);
                        break;
                    case WatchScript::Step::Kind::Reachable:
                        setReachable(step.on);
                        break;
                }
            },
            playing_->token());
    }
}

void SimulatedWatch::attach(WatchSession* session) {
    std::lock_guard lock(mutex_);
    session_ = session;
    // A newly attached session has to report sessionActivated() before send() works or a script
    // starts.
    activated_ = false;
}

void SimulatedWatch::detach(WatchSession* session) {
    std::lock_guard lock(mutex_);
    // A session that has already been replaced may detach late without cutting off its successor.
    if (session_ != session) return;
    session_ = nullptr;
    activated_ = false;
}

void SimulatedWatch::holdActivation(bool held) {
    {
        std::lock_guard lock(mutex_);
        activationHeld_ = held;
    }
    released_.notify_all();
}

void SimulatedWatch::activationMayComplete() {
    std::unique_lock lock(mutex_);
    // The predicate is tested before waiting and after each wake-up, so a hold released earlier
    // does not block.
    released_.wait(lock, [this] { return !activationHeld_; });
}

void SimulatedWatch::sessionActivated() {
    {
        std::lock_guard lock(mutex_);
        activated_ = true;
    }
    // The script plays on the main loop's clock.
    fnd::mainLoop().post([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) startPlaying();
    });
}

void SimulatedWatch::receiveContext(const json& context) {
    std::lock_guard lock(mutex_);
    contexts_.push_back(context);
}

void SimulatedWatch::receiveMessage(const json& message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
}

void SimulatedWatch::receiveFile(const File& file) {
    std::lock_guard lock(mutex_);
    files_.push_back(file);
}

void SimulatedWatch::receiveReply(const json& reply) {
    std::lock_guard lock(mutex_);
    replies_.push_back(reply);
}

SimulatedWatch& simulatedWatch() {
    static SimulatedWatch watch;
    return watch;
}

}  // namespace watch
