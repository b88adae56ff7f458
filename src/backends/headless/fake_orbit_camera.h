/*
 * Stores the two targets as given but normalises both axes on the way in, so a getter may return a
 * different number than was set.
 */
#pragma once
// An orbit camera that only keeps its targets and axis values.

#include <cmath>

#include "platform/kits/orbit_camera.h"

namespace sg {

class FakeOrbitCamera : public OrbitCamera {
public:
    void SetFollow(Ref<GameObject> target) override { m_follow = target; }
    Ref<GameObject> Follow() const override { return m_follow; }
    void SetLookAt(Ref<GameObject> target) override { m_lookAt = target; }
    Ref<GameObject> LookAt() const override { return m_lookAt; }
    float HorizontalAxis() const override { return m_horizontal; }
    void SetHorizontalAxis(float degrees) override
    {
        // fmod keeps the sign of its input, so negative results are shifted up a turn: 725 becomes
        // 5, and -90 becomes 270.
        m_horizontal = std::fmod(degrees, 360.0f);
        if (m_horizontal < 0) m_horizontal += 360.0f;
    }
    float VerticalAxis() const override { return m_vertical; }
    // Clamped to 0..1, not wrapped: 1.4 is stored as 1.
    void SetVerticalAxis(float value) override { m_vertical = value < 0 ? 0 : (value > 1 ? 1 : value); }

private:
    Ref<GameObject> m_follow;
    Ref<GameObject> m_lookAt;
    float m_horizontal = 0;
    float m_vertical = 0.5f;
};

} // namespace sg
