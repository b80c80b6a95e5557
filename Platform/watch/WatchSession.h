#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/foundation/SerialQueue.h"
#include "Platform/foundation/WeakLink.h"
#include "Platform/watch/WatchSessionDelegate.h"

namespace watch {

class SimulatedWatch;

// The phone's side of the session with the companion watch application: activation, what the
// watch is (paired, application installed, reachable), the application context each side sent
// last, messages and file transfers. The delegate hears on the session's own serial queue. The
// members may be called from any thread.
class WatchSession {
  public:
    using ReplyHandler = WatchSessionDelegate::ReplyHandler;
    using ErrorHandler = std::function<void(const std::string& error)>;

    explicit WatchSession(SimulatedWatch& watch);
    ~WatchSession();
    WatchSession(const WatchSession&) = delete;
    WatchSession& operator=(const WatchSession&) = delete;

    // Phones support watch sessions.
    static bool isSupported() { return true; }

    void setDelegate(WatchSessionDelegate* delegate);
    // Completes later, on the session's queue, telling the delegate.
    void activate();
    ActivationState activationState() const;
    bool isPaired() const;
    bool isWatchAppInstalled() const;
    bool isReachable() const;

    // The last context this side sent, and the last the watch sent ({} when none).
    nlohmann::json applicationContext() const;
    nlohmann::json receivedApplicationContext() const;
    // Refused (false, with the reason) unless activated, paired and installed.
    bool updateApplicationContext(const nlohmann::json& context, std::string* error = nullptr);
    // To a reachable watch; otherwise the error handler hears why, on the session's queue.
    void sendMessage(const nlohmann::json& message, ReplyHandler reply = {},
                     ErrorHandler error = {});
    // The file goes to the watch when the session is activated and the watch has the
    // application; false otherwise.
    bool transferFile(const std::string& path);

    // ---- The watch's side (SimulatedWatch)
    void deliverMessage(const nlohmann::json& message, ReplyHandler reply);
    void deliverContext(const nlohmann::json& context);
    // The watch was unpaired: the session goes inactive, then deactivated.
    void watchUnpaired();

    // For tests: returns once the queue has run everything handed to it.
    void barrier() { queue_.barrier(); }

  private:
    SimulatedWatch& watch_;
    mutable std::mutex mutex_;
    fnd::WeakLink<WatchSessionDelegate> delegate_;
    ActivationState state_ = ActivationState::NotActivated;
    nlohmann::json sent_ = nlohmann::json::object();
    nlohmann::json received_ = nlohmann::json::object();
    fnd::SerialQueue queue_{"org.kvtrainer.watch.session"};
};

}  // namespace watch
