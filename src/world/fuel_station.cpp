/*
 * Tracks one vehicle at a time inside a trigger and raises its fuel in physics steps; the trigger
 * callbacks set and clear the target that FixedUpdate fills.
 */
#include "world/fuel_station.h"

#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/physics.h"

namespace sg {

GameObject* FuelStation::VehicleObjectOf(Collider& other) const
{
    VehicleKit* kit = Kits().vehicles;
    if (!kit) return nullptr;
    // The collider may sit on a child part, so the search climbs to the object the kit knows as a
    // vehicle.
    for (GameObject* o = &other.gameObject(); o; o = o->Parent())
        if (kit->VehicleOf(*o)) return o;
    return nullptr;
}

VehicleController* FuelStation::TargetVehicle() const
{
    VehicleKit* kit = Kits().vehicles;
    GameObject* target = m_target.get();
    return kit && target ? kit->VehicleOf(*target) : nullptr;
}

void FuelStation::OnTriggerEnter(Collider& other)
{
    if (m_target) return;
    if (GameObject* car = VehicleObjectOf(other)) m_target = car;
}

void FuelStation::OnTriggerExit(Collider& other)
{
    // Another car leaving the zone must not end the filling of the first.
    if (m_target && VehicleObjectOf(other) == m_target.get()) m_target = nullptr;
}

void FuelStation::FixedUpdate()
{
    VehicleController* vehicle = TargetVehicle();
    if (vehicle && vehicle->FuelTank() <= Gas) vehicle->SetFuelTank(vehicle->FuelTank() + refillSpeed * Time().deltaTime);
}

void FuelStation::Describe(Describer& d)
{
    SG_FIELD(d, Gas);
    SG_FIELD(d, refillSpeed);
    d.Computed("targetVehicle", [this] { return FieldValue(m_target.get()); });
}

} // namespace sg
