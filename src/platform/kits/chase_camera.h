#pragma once
// The car-controller kit's chase camera: a component on a camera object that follows the kit's
// player vehicle in the kit's camera mode, height and distance.

#include <string_view>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {

class ChaseCamera : public Component {
    SG_COMPONENT(ChaseCamera)
public:
    /// How fast the third-person view catches up with the car, per second.
    float followRate = 8;
    /// Height above the car's origin that the third-person view looks at, metres.
    float lookHeight = 1.0f;
    /// A car's child at the driver's eyes: where the cockpit view sits, when the car has one.
    static constexpr std::string_view kSeatAnchor = "SeatCameraPos";

    void LateUpdate() override;
    void Describe(Describer& d) override;

    /// The rotation that looks along `forward` with `up` kept upwards.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());

private:
    /// Inside the car the near plane comes in so that the pillars and the roof over the driver show.
    void FitNearPlane(bool inside);

    bool m_placed = false;
    int m_inside = -1;      ///< whether the near plane was last fitted inside (1) or outside (0)
    float m_outsideNear = 0; ///< the camera's own near plane, given back outside
    Ref<GameObject> m_seatOf, m_seat; ///< the car whose seat anchor was looked up, and that anchor
};

} // namespace sg
