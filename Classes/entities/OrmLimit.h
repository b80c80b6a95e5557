#pragma once

#include <cstdint>

// Highest repetition count that still yields an estimated one-repetition maximum. The application
// object copies it from the preferences; records and the data layer only read it.
inline int32_t kvOrmMaxReps = 10;
