#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/foundation/Time.h"

// The profile of one user file, stored as fields joined by "~" and ended by "|".
class KVUserInfo {
  public:
    std::int32_t idn = 0;  // the user file's id
    bool enabled = false;
    std::string fname;
    std::string lname;
    std::int64_t age = 0;     // years; 0 = not given
    std::int32_t gender = 2;  // 0 male, 1 female, 2 not given
    std::string phone;
    std::string email;
    std::string notes;
    std::int32_t lastPage = 0;  // screen the user left from
    std::string lastPageInfo;   // what that screen needs to come back
    fnd::AbsTime exitTime = 0;
    std::int32_t scheme = 0;
    std::int32_t bgnd = 0;
    std::int32_t color = 0;

    explicit KVUserInfo(std::int32_t idn);
    KVUserInfo(std::int32_t idn, std::string_view text, std::int32_t defScheme,
               std::int32_t defBgnd);

    // Reads every field from the text; a field the text lacks takes its default.
    void fromString(std::string_view text, std::int32_t defScheme, std::int32_t defBgnd);
    // The stored form; "~" and "|" inside texts become spaces so that the form splits back.
    std::string toString() const;
};
