#include "backends/headless/seeded_random.h"

namespace sg {

int SeededRandom::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min) return min;
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - std::int64_t(min));
    // Draws in the incomplete top slice of 2^32 are rejected, so every value is equally likely.
    const std::uint64_t limit = (std::uint64_t(1) << 32) / span * span;
    std::uint64_t r;
    do r = m_engine(); while (r >= limit);
    return int(std::int64_t(min) + std::int64_t(r % span));
}

float SeededRandom::Range(float min, float max) { return min + (max - min) * Value01(); }

float SeededRandom::Value01()
{
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches both 0 and 1.
    constexpr float kTop = 16777215.0f;
    return float(m_engine() >> 8) / kTop;
}

} // namespace sg
