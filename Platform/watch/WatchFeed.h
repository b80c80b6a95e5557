#pragma once

#include <string>

#include "Platform/foundation/DeviceFeed.h"

namespace watch {

class SimulatedWatch;

// The watch of the device feeds ("watch"). Requests:
//   {"action": "load", "name": FILE NAME, "text": SCRIPT}   refused with the faulty line;
//                                                          pairs a watch and plays the script
//   {"action": "pair", "on": true|false}
//   {"action": "reachable", "on": true|false}
//   {"action": "send", "message": {"msg": ..., ...}}        or "text": the message as JSON
// Main thread, like the watch's playing.
class WatchFeed final : public fnd::DeviceFeed {
  public:
    static constexpr const char* kName = "watch";

    explicit WatchFeed(SimulatedWatch& watch) : watch_(watch) {}

    fnd::DeviceFeedAnswer prepare(const nlohmann::json& request) override;
    nlohmann::json describe() const override;

  private:
    SimulatedWatch& watch_;
    std::string scriptName_;
};

}  // namespace watch
