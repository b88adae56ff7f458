/*
 * Draws and spawns the parts of a traffic car at Start, one draw for each list, then colours its
 * body. Pick turns a list size into an index, or -1 for nothing to draw, and the callers test for
 * that before indexing. BroughtBack and SetCarSpec run apart from this: they derive speed and
 * torque from the player's vehicle and do nothing without one.
 */
#include "customise/random_parts.h"

#include "platform/engine.h"
#include "platform/kits/random.h"
#include "platform/kits/traffic.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

int RandomParts::Pick(int count)
{
    if (count <= 0) return -1;
    Random* random = Kits().random;
    // Without a random kit entry 0 is taken, so the car still gets its parts.
    return random ? random->Range(0, count) : 0;
}

GameObject* RandomParts::SpawnOne(const std::vector<std::string>& names, GameObject* at)
{
    const int i = Pick(int(names.size()));
    if (i < 0 || !at) return nullptr;
    LoadParts = names[std::size_t(i)];
    return Spawn(LoadParts, at);
}

void RandomParts::Start()
{
    _loadedFl = SpawnOne(_frontLights, _fLSpawnPos);
    _loadedRl = SpawnOne(_RrontLights, _RLSpawnPos);
    _loadedRoof = SpawnOne(_roofs, _roofSpawnPos);
    _loadedHood = SpawnOne(_hoods, _hoodSpawnPos);
    // Drawn once, before the loop, so the wheels all get the same rim.
    const int rim = Pick(int(_rings.size()));
    if (rim >= 0)
        for (GameObject* at : _ringSpawnPos)
            if (at) Spawn(_rings[std::size_t(rim)], at);
    // The last colour of the list is never drawn.
    const int colour = Pick(int(colors.size()) - 1);
    // With four colours Pick(3) gives 0 to 2; a list of one gives -1 and the material stays as it
    // was.
    if (colour >= 0 && _bodyColor) _bodyColor->SetMainColor(colors[std::size_t(colour)]);
}

void RandomParts::BroughtBack()
{
    // A car that appears beside the player does not crawl while the player passes it.
    VehicleKit* kit = Kits().vehicles;
    VehicleController* player = kit ? kit->PlayerVehicle() : nullptr;
    if (GameObject* car = carController.get(); car && player && Kits().traffic)
        Kits().traffic->SetCarSpeed(*car, player->SpeedKmh() + kStartAbovePlayer);
}

void RandomParts::SetCarSpec()
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* player = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* car = carController.get();
    VehicleController* own = kit && car ? kit->VehicleOf(*car) : nullptr;
    if (player && own) own->SetMaxEngineTorque(player->MaxEngineTorque() + 60);
}

void RandomParts::Describe(Describer& d)
{
    SG_FIELD(d, LoadParts);
    SG_OP(d, SetCarSpec);
}

} // namespace sg
