#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/foundation/Time.h"

// A page of Under Armour's workout list and the members of its workouts that the export and the
// import share. Replies are outside input: a member of the wrong kind reads as missing.
class KVUaWorkoutList {
  public:
    // The prefix of "reference_key" that marks a workout this application posted.
    static constexpr const char* kOwnPrefix = "Kalvora";

    // "total_count" (0 when missing).
    int count = 0;
    // The next page's path on the API host; empty when there is none, or when the reply names
    // one elsewhere (logged, not followed: the request would carry the token).
    std::string next;
    // The page's workouts, when the count is at least 1.
    std::vector<nlohmann::json> workouts;

    explicit KVUaWorkoutList(const nlohmann::json& reply);

    // The instant a workout started, keeping the clock time it had where it was recorded: its
    // "start_datetime" read in its "start_locale_timezone", moved by that zone's offset less the
    // device's. Without a known zone the text is read as it stands; an unreadable text gives a
    // time outside any period.
    static fnd::AbsTime startTimeFromJs(const nlohmann::json& workout);
    static bool isOwn(const nlohmann::json& workout);
    // The "id" of the first element of "_links" → `rel`, when there is one.
    static const nlohmann::json* linkId(const nlohmann::json& workout, const char* rel);
};
