#pragma once
// The camera kit's orbit camera as a component on a camera object: it circles its follow target
// at `distance`, at a height chosen by the vertical axis, and looks at its look-at target. With no
// look-at target it stays at the follow target and turns on the spot (a view from inside a car).
// The axis values are eased towards with `damping`, so a drag glides to a stop; a controller's
// right stick (input axes "lookX", "lookY") turns it too.

#include "platform/component.h"
#include "platform/kits/orbit_camera.h"
#include "platform/object_ref.h"

namespace sg {

class OrbitRig : public Component, public OrbitCamera {
    SG_COMPONENT(OrbitRig)
public:
    /// Input axes of a controller's right stick, -1..1.
    static constexpr const char* kLookX = "lookX";
    static constexpr const char* kLookY = "lookY";

    /// Orbit radius, and heights above the target at the lowest and highest orbit, metres.
    float distance = 6;
    float minHeight = 0.4f;
    float maxHeight = 4.5f;
    /// Height above the look-at target's origin that the camera aims at, metres.
    float lookHeight = 0.8f;
    /// How fast the shown angle catches up with the axis values, per second (0: at once).
    float damping = 8;
    /// Stick speeds: degrees a second round, and vertical axis units a second.
    float stickSpeed = 120;
    float stickVerticalSpeed = 0.8f;
    /// Pitch range of the inside view, degrees (down is positive).
    float insideLowPitch = 35;
    float insideHighPitch = -25;

    void SetFollow(Ref<GameObject> target) override;
    Ref<GameObject> Follow() const override { return m_follow; }
    void SetLookAt(Ref<GameObject> target) override;
    Ref<GameObject> LookAt() const override { return m_lookAt; }
    float HorizontalAxis() const override { return m_horizontal; }
    void SetHorizontalAxis(float degrees) override;
    float VerticalAxis() const override { return m_vertical; }
    void SetVerticalAxis(float value) override;
    /// Jumps to the axis values at once (no easing), e.g. when the view is switched to.
    void Snap();

    void LateUpdate() override;
    void Describe(Describer& d) override;

private:
    void Place(float horizontal, float vertical);
    Ref<GameObject> m_follow;
    Ref<GameObject> m_lookAt;
    float m_horizontal = 0;
    float m_vertical = 0.35f;
    float m_shownHorizontal = 0;
    float m_shownVertical = 0.35f;
};

} // namespace sg
