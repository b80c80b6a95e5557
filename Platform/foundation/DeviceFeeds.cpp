/*
 * Keeps the feeds in a mutex-guarded map and routes each JSON request to the feed it names.
 * Checking and doing are separate steps: prepare returns the work as a closure for the main
 * thread, and apply runs both in one call. Lookups copy the shared pointers under the lock and
 * release it before calling a feed's prepare or describe, so those may use the registry themselves
 * without deadlock.
 */
#include "Platform/foundation/DeviceFeeds.h"

namespace fnd {

DeviceFeeds& DeviceFeeds::shared() {
    static DeviceFeeds feeds;
    return feeds;
}

void DeviceFeeds::add(const std::string& name, std::shared_ptr<DeviceFeed> feed) {
    std::lock_guard lock(mutex_);
    feeds_[name] = std::move(feed);
}

void DeviceFeeds::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
    feeds_.erase(name);
}

std::shared_ptr<DeviceFeed> DeviceFeeds::find(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = feeds_.find(name);
    return it == feeds_.end() ? nullptr : it->second;
}

DeviceFeedAnswer DeviceFeeds::prepare(const nlohmann::json& request) const {
    if (!request.is_object() || !request.contains("feed") || !request["feed"].is_string())
        return DeviceFeedAnswer::refused("the request names no device feed");
    const auto name = request["feed"].get<std::string>();
    auto feed = find(name);
    if (!feed) return DeviceFeedAnswer::refused("there is no device feed \"" + name + "\"");
    auto answer = feed->prepare(request);
    // An accepted answer without work is passed on as it is: wrapped, it would look callable and
    // then throw on the empty function inside.
    if (!answer.accepted() || !answer.apply) return answer;
    // The feed goes only on the main thread, where the work runs: a live weak link stays live
    // while it runs.
    answer.apply = [weak = std::weak_ptr<DeviceFeed>(feed), apply = std::move(answer.apply)] {
        if (!weak.expired()) apply();
    };
    return answer;
}

std::optional<std::string> DeviceFeeds::apply(const nlohmann::json& request) {
    auto answer = prepare(request);
    if (!answer.accepted()) return answer.error;
    if (answer.apply) answer.apply();
    return std::nullopt;
}

nlohmann::json DeviceFeeds::describe() const {
    std::map<std::string, std::shared_ptr<DeviceFeed>> feeds;
    {
        std::lock_guard lock(mutex_);
        feeds = feeds_;
    }
    auto out = nlohmann::json::array();
    for (const auto& [name, feed] : feeds) {
        auto d = feed->describe();
        // Set after the feed has described itself, so the registered name wins over a "feed" key
        // of its own.
        d["feed"] = name;
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace fnd
