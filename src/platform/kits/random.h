#pragma once
// Random numbers for the game's draws (missions, pickups, rewards). One seeded stream, so a run is
// reproducible from its seed.

namespace sg {

class Random {
public:
    virtual ~Random() = default;
    /// A whole number in [min, maxExclusive); min when the range is empty.
    virtual int Range(int min, int maxExclusive) = 0;
    /// A number in [min, max], both ends included.
    virtual float Range(float min, float max) = 0;
    /// A number in [0, 1], both ends included.
    virtual float Value01() = 0;
};

} // namespace sg
