#pragma once
// Stickers as content: the generated sticker pictures in their categories, the sticker models,
// the sticker holder and the body and glass layers of every car, and the garage's sticker screen.

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/car_models.h"

namespace sg {

class CustomizePanel;
class Engine;
class Scene;

/// The layers stickers lie on: the painted body and the windows.
inline constexpr int kBodyLayer = 8;
inline constexpr int kGlassLayer = 9;

/// Registers a sticker model for every generated sticker picture (once per engine).
void RegisterStickers(Engine& engine);
/// The sticker holder and the surface layers of a freshly built car model.
void DecorateCarStickers(GameObject& root, const CarModelParts& parts);
/// The sticker screen under the customise screen's root, opened by `openButton`.
void BuildStickerScreen(Scene& scene, GameObject* root, CustomizePanel& panel, GameObject* openButton);
/// The category a sticker name belongs to ("Shapes", "Speed", ...).
std::string StickerCategory(const std::string& name);

} // namespace sg
