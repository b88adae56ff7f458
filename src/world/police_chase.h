#pragma once
// A police car of a mission's police group: drives at the player's car, rams it, backs off and
// comes again. Kinematic: it moves itself on the ground plane.

#include "platform/component.h"

namespace sg {

class PoliceChase : public Component {
    SG_COMPONENT(PoliceChase)
public:
    /// Top speed of the chase, km/h.
    float maxKmh = 85;
    /// Speed gained per second, km/h.
    float accelerationKmh = 40;
    /// Distance at which the car has reached the player and backs off, metres.
    float rammedAt = 2.5f;
    /// Distance it backs off to before it comes again, metres.
    float backOffTo = 14;
    /// Current speed, km/h.
    float speed = 0;
    /// Backing off after a ram.
    bool backingOff = false;

    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
