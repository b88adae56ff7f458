#pragma once
// The decal kit's projector as a component: it lays its picture onto the surface in front of it
// (along its object's forward axis), sized by its object's scale, onto the layers of its mask.
// The car's panels are flat, so the picture is drawn as a thin sheet on the surface it faces.
// Switched on it projects anew as it moves; switched off the picture stays where it was laid.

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

    void Awake() override;
    void Describe(Describer& d) override;

private:
    void EnsureSheet();
    std::uint32_t m_mask = 0xffffffffu;
    bool m_on = true;
    GameObject* m_sheet = nullptr;
    MaterialPtr m_material;
};

} // namespace sg
