/*
 * Turns each frame's pointer state into ScrollBy calls, keeping the pressed list and the last
 * height between frames so that a press can grow into a drag.
 */
#include "backends/imgui/list_gesture.h"

#include <cmath>

namespace sg {

bool ListGesture::Update(const std::vector<CanvasItem>& items, const Pointer& p)
{
    bool moved = false;
    if (p.wheel != 0)
        if (ScrollView* under = ScrollTarget(items, p.x, p.y)) {
            under->ScrollBy(-p.wheel * kWheelStep);
            moved = true;
        }
    if (p.pressed) {
        m_view = ScrollTarget(items, p.x, p.y);
        m_dragging = false;
        m_startY = m_lastY = p.y;
    }
    ScrollView* view = m_view.get();
    if (!view || !p.down) {
        m_view = nullptr;
        m_dragging = false;
        return moved;
    }
    // Once it is a drag the list follows the pointer from where the press began.
    if (!m_dragging && std::abs(p.y - m_startY) > kDragSlop) {
        m_dragging = true;
        // Starting over from the press height puts the slop into the first step: pressed at 100
        // and now at 110, the list scrolls by -10.
        m_lastY = m_startY;
    }
    if (m_dragging && p.y != m_lastY) {
        view->ScrollBy(m_lastY - p.y);
        moved = true;
    }
    m_lastY = p.y;
    return moved;
}

} // namespace sg
