#pragma once

#include <cstdint>

struct StatsDbl {
    double max = 0;
    double min = 0;
    double sum = 0;
    double count = 0;
    double avg = 0;

    friend bool operator==(const StatsDbl&, const StatsDbl&) = default;
};

// Starts a record at one value: max, min and sum the value, avg 0.
inline void statsDblInit(StatsDbl& stats, std::int32_t count, double value) {
    stats = {value, value, value, static_cast<double>(count), 0};
}
