/*
 * Moves a camera object round its follow target. The setters and the stick change the wanted axis
 * values; LateUpdate eases a second, shown pair towards them, and Place turns that pair into a
 * position and rotation. Snap copies wanted to shown, skipping the easing.
 */
#include "platform/kits/orbit_rig.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/kits/chase_camera.h"

namespace sg {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float Wrap360(float degrees)
{
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

/// The signed shortest turn from `from` to `to`, degrees.
float TurnTo(float from, float to)
{
    // From 350 to 10: -340 + 540 = 200, less 180 gives +20, not -340.
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d < -180 ? d + 360 : d;
}

} // namespace

void OrbitRig::SetFollow(Ref<GameObject> target) { m_follow = target; }
void OrbitRig::SetLookAt(Ref<GameObject> target) { m_lookAt = target; }

void OrbitRig::SetHorizontalAxis(float degrees)
{
    // A NaN let in would stay in the shown angle through every later easing step.
    if (std::isfinite(degrees)) m_horizontal = Wrap360(degrees);
}

void OrbitRig::SetVerticalAxis(float value)
{
    if (std::isfinite(value)) m_vertical = Clamp01(value);
}

void OrbitRig::Snap()
{
    m_shownHorizontal = m_horizontal;
    m_shownVertical = m_vertical;
    Place(m_shownHorizontal, m_shownVertical);
}

void OrbitRig::LateUpdate()
{
    const float dt = Time().deltaTime;
    const Input& in = GetInput();
    const float sx = in.GetAxis(kLookX), sy = in.GetAxis(kLookY);
    if (sx != 0) SetHorizontalAxis(m_horizontal + sx * stickSpeed * dt);
    if (sy != 0) SetVerticalAxis(m_vertical + sy * stickVerticalSpeed * dt);
    // The exponential makes easing independent of frame rate: two half-length frames close the
    // same gap as one full frame. With damping 8 and dt 0.1, k is about 0.55.
    const float k = damping > 0 ? 1 - std::exp(-damping * dt) : 1;
    m_shownHorizontal = Wrap360(m_shownHorizontal + TurnTo(m_shownHorizontal, m_horizontal) * k);
    m_shownVertical += (m_vertical - m_shownVertical) * k;
    Place(m_shownHorizontal, m_shownVertical);
}

void OrbitRig::Place(float horizontal, float vertical)
{
    GameObject* follow = m_follow.get();
    if (!follow) return;
    GameObject& self = gameObject();
    const Vec3 centre = follow->Position();
    GameObject* look = m_lookAt.get();
    if (!look) {
        // With the default pitches, vertical 0 looks 35 degrees down, 1 looks 25 up, and 0.35
        // gives 14 down.
        const float pitch = insideLowPitch + (insideHighPitch - insideLowPitch) * vertical;
        self.SetPosition(centre);
        self.SetRotation(Quat::Euler(pitch, follow->Rotation().EulerAngles().y + horizontal, 0));
        return;
    }
    const float a = horizontal * kDegToRad;
    const float height = minHeight + (maxHeight - minHeight) * vertical;
    // Angle 0 puts the eye on the target's world -z side and 90 on its +x side; unlike the inside
    // view, the target's heading plays no part.
    const Vec3 eye = centre + Vec3{std::sin(a) * distance, height, -std::cos(a) * distance};
    self.SetPosition(eye);
    self.SetRotation(ChaseCamera::LookRotation(look->Position() + Vec3{0, lookHeight, 0} - eye));
}

void OrbitRig::Describe(Describer& d)
{
    SG_FIELD(d, distance);
    SG_FIELD(d, minHeight);
    SG_FIELD(d, maxHeight);
    SG_FIELD(d, damping);
    d.Computed("horizontalAxis", [this]() -> FieldValue { return m_horizontal; });
    d.Computed("verticalAxis", [this]() -> FieldValue { return m_vertical; });
    d.Computed("follow", [this]() -> FieldValue { return m_follow.get(); });
    d.Computed("lookAt", [this]() -> FieldValue { return m_lookAt.get(); });
}

} // namespace sg
