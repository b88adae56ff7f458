#pragma once
// The garage part of the hub: the turntable with the roster's car, the main menu, the car shop,
// the tuning workshop, the after-market shop, the start-game panel with the loading bar, the
// welcome and profile panels, the hub manager and the placeholders of customise and screenshots.

#include "platform/media.h"

namespace sg {

class GameObject;
class Scene;

/// What the hub's top bar offers the garage.
struct HubHeader {
    GameObject* panel = nullptr;
    TexturePtr coin;
    TexturePtr gem;
};

/// Builds the garage under `canvas`; the top bar already exists.
void BuildHubGarage(Scene& scene, GameObject* canvas, const HubHeader& header);
/// The garage's dialogs (welcome, profile, tuning result, the car-first notice), built after the
/// other panels of the hub so that they lie over them.
void BuildHubGarageDialogs(Scene& scene, GameObject* canvas, const HubHeader& header);

} // namespace sg
