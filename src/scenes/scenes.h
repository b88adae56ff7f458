#pragma once
// One builder per scene; each registers its scene and the prefabs only it spawns.

namespace sg {

class Engine;
class GameObject;
class Scene;

void RegisterBootScene(Engine& engine);   // build index 0
void RegisterHubScene(Engine& engine);    // build index 1
void RegisterWorldScene(Engine& engine);  // build index 2
void RegisterVehicleTestScene(Engine& engine);  // build index 9: the car-controller kit's proving ground

/// The hub's online panels (update notice, social buttons, gift codes, news, news form) under `canvas`.
void BuildHubOnline(Scene& scene, GameObject* canvas);

} // namespace sg
