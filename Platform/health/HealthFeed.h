#pragma once

#include "Platform/foundation/DeviceFeed.h"

namespace health {

class HealthStore;

// The health store of the device feeds ("health"): what other sources (a scale, a watch) wrote
// into it. Requests:
//   {"action": "file", "path": FILE}                 the file of other sources' samples, read
//                                                    now and again before a query once changed
//   {"action": "load", "name": FILE NAME, "text": JSON}   samples added once (the Devices panel);
//                                                    refused when not one entry is good
//   {"action": "clear"}                              the added samples go
// Faulty entries are logged with their place and skipped.
class HealthFeed final : public fnd::DeviceFeed {
  public:
    static constexpr const char* kName = "health";

    explicit HealthFeed(HealthStore& store) : store_(store) {}

    fnd::DeviceFeedAnswer prepare(const nlohmann::json& request) override;
    nlohmann::json describe() const override;

  private:
    HealthStore& store_;
};

}  // namespace health
