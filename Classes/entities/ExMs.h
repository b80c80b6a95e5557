#pragma once

#include <cstdint>

class Muscle;

// Link of an exercise to a muscle of the tree; the tree owns the muscle.
class ExMs {
  public:
    Muscle* ms = nullptr;
    int32_t lvl = 0;  // 0 primary, 1 secondary
    int32_t opt = 0;  // 1 for a target muscle

    ExMs() = default;
    ExMs(Muscle* ms, int32_t lvl, int32_t opt) : ms(ms), lvl(lvl), opt(opt) {}
};
