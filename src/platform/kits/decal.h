#pragma once
// The decal kit's projector as a component: it lays its picture onto the surfaces in front of it
// (along its object's forward axis), into a unit box in its object's scaled space (the object's
// origin in the middle), onto the layers of its mask only. The renderer projects it onto
// those surfaces every frame, so the picture bends round the body's rounded edges. Switched on it
// follows its object as it moves; switched off it stays where it was laid, which on a car that
// carries it is where its object still is.

#include <cstdint>
#include <memory>

#include "platform/component.h"
#include "platform/kits/decal_projector.h"
#include "platform/media.h"

namespace sg {

class Decal : public Component, public DecalProjector {
    SG_COMPONENT(Decal)
public:
    std::uint32_t LayerMask() const override { return m_mask; }
    void SetLayerMask(std::uint32_t mask) override { m_mask = mask; }
    bool IsEnabled() const override { return m_on; }
    void SetEnabled(bool enabled) override;
    std::shared_ptr<Texture> ProjectedPicture() const override;
    void SetProjectedPicture(std::shared_ptr<Texture> picture) override;

    void Describe(Describer& d) override;

private:
    std::uint32_t m_mask = 0xffffffffu;
    bool m_on = true;
    std::shared_ptr<Texture> m_picture;
};

} // namespace sg
