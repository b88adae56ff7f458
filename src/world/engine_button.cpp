/*
 * Offers a start button while the player's vehicle stands with its engine off and fuel in the
 * tank, checking this each frame.
 */
#include "world/engine_button.h"

#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

void EngineButton::StartEngine()
{
    // Checks the fuel again, and does nothing without a kit, a vehicle or fuel.
    VehicleKit* kit = Kits().vehicles;
    if (VehicleController* car = kit ? kit->PlayerVehicle() : nullptr; car && car->FuelTank() > 0) car->SetEngineRunning(true);
}

void EngineButton::Update()
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    const bool startable = car && !car->EngineRunning() && car->FuelTank() > 0;
    if (Button && Button->ActiveSelf() != startable) Button->SetActive(startable);
}

void EngineButton::Describe(Describer& d)
{
    SG_FIELD(d, Button);
    SG_OP(d, StartEngine);
}

} // namespace sg
