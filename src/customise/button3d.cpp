/*
 * Turns a pointer release into a ray from the main camera and runs the press actions when the
 * collider it hits sits on this very object. Without a main camera the frame is skipped, turning
 * included.
 */
#include "customise/button3d.h"

#include "customise/btn_pos.h"
#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/physics.h"
#include "platform/view.h"

namespace sg {

void Button3d::Start() { _button = &gameObject(); }

void Button3d::Update()
{
    Camera* camera = MainCamera(GetEngine());
    if (!camera) return;
    const Pointer& p = GetInput().pointer;
    // A release that a control of the screen took is that control's, not this button's too.
    if (p.up && !p.overControl && _button) {
        Vec3 origin, direction;
        CanvasRay(*camera, p.position, origin, direction);
        RaycastHit hit;
        // Every bit is set except bit 2, so markers on that layer cannot block a press.
        const std::uint32_t mask = ~(1u << btnPos::kIgnoreRaycastLayer);
        if (GetEngine().physics.Raycast(origin, direction, hit, 1e9f, mask, true) && hit.collider &&
            &hit.collider->gameObject() == _button)
            for (const auto& action : pressActions) action();
    }
    GameObject& self = gameObject();
    // The direction runs from the button to the camera, not the reverse.
    self.SetRotation(ChaseCamera::LookRotation(camera->gameObject().Position() - self.Position()));
}

void Button3d::Describe(Describer& d) { SG_FIELD(d, _button); }

} // namespace sg
