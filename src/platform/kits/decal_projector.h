#pragma once
// The decal kit's projector: projects a picture onto the surfaces in front of it (along its
// object's forward axis), only onto objects whose layer is in its mask.

#include <cstdint>
#include <memory>

#include "platform/fwd.h"

namespace sg {

class DecalProjector {
public:
    virtual ~DecalProjector() = default;
    /// Layers it projects onto, one bit per layer.
    virtual std::uint32_t LayerMask() const = 0;
    virtual void SetLayerMask(std::uint32_t mask) = 0;
    /// Projecting (true) or switched off.
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    /// The picture it projects.
    virtual std::shared_ptr<Texture> ProjectedPicture() const = 0;
    virtual void SetProjectedPicture(std::shared_ptr<Texture> picture) = 0;
};

} // namespace sg
