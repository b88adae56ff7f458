/*
 * Has the car-controller kit build an opponent's vehicle when the object awakes and removes it
 * when the object is destroyed.
 */
#include "modes/ai_car.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace sg {

void AiCar::Awake()
{
    VehicleKit* kit = Kits().vehicles;
    if (!kit) {
        LogWarning("races", "no car-controller kit: " + gameObject().name + " stands still");
        return;
    }
    gameObject().SetParent(nullptr, true);
    kit->CreateVehicle(gameObject(), design);
}

void AiCar::OnDestroy()
{
    VehicleKit* kit = Kits().vehicles;
    // Awake() makes no vehicle when there is no kit, so removal first asks whether this object has
    // one.
    if (kit && kit->VehicleOf(gameObject())) kit->RemoveVehicle(gameObject());
}

void AiCar::Describe(Describer& d)
{
    d.Computed("speed", [this]() -> FieldValue {
        VehicleKit* kit = Kits().vehicles;
        VehicleController* v = kit ? kit->VehicleOf(gameObject()) : nullptr;
        // Reads 0 while no vehicle exists.
        return v ? v->SpeedKmh() : 0.0f;
    });
}

} // namespace sg
