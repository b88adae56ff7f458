/*
 * Turns a held pointer into a per-frame movement. Update first takes in presses and releases, then
 * measures how far the pointer went since the previous frame, so readers of TouchDist depend on it
 * having run.
 */
#include "customise/touch_field.h"

#include "platform/input.h"

namespace sg {

void TouchField::OnPointerDown(int pointerId, Vec2 position)
{
    Pressed = true;
    PointerId = pointerId;
    PointerOld = position;
}

void TouchField::OnPointerUp() { Pressed = false; }

void TouchField::Update()
{
    const Pointer& p = GetInput().pointer;
    // The area hears a press that starts on it, unless a control lying over it takes the press.
    if (p.down && !p.overControl) {
        const UiRect r = CanvasRect();
        // The far edges are excluded: with x = 100 and w = 50, positions from 100 up to but not
        // including 150 count.
        if (p.position.x >= r.x && p.position.y >= r.y && p.position.x < r.x + r.w && p.position.y < r.y + r.h)
            OnPointerDown(p.touches.empty() ? -1 : 0, p.position);
    }
    // Handled after the press, so a press and release within one frame leaves Pressed false and
    // the movement zero.
    if (p.up) OnPointerUp();

    if (!Pressed) {
        TouchDist = {};
        return;
    }
    // The mouse's -1, or an index beyond the current touch list, falls back to the general pointer
    // position.
    const Vec2 now = PointerId >= 0 && PointerId < int(p.touches.size()) ? p.touches[std::size_t(PointerId)] : p.position;
    TouchDist = now - PointerOld;
    PointerOld = now;
}

void TouchField::Describe(Describer& d)
{
    SG_FIELD(d, PointerId);
    SG_FIELD(d, Pressed);
    d.Computed("touchDistX", [this]() -> FieldValue { return TouchDist.x; });
    d.Computed("touchDistY", [this]() -> FieldValue { return TouchDist.y; });
}

} // namespace sg
