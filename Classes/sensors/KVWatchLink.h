#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/Time.h"
#include "Platform/watch/WatchSession.h"

class KVWatchLinkHost;
namespace watch {
class SimulatedWatch;
}

// The phone's side of the link with the companion watch: the session, the context sent when it
// changed, messages to the watch, and every message from it handed to the main loop and applied
// there in arrival order (a reply it waits for is answered at once with an empty dictionary). A
// message the phone cannot apply sends the whole context again.
class KVWatchLink final : private watch::WatchSessionDelegate {
  public:
    static constexpr const char* kResendLog = "Failed to process Watch message - resending context";

    KVWatchLink(watch::SimulatedWatch& watch, KVWatchLinkHost& host);

    // Activates the session when it is not; true only when it is activated and a paired watch
    // has the application. The first call after launch answers false: activation completes
    // later.
    bool active();
    // Builds the context and sends it when it changed; true when the session took it.
    bool sendAppContext(const nlohmann::json& extras = nullptr);
    // To a reachable watch; "hrstart" notes the time it was asked for, sent or not.
    void sendMsg(const nlohmann::json& message);
    fnd::AbsTime hrLastStart() const { return hrLastStart_; }
    bool reachable() const { return session_.isReachable(); }
    bool transferFile(const std::string& path) { return session_.transferFile(path); }

    watch::WatchSession& session() { return session_; }

  private:
    void activationDidComplete(watch::WatchSession& session, watch::ActivationState state,
                               const std::string& error) override;
    void didDeactivate(watch::WatchSession& session) override;
    void didReceiveMessage(watch::WatchSession& session, const nlohmann::json& message) override;
    void didReceiveMessage(watch::WatchSession& session, const nlohmann::json& message,
                           ReplyHandler reply) override;
    // Main thread.
    void apply(const nlohmann::json& message);
    void resend();

    KVWatchLinkHost& host_;
    watch::WatchSession session_;
    bool activeWhenSynching_ = false;
    fnd::AbsTime hrLastStart_ = 0;
    // Work posted from the session's queue runs only while the link lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    fnd::Lifetime lifetime_;
};
