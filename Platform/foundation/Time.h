#pragma once

namespace fnd {

// Seconds since 2001-01-01 00:00 UTC, the one time scale of the whole code base.
using AbsTime = double;

// Seconds from the Unix epoch (1970-01-01 00:00 UTC) to the reference date.
inline constexpr double kUnixEpochOffset = 978307200.0;

inline constexpr AbsTime absTimeFromUnix(double unixSeconds) {
    return unixSeconds - kUnixEpochOffset;
}
inline constexpr double unixFromAbsTime(AbsTime t) {
    return t + kUnixEpochOffset;
}

}  // namespace fnd
