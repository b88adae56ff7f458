/*
 * Plain storage for the mask, the switch and the picture, each returned just as it was set.
 */
#pragma once
// A decal projector that projects nothing and remembers its settings.

#include "platform/kits/decal_projector.h"

namespace sg {

class FakeDecalProjector : public DecalProjector {
public:
    std::uint32_t LayerMask() const override { return m_mask; }
    void SetLayerMask(std::uint32_t mask) override { m_mask = mask; }
    bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    std::shared_ptr<Texture> ProjectedPicture() const override { return m_picture; }
    void SetProjectedPicture(std::shared_ptr<Texture> picture) override { m_picture = std::move(picture); }

private:
    // All 32 bits are set, so until SetLayerMask() is called the mask includes every layer; the
    // projector also starts enabled, without a picture.
    std::uint32_t m_mask = 0xffffffffu;
    bool m_enabled = true;
    std::shared_ptr<Texture> m_picture;
};

} // namespace sg
