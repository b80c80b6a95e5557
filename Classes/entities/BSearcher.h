#pragma once

#include <cstdint>

// Binary search over low..high: probe with mid(), then narrow with lower() or higher() until
// they return -1.
class BSearcher {
  public:
    std::int64_t low;
    std::int64_t high;
    std::int64_t cur;  // the probe; -1 when the search is over

    BSearcher(std::int64_t low, std::int64_t high);

    std::int64_t mid() const { return cur; }
    // Continue in the lower half (below the probe); -1 when nothing is left.
    std::int64_t lower();
    // Continue in the upper half (above the probe); -1 when nothing is left.
    std::int64_t higher();
};
