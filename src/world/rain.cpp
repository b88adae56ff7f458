/*
 * Switches the screen drops by the speed of the current player vehicle, which is looked up again
 * on each update.
 */
#include "world/rain.h"

#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

void Rain::Update()
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    _car = car ? car->Object() : nullptr;
    if (!car || !_rainDrop) return;
    const bool drops = car->SpeedKmh() < kDropsBelowKmh;
    // SetActive is called only when the state changes; without a car the drops stay as they were.
    if (_rainDrop->ActiveSelf() != drops) _rainDrop->SetActive(drops);
}

void Rain::OnDisable()
{
    if (_rainDrop) _rainDrop->SetActive(false);
}

void Rain::Describe(Describer& d)
{
    SG_FIELD(d, _car);
    SG_FIELD(d, _rainDrop);
}

} // namespace sg
