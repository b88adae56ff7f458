#pragma once
// A traffic car's wheels roll with it: every frame each wheel turns about its axle by the way the
// car went, while the car is near the player (its body takes part in contacts then); far cars,
// which nobody sees roll, cost one check.

#include <array>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {

class TrafficWheels : public Component {
    SG_COMPONENT(TrafficWheels)
public:
    /// The wheels (what shows the rims turns under them), in any order; one turned round to face
    /// out of the car's left side rolls the other way about its own axle.
    std::array<Ref<GameObject>, 4> wheels;
    /// Rolling radius, metres.
    float radius = 0.3f;

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

private:
    std::array<Quat, 4> m_rest{};
    std::array<float, 4> m_side{};
    float m_rolled = 0; ///< degrees
};

} // namespace sg
