#pragma once
// The car-controller kit's chase camera: a component on a camera object that follows the kit's
// player vehicle in the kit's camera mode, height and distance.

#include "platform/component.h"
#include "platform/math.h"

namespace sg {

class ChaseCamera : public Component {
    SG_COMPONENT(ChaseCamera)
public:
    /// How fast the third-person view catches up with the car, per second.
    float followRate = 8;
    /// Height above the car's origin that the third-person view looks at, metres.
    float lookHeight = 1.0f;

    void LateUpdate() override;
    void Describe(Describer& d) override;

    /// The rotation that looks along `forward` with `up` kept upwards.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());

private:
    bool m_placed = false;
};

} // namespace sg
