#pragma once
// The pump zone of a gas station (a trigger): takes the first kit vehicle that drives in and,
// every physics step while the component is switched on (enabled), fills its tank towards the
// target level `Gas`. The fuel-use clamp of the car keeps the tank within its capacity.

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class VehicleController;

class FuelStation : public Component {
    SG_COMPONENT(FuelStation)
public:
    /// Target level in litres: the tank fills while it is at or below it.
    float Gas = 0;
    /// Litres per second.
    float refillSpeed = 1;

    /// The vehicle being filled, or null.
    VehicleController* TargetVehicle() const;
    /// The car object being filled, or null.
    GameObject* TargetObject() const { return m_target.get(); }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void FixedUpdate() override;
    void Describe(Describer& d) override;

private:
    GameObject* VehicleObjectOf(Collider& other) const;
    Ref<GameObject> m_target;
};

} // namespace sg
