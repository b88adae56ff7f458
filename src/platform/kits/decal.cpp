/*
 * Holds a projector's switch, layer mask and picture for others to read; nothing is drawn here,
 * and Describe reports only switch and mask.
 */
#include "platform/kits/decal.h"

namespace sg {

void Decal::SetEnabled(bool enabled) { m_on = enabled; }

std::shared_ptr<Texture> Decal::ProjectedPicture() const { return m_picture; }

void Decal::SetProjectedPicture(std::shared_ptr<Texture> picture) { m_picture = std::move(picture); }

void Decal::Describe(Describer& d)
{
    d.Computed("enabled", [this]() -> FieldValue { return m_on; });
    d.Computed("layerMask", [this]() -> FieldValue { return int(m_mask); });
}

} // namespace sg
