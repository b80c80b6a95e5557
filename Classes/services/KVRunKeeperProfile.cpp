/*
 * Copies two kinds of reply into the profile's fields: takeUser reads the id and the resource
 * paths, takeProfile the personal values. Both walk a table of field addresses and reply keys, and
 * a key the reply lacks sets its field to null, so nothing of an earlier reply of the same kind
 * survives. path() turns such a stored value into text.
 */
#include "Classes/services/KVRunKeeperProfile.h"

#include <limits>
#include <string>
#include <utility>

namespace {

// A reply that is no JSON object has no members to find, so it too gives null rather than an
// exception.
nlohmann::json member(const nlohmann::json& reply, const char* name) {
    const auto found = reply.find(name);
    return found == reply.end() ? nlohmann::json() : *found;
}

}  // namespace

void KVRunKeeperProfile::takeUser(const nlohmann::json& reply) {
    const auto id = member(reply, "userID");
    userID = 0;
    // The id was set to 0 above, so a reply without a usable one does not keep the previous
    // user's. A fraction or a number in quotes fails the first test; 4294967297 fails the range
    // and gives 0 instead of being cut to 1.
    if (id.is_number_integer() &&
        id.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
        id.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max())
        userID = static_cast<std::int32_t>(id.get<std::int64_t>());
    const std::pair<nlohmann::json*, const char*> paths[] = {
        {&uriProfile, "profile"},
        {&uriSettings, "settings"},
        {&uriFitnessActivities, "fitness_activities"},
        {&uriStrengthActivities, "strength_training_activities"},
        {&uriBackgroundActivities, "background_activities"},
        {&uriSleep, "sleep"},
        {&uriNutrition, "nutrition"},
        {&uriWeight, "weight"},
        {&uriMeasurements, "general_measurements"},
        {&uriDiabetes, "diabetes"},
        {&uriRecords, "records"},
        {&uriTeam, "team"},
        {&uriChangeLog, "change_log"}};
    // Here `name` is the row's key and hides the member of that name.
    for (const auto& [field, name] : paths) *field = member(reply, name);
}

void KVRunKeeperProfile::takeProfile(const nlohmann::json& reply) {
    // Both replies use the key "profile": the user reply's goes to uriProfile, this one's to the
    // member profile.
    const std::pair<nlohmann::json*, const char*> values[] = {{&name, "name"},
                                                              {&location, "location"},
                                                              {&athleteType, "athlete_type"},
                                                              {&gender, "gender"},
                                                              {&birthday, "birthday"},
                                                              {&elite, "elite"},
                                                              {&profile, "profile"},
                                                              {&smallPicture, "small_picture"},
                                                              {&normalPicture, "normal_picture"},
                                                              {&mediumPicture, "medium_picture"},
                                                              {&largePicture, "large_picture"}};
    for (const auto& [field, key] : values) *field = member(reply, key);
}

std::string KVRunKeeperProfile::path(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}
