/*
 * Reads boost and nitrous from the player's vehicle each frame and turns the two needles to match;
 * without a vehicle they stay where they were.
 */
#include "world/turbo_neddle.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

namespace {
void Turn(GameObject* needle, float degrees)
{
    if (!needle) return;
    // The x and y angles are kept so a needle mounted at a tilt stays in its dial. A boost of 15
    // gives -135 degrees.
    Vec3 e = needle->localRotation->EulerAngles();
    needle->localRotation = Quat::Euler(e.x, e.y, degrees);
}
} // namespace

void TurboNeddle::Update()
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    if (!car) return;
    Turn(BoostNeedle, Angle(car->TurboBoost(), kFullBoost));
    Turn(NoSNeedle, Angle(car->NosLevel(), kFullNos));
}

void TurboNeddle::Describe(Describer& d)
{
    SG_FIELD(d, BoostNeedle);
    SG_FIELD(d, NoSNeedle);
}

} // namespace sg
