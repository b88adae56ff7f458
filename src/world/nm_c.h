#pragma once
// The body of a traffic car: any hit spoils the car's near-miss zone until its next reset.

#include "platform/component.h"

namespace sg {

class NearMiss;

class NmC : public Component {
    SG_COMPONENT(NmC)
public:
    /// The same car's near-miss zone.
    NearMiss* _nearMiss = nullptr;

    /// A zone passing over the body (its own, a neighbour's) is no hit: only contacts count.
    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Describer& d) override;
};

} // namespace sg
