#pragma once
// The appearance side of every car model: the paint slots with their colour keys, the shared
// materials, the dirt overlays, the gauge, switch-panel and matcap pictures, both interiors and
// the catalogue fitting flags. Every picture is generated in code, once, and shared by all models.

#include <vector>

#include "platform/media.h"
#include "scenes/car_models.h"

namespace sg {

/// The generated pictures every car model shares.
struct CarAppearancePictures {
    std::vector<TexturePtr> dirtBody;   ///< 11: clean, then one per dirt band
    std::vector<TexturePtr> dirtLastic; ///< 5: clean, then four tyre stages
    TexturePtr gaugeOff, gaugeOn;       ///< gauge face unlit and lit
    TexturePtr switchesOff, switchesOn; ///< dashboard switch panel unlit and lit
    std::vector<TexturePtr> matcaps;    ///< the reflection pictures the panel offers
};

/// Built on first use and kept.
const CarAppearancePictures& CarPictures();

/// Adds `CarCustom` and `ColorPreview` to a freshly built car model and wires them.
void DecorateCarAppearance(GameObject& root, const CarModelParts& parts);

} // namespace sg
