#pragma once
// The customise screen of the garage hub: the garage camera rig with its orbit cameras and touch
// area, the customise panel with its part buttons, paint, wheel and suspension, plate and trunk
// panels, the part catalogue's browsing buttons, and the suspension workshop.

namespace sg {

class GameObject;
class Scene;
class UiManager;

/// Builds the screen under `canvas` and hands the hub manager its customise hooks.
void BuildHubCustomise(Scene& scene, GameObject* canvas, UiManager& hub);

} // namespace sg
