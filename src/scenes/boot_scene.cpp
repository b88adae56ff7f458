#include "platform/engine.h"
#include "scenes/scenes.h"

namespace sg {

void RegisterBootScene(Engine& engine)
{
    engine.Scenes().Register(0, "Boot", [](Scene& scene) { scene.CreateObject("Main Camera")->AddComponent<Camera>(); });
}

} // namespace sg
