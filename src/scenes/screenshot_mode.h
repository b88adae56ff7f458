#pragma once
// Screenshot mode's screens: the filters (lookup tables made in code), the controls, the logo
// and the notice, in the garage and on the driving screen.

#include <vector>

#include "platform/media.h"

namespace sg {

class Camera;
class GameObject;
class Scene;
class ScreenShot;
class Setting;

/// The lookup tables of the filters: 0 the garage's own look, then warm, cold, mono and sepia.
std::vector<TexturePtr> ScreenShotFilters();
/// The mode's controls inside `panel` (hidden while a picture is taken), the logo and the notice
/// under `canvas`, and the component that takes the pictures.
ScreenShot& BuildScreenShotMode(Scene& scene, GameObject* canvas, GameObject* panel, Camera* camera);
/// The driving screen's mode: its panel, entered from a "Photo" button on the driving screen and
/// left by its "Back" button through the settings.
void BuildDrivingScreenShot(Scene& scene, GameObject* canvas, GameObject* hud, Setting& setting, Camera* camera);

} // namespace sg
