#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// A double already rounded as the caller wants, as a 32-bit integer: NaN gives 0 and values
// beyond the range stop at its ends, where a plain conversion would be undefined.
inline std::int32_t saturatingInt(double value) {
    if (std::isnan(value)) return 0;
    if (value <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (value >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}
