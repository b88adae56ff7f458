#pragma once
// A sticker being placed or edited: while the pointer is held it follows the pointer over the
// car's surfaces of its layer mask, facing into the surface.

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace sg {

class Camera;
class Decal;
class Sticker;

class Move : public Component {
    SG_COMPONENT(Move)
public:
    /// How far the pointer's ray reaches, metres.
    static constexpr float kReach = 100;

    Camera* _camera = nullptr;
    std::uint32_t _mask = 0;
    Sticker* _sticker = nullptr;
    Decal* _decal = nullptr;

    /// The projector's size, and its turn about its own axis (degrees); both kept with the sticker.
    void Rescale(float s);
    void Rotate(float v);
    /// The rotation that faces into a surface with that normal.
    static Quat FacingInto(const Vec3& normal);

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
