#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

// What the service tells of the signed-in user: the id, the resource paths (relative to the API
// base address) and the profile values, each kept as the reply's JSON value stands (null when
// the reply lacked it).
class KVRunKeeperProfile {
  public:
    // 0 until the user request succeeded.
    std::int32_t userID = 0;

    nlohmann::json uriProfile, uriSettings, uriFitnessActivities, uriStrengthActivities,
        uriBackgroundActivities, uriSleep, uriNutrition, uriWeight, uriMeasurements, uriDiabetes,
        uriRecords, uriTeam, uriChangeLog;

    nlohmann::json name, location, athleteType, gender, birthday, elite, profile, smallPicture,
        normalPicture, mediumPicture, largePicture;

    // From the user reply; a "userID" that is no number reads as 0.
    void takeUser(const nlohmann::json& reply);
    void takeProfile(const nlohmann::json& reply);
    // A path member as text; empty when missing or no text.
    static std::string path(const nlohmann::json& member);
};
