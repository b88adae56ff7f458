#include "scenes/game.h"

#include "platform/engine.h"

namespace sg {

void RegisterGame(Engine& engine)
{
    // Filled as the game's scenes land.
    engine.Scenes().Register(0, "Boot", [](Scene& scene) { scene.CreateObject("Main Camera")->AddComponent<Camera>(); });
}

} // namespace sg
