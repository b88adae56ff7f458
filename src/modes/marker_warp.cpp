/*
 * Moves the player's car to a marker taken from the current mission or found by name. All four
 * public moves end in Before, which does nothing when the marker, the vehicle kit or the car is
 * absent.
 */
#include "modes/marker_warp.h"

#include "modes/levels.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

void MarkerWarp::ToStart()
{
    if (auto* levels = FindObjectOfType<Levels>())
        if (levels->LvlNum >= 0 && levels->LvlNum < levels->Count()) Before(levels->LevelsStart[std::size_t(levels->LvlNum)], runUp);
}

void MarkerWarp::ToEnd()
{
    if (auto* levels = FindObjectOfType<Levels>())
        if (levels->LvlNum >= 0 && levels->LvlNum < int(levels->LevelsEnd.size())) Before(levels->LevelsEnd[std::size_t(levels->LvlNum)], runUp);
}

void MarkerWarp::To(std::string name)
{
    if (GameObject* o = Find(name)) Before(o, runUp);
}

void MarkerWarp::At(std::string name)
{
    if (GameObject* o = Find(name)) Before(o, 0);
}

void MarkerWarp::Before(GameObject* marker, float distance)
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    if (!marker || !car) return;
    // Steps back against the marker's heading: for a marker at z = 100 facing +z and a distance of
    // 30, the car lands at z = 70.
    Vec3 at = marker->Position() - marker->Forward() * distance;
    // The height is fixed, whatever the marker's own height.
    at.y = 0.3f;
    car->Teleport(at, marker->Rotation());
}

void MarkerWarp::Describe(Describer& d)
{
    SG_FIELD(d, runUp);
    SG_OP(d, ToStart);
    SG_OP(d, ToEnd);
    SG_OP(d, To);
    SG_OP(d, At);
}

} // namespace sg
