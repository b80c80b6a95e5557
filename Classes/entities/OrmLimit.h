#pragma once

#include <cstdint>

// The repetition limit a new installation starts with, and the one a stored limit of 6 or less
// reads as.
inline constexpr std::int32_t kOrmMaxRepsDefault = 10;

// Highest repetition count that still yields an estimated one-repetition maximum. The application
// object copies it from the preferences; records and the data layer only read it.
inline int32_t kvOrmMaxReps = kOrmMaxRepsDefault;
