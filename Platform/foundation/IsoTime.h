#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/foundation/Time.h"

namespace fnd {

// XML Schema and ISO 8601 date-times: "2026-03-01T07:00:00", with optional fractions of a
// second and a zone as "Z" or "+01:00".
class IsoTime {
  public:
    enum class Unzoned { Utc, Local };

    IsoTime() = delete;

    // A time without a zone is taken as UTC or as local time (the current time zone).
    static std::optional<AbsTime> parse(std::string_view text, Unzoned unzoned);
    // Local time with its offset, milliseconds where the time has them:
    // "2026-12-15T00:00:00+01:00".
    static std::string formatLocal(AbsTime t);
};

}  // namespace fnd
