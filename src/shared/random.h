#pragma once

#include <cstdint>

namespace shared {

// The one generator every random choice draws from.
struct Random {
    uint32_t seed = 0;
};

inline void SeedRandom(Random& r, uint32_t seed) { r.seed = seed; }

inline uint32_t NextRandom(Random& r) {
    r.seed = r.seed * 214013u + 2531011u;
    return (r.seed >> 16) & 0x7FFF;
}

}  // namespace shared
