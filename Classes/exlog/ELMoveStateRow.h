#pragma once

#include <cstdint>

// What the person changed or opened on one set row during this visit of its move.
struct ELMoveStateRow {
    int32_t fields = 0;  // bits of the logged-value mask
};
