#include "platform/engine.h"
#include "scenes/scenes.h"

namespace sg {

void RegisterWorldScene(Engine& engine)
{
    engine.Scenes().Register(2, "City", [](Scene& scene) { scene.CreateObject("Main Camera")->AddComponent<Camera>(); });
}

} // namespace sg
