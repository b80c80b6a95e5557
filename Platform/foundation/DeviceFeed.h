#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace fnd {

// What a feed answers to a request: why it was refused, or the work that carries it out.
struct DeviceFeedAnswer {
    // Empty when accepted. Names the place of the fault (a file's line) for the person.
    std::string error;
    // Main thread: carries the request out.
    std::function<void()> apply;

    static DeviceFeedAnswer refused(std::string why) { return {std::move(why), {}}; }
    bool accepted() const { return error.empty(); }
};

// One kind of stand-in hardware that the person at this computer feeds, as the phone's sensors
// would be fed by the world: heart-rate straps, later GPS tracks and watch scripts.
class DeviceFeed {
  public:
    virtual ~DeviceFeed() = default;

    // Any thread: checks the request (a JSON object with an "action" and what it needs) and
    // answers the work to run on the main thread, or why it is refused. It changes nothing.
    virtual DeviceFeedAnswer prepare(const nlohmann::json& request) = 0;

    // Main thread: what the feed holds now, for the display's Devices panel:
    //   {"title": "...",
    //    "file": {"label": "...", "action": "..."}            optional: a file to load, sent
    //                                                         as {"action", "name", "text"}
    //    "input": {"label": "...", "button": "...",           optional: a typed text, sent as
    //              "action": "...", "placeholder": "..."},   {"action", "text"}
    //    "buttons": [{"label": "...", "request": {...}}],    requests sent as they stand
    //    "items": [{"text": "...", "buttons": [...]}]}       what is in range, with its buttons
    virtual nlohmann::json describe() const = 0;
};

}  // namespace fnd
