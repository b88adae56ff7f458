/*
 * Catches a collider tagged Player in the trigger, looks up the player's vehicle through the kit
 * and moves it to the spawn position and heading, frozen for the jump.
 */
#include "world/sea.h"

#include "garage/loadplayer.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/physics.h"

namespace sg {

void Sea::OnTriggerEnter(Collider& other)
{
    if (other.Tag() != "Player" || !_spawnPos) return;
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    if (!car) return;
    car->SetFrozen(true);
    car->Teleport(_spawnPos->Position(), _spawnPos->Rotation());
    car->SetFrozen(false);
}

void Sea::Describe(Describer& d)
{
    SG_FIELD(d, _spawnPos);
    SG_FIELD(d, _player);
}

} // namespace sg
