#include "world/speed_cam_icon.h"

#include "platform/game_object.h"
#include "platform/kits/chase_camera.h"

namespace sg {

void SpeedCamIcon::Update()
{
    if (!_player) return;
    const Vec3 to = _player->Position() - gameObject().Position();
    if (to.x == 0 && to.y == 0 && to.z == 0) return;
    gameObject().SetRotation(ChaseCamera::LookRotation(to));
}

void SpeedCamIcon::Describe(Describer& d) { SG_FIELD(d, _player); }

} // namespace sg
