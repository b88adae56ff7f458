/*
 * Turns the sign towards its target each frame, looking the player's car up again when the
 * reference is empty, so a replaced car is picked up without any notice.
 */
#include "world/speed_cam_icon.h"

#include "platform/game_object.h"
#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

void SpeedCamIcon::Update()
{
    if (!_player) {
        VehicleKit* kit = Kits().vehicles;
        VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
        _player = car ? car->Object() : nullptr;
    }
    if (!_player) return;
    const Vec3 to = _player->Position() - gameObject().Position();
    // A zero vector has no direction to look along, so the sign keeps its rotation.
    if (to.x == 0 && to.y == 0 && to.z == 0) return;
    gameObject().SetRotation(ChaseCamera::LookRotation(to));
}

void SpeedCamIcon::Describe(Describer& d)
{
    d.Computed("_player", [this] { return FieldValue(_player.get()); });
}

} // namespace sg
