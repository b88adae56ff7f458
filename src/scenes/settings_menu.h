#pragma once
// The settings menu of the hub and the driving scenes: the frame, the sub-panels with their option
// buttons and sliders, and the shortage panel the wallet opens. Both scenes build the same menu.

namespace sg {

class Camera;
class Component;
class GameObject;
class Scene;
class Setting;

/// What the menu acts on besides its own controls; any may be null.
struct SettingsMenuParts {
    Camera* camera = nullptr;              ///< far clip and the colour effect
    GameObject* controls = nullptr;        ///< hidden in screenshot mode
    GameObject* minimap = nullptr;         ///< hidden in screenshot mode
    GameObject* screenShot = nullptr;      ///< the screenshot-mode panel
    GameObject* chooseReward = nullptr;    ///< the road-side services' choose-a-reward panel
};

/// Builds the menu under `canvas` (last, so it lies over the rest) and returns its component.
Setting& BuildSettingsMenu(Scene& scene, GameObject* canvas, const SettingsMenuParts& parts);
/// The menu of a driving scene over its driving screen `hud`, with the screen's "Settings" button.
Setting& BuildDrivingSettingsMenu(Scene& scene, GameObject* hud, Camera* camera);

} // namespace sg
