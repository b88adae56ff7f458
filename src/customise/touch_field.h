#pragma once
// The touch area that turns the garage's orbit camera: the pointer's movement this frame while
// it is held after going down on the area (and not on a control over it).

#include "platform/math.h"
#include "platform/widgets.h"

namespace sg {

class TouchField : public Widget {
    SG_COMPONENT(TouchField)
public:
    /// The pointer's movement this frame, canvas units; (0, 0) while not pressed.
    Vec2 TouchDist;
    /// The pointer position of the previous frame.
    Vec2 PointerOld;
    /// The touch followed, or -1 for the mouse.
    int PointerId = -1;
    bool Pressed = false;

    /// Pointer events on the area.
    void OnPointerDown(int pointerId, Vec2 position);
    void OnPointerUp();

    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
