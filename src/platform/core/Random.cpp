// splitmix64: small, fast and identical everywhere, so scripted runs repeat byte for byte.
#include "platform/core/Random.h"

namespace kokoro {

void Random::InitState(uint64_t seed) { state_ = seed ^ 0x9E3779B97F4A7C15ull; }

uint64_t Random::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    uint64_t span = uint64_t(int64_t(hiExclusive) - int64_t(lo));
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return int(int64_t(lo) + int64_t(r % span));
}

float Random::value() { return float(double(Next() >> 40) / double((1ull << 24) - 1)); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace kokoro
