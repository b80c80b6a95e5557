#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/foundation/Time.h"

// A page of a RunKeeper feed and the members of its activities that the export and the import
// share. Replies are outside input: a member of the wrong kind reads as missing.
class KVRkActivity {
  public:
    // The prefix of "source" that marks an activity this application made.
    static constexpr const char* kOwnPrefix = "Kalvora";

    // The page's items (objects only).
    std::vector<nlohmann::json> items;
    // The next page's path on the API host; empty when there is none, or when the reply names
    // one elsewhere (logged, not followed: the request would carry the token).
    std::string next;

    explicit KVRkActivity(const nlohmann::json& reply);

    // "start_time" and "utc_offset" of an activity that starts at `start`: the device's clock
    // time and its whole hours from GMT.
    static void setStartTime(nlohmann::json& body, fnd::AbsTime start);
    // "start_time" read in the zone "utc_offset" hours from GMT (GMT without it); 0 when
    // unreadable.
    static fnd::AbsTime startTimeFromJs(const nlohmann::json& activity);
    // "start_time" read in the device's zone; nullopt when unreadable.
    static std::optional<fnd::AbsTime> localStartTimeFromJs(const nlohmann::json& activity);
    static bool isOwn(const nlohmann::json& activity);
    // A member as text; empty when missing or no text.
    static std::string text(const nlohmann::json& object, const char* name);
    // A member as number; nullopt when missing or no number.
    static std::optional<double> number(const nlohmann::json& object, const char* name);
    // An item's "uri" when it is a path on the API host; empty otherwise.
    static std::string itemPath(const nlohmann::json& item);
};
