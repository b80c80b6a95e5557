#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// What Under Armour tells of the signed-in user.
class KVUnderArmourProfile {
  public:
    // 0 until the profile was read.
    std::int64_t userID = 0;
    // The first name and the last initial (else the last name), as far as given.
    std::string name;

    // From the "user/self/" reply; an "id" given as a text of digits counts as that number.
    void takeProfile(const nlohmann::json& reply);
};
