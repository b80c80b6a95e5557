#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/foundation/LinkTarget.h"

namespace watch {

class WatchSession;

enum class ActivationState { NotActivated = 0, Inactive = 1, Activated = 2 };

// What the watch session tells its owner, always on the session's own queue.
class WatchSessionDelegate : public fnd::LinkTarget {
  public:
    using ReplyHandler = std::function<void(const nlohmann::json& reply)>;

    virtual ~WatchSessionDelegate() = default;
    virtual void activationDidComplete(WatchSession& session, ActivationState state,
                                       const std::string& error) = 0;
    virtual void didBecomeInactive(WatchSession& session) {}
    virtual void didDeactivate(WatchSession& session) {}
    virtual void didReceiveMessage(WatchSession& session, const nlohmann::json& message) = 0;
    // The watch waits for the reply; answer it once.
    virtual void didReceiveMessage(WatchSession& session, const nlohmann::json& message,
                                   ReplyHandler reply) = 0;
};

}  // namespace watch
