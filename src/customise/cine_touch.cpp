/*
 * Each frame, adds the touch field's movement to the orbit camera's two axes, scaled by
 * sensitivity and frame time; the horizontal one gets a further factor of 200, and zero movement
 * changes nothing.
 */
#include "customise/cine_touch.h"

#include "customise/touch_field.h"
#include "platform/kits/orbit_rig.h"

namespace sg {

void CineTouch::Update()
{
    if (!cineCam || !touchField) return;
    const float dt = Time().deltaTime;
    const Vec2 d = touchField->TouchDist;
    if (d.x == 0 && d.y == 0) return;
    cineCam->SetHorizontalAxis(cineCam->HorizontalAxis() + d.x * 200 * SenstivityX * dt);
    cineCam->SetVerticalAxis(cineCam->VerticalAxis() + d.y * SenstivityY * dt);
}

void CineTouch::Describe(Describer& d)
{
    SG_FIELD(d, cineCam);
    SG_FIELD(d, touchField);
    SG_FIELD(d, SenstivityX);
    SG_FIELD(d, SenstivityY);
}

} // namespace sg
