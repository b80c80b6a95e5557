#pragma once

#include <cstdint>

namespace gfx {

// Folds one more value into a running hash (the 64-bit mix of splitmix64): what names a picture's
// squares by their pixels and a drawing by its steps.
inline std::uint64_t hashMix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

}  // namespace gfx
