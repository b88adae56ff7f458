#pragma once
// How the pointer moves lists: the wheel scrolls the list under the pointer, and a press on a list
// (a finger on a touch screen arrives as the same press) is a tap on what it lands on until it has
// moved a few pixels; from then on it is a drag that carries the list with it and presses nothing.

#include <vector>

#include "platform/canvas_items.h"
#include "platform/object_ref.h"

namespace sg {

class ListGesture {
public:
    /// The pointer in canvas pixels this frame.
    struct Pointer {
        float x = 0, y = 0;
        bool pressed = false; ///< went down this frame
        bool down = false;
        float wheel = 0;      ///< notches, positive away from the player
    };
    static constexpr float kWheelStep = 60; ///< canvas pixels a list moves per notch
    static constexpr float kDragSlop = 8;   ///< canvas pixels a press moves before it drags

    /// Applies this frame's pointer to the lists of `items`; true when a list moved (so the items
    /// must be collected again).
    bool Update(const std::vector<CanvasItem>& items, const Pointer& pointer);
    /// A drag is under way: no control takes the press.
    bool Dragging() const { return m_dragging; }

private:
    Ref<ScrollView> m_view; // the list the press began on
    bool m_dragging = false;
    float m_startY = 0, m_lastY = 0;
};

} // namespace sg
