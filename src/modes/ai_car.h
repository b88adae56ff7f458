#pragma once
// An opponent car: a vehicle of the car-controller kit like the player's, but never the player's
// vehicle; the racing-AI kit drives it. It leaves its course for the world, so the kit's physics
// places it freely, and goes with its course.

#include "platform/component.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

class AiCar : public Component {
    SG_COMPONENT(AiCar)
public:
    /// What the opponent is built with.
    VehicleDesign design;

    void Awake() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;
};

} // namespace sg
