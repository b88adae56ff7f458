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

    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void Describe(Describer& d) override;
};

} // namespace sg
