#pragma once
// One builder per scene; each registers its scene and the prefabs only it spawns.

namespace sg {

class Engine;

void RegisterBootScene(Engine& engine);   // build index 0
void RegisterHubScene(Engine& engine);    // build index 1
void RegisterWorldScene(Engine& engine);  // build index 2

} // namespace sg
