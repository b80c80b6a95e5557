#pragma once

#include <cstdint>

struct StatsInt {
    std::int32_t max = 0;
    std::int32_t min = 0;
    std::int32_t sum = 0;
    std::int32_t count = 0;
    std::int32_t avg = 0;

    friend bool operator==(const StatsInt&, const StatsInt&) = default;
};

// Starts a record at one value: max, min and sum the value, avg 0.
inline void statsIntInit(StatsInt& stats, std::int32_t value, std::int32_t count) {
    stats = {value, value, value, count, 0};
}
