#pragma once
// Registers every scene (by build index) and every prefab of the game with the engine.

namespace sg {

class Engine;

/// Scenes 0 (boot), 1 (garage hub), 2 (free-roam world) and the prefabs they spawn.
void RegisterGame(Engine& engine);

} // namespace sg
