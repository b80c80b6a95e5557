#pragma once

#include <cstdint>

// The repetition limit a new installation starts with: the highest repetition count that still
// yields an estimated one-repetition maximum. The preferences keep the limit in use (the shell's
// part); a stored limit of 6 or less reads as this one.
inline constexpr std::int32_t kOrmMaxRepsDefault = 10;
