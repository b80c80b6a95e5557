#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Platform/foundation/DeviceFeed.h"

namespace fnd {

// The one registry of the stand-in hardware's feeds, by name ("heart-rate"). The command line
// and the display's Devices panel reach every feed through it, and so do tests.
class DeviceFeeds {
  public:
    static DeviceFeeds& shared();

    // Main thread. A feed of the same name is replaced.
    void add(const std::string& name, std::shared_ptr<DeviceFeed> feed);
    void remove(const std::string& name);

    // Any thread: the named feed's answer to the request {"feed": name, "action": ..., ...}.
    // Its work does nothing when the feed was removed before it ran.
    DeviceFeedAnswer prepare(const nlohmann::json& request) const;
    // Main thread: prepares the request and carries it out at once; the refusal, if any.
    std::optional<std::string> apply(const nlohmann::json& request);

    // Main thread: [{"feed": name, ...what the feed describes}, ...] by name.
    nlohmann::json describe() const;

  private:
    std::shared_ptr<DeviceFeed> find(const std::string& name) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<DeviceFeed>> feeds_;
};

}  // namespace fnd
