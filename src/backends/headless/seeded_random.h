#pragma once
// The game's random numbers from a seeded Mersenne Twister. Numbers are made from the engine's raw
// 32-bit output, not the standard distributions, so one seed gives the same draws with every
// standard library.

#include <cstdint>
#include <random>

#include "platform/kits/random.h"

namespace sg {

class SeededRandom : public Random {
public:
    explicit SeededRandom(std::uint32_t seed = 1) : m_engine(seed) {}
    /// Starts the stream again from a seed.
    void Reseed(std::uint32_t seed) { m_engine.seed(seed); }

    int Range(int min, int maxExclusive) override;
    float Range(float min, float max) override;
    float Value01() override;

private:
    std::mt19937 m_engine;
};

} // namespace sg
