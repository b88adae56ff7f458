/*
 * Passes the engine to each scene's own register function, boot scene first.
 */
#include "scenes/game.h"

#include "scenes/scenes.h"

namespace sg {

void RegisterGame(Engine& engine)
{
    RegisterBootScene(engine);
    RegisterHubScene(engine);
    RegisterWorldScene(engine);
    RegisterVehicleTestScene(engine);
}

} // namespace sg
