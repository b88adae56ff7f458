#include "platform/engine.h"
#include "scenes/scenes.h"

namespace sg {

void RegisterHubScene(Engine& engine)
{
    engine.Scenes().Register(1, "Garage", [](Scene& scene) { scene.CreateObject("Main Camera")->AddComponent<Camera>(); });
}

} // namespace sg
