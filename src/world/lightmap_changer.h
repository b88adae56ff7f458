#pragma once
// Replaces the scene's lightmaps when the scene loads: one entry per texture, as its colour map.

#include <vector>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class LightmapChanger : public Component {
    SG_COMPONENT(LightmapChanger)
public:
    std::vector<TexturePtr> lightmaps;

    void Awake() override;
};

} // namespace sg
