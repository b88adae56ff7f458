#pragma once
// The tyre-smoke emitter of a car model (its "Smoke" object): how many particles it may show at
// once. The renderer draws up to that many puffs from the rear wheels while they slide or spin;
// 0 shows none.

#include "platform/component.h"

namespace sg {

class SmokeEmitter : public Component {
    SG_COMPONENT(SmokeEmitter)
public:
    /// Particles shown at most at once; 0: none.
    int maxParticles = 0;

    void Describe(Describer& d) override { SG_FIELD(d, maxParticles); }
};

} // namespace sg
