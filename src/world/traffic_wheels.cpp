/*
 * Rolls the wheels by the distance the body travels along the car's forward direction. Start
 * records each wheel's rest rotation and side, and Update rebuilds the rotation from these and one
 * shared angle, so errors do not build up in the wheels.
 */
#include "world/traffic_wheels.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/physics.h"

namespace sg {

void TrafficWheels::Start()
{
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        GameObject* w = wheels[i].get();
        m_rest[i] = w ? w->localRotation : Quat::Identity();
        // Its own axle points out of the car's left side when it was turned round.
        m_side[i] = (m_rest[i] * Vec3::Right()).x < 0 ? -1.0f : 1.0f;
    }
}

void TrafficWheels::Update()
{
    const Rigidbody* body = GetComponent<Rigidbody>();
    if (!body || !body->detectCollisions || radius <= 0) return;
    constexpr float kDegrees = 180.0f / 3.14159265358979f;
    const float along = body->velocity.Dot(gameObject().Forward());
    // At 10 m/s, a 0.02 s frame and a 0.3 m radius the angle grows by about 38.2 degrees.
    // Reversing makes it shrink, and the remainder keeps it small enough for float precision.
    m_rolled = std::fmod(m_rolled + along * Time().deltaTime / radius * kDegrees, 360.0f);
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (GameObject* w = wheels[i].get()) w->localRotation = m_rest[i] * Quat::AngleAxis(m_rolled * m_side[i], Vec3::Right());
}

void TrafficWheels::Describe(Describer& d)
{
    SG_FIELD(d, radius);
    d.Computed("rolled", [this]() -> FieldValue { return m_rolled; });
}

} // namespace sg
