// Seedable uniform random numbers, the same on every machine for the same seed.
#pragma once

#include <cstdint>

namespace kokoro {

class Random {
public:
    static void InitState(uint64_t seed);
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();

private:
    static uint64_t Next();
    static inline uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace kokoro
