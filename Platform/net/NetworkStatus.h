#pragma once

#include <optional>

namespace net {

// Whether a network is reachable: some interface other than loopback is up and running.
// Tests fix the answer. Any thread.
class NetworkStatus {
  public:
    NetworkStatus() = delete;

    static bool isReachable();
    // nullopt: ask the system again.
    static void setOverride(std::optional<bool> reachable);
};

}  // namespace net
