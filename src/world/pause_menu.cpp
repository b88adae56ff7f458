#include "world/pause_menu.h"

#include "platform/engine.h"
#include "platform/game_object.h"

namespace sg {

void PauseMenu::Pause()
{
    if (_panel) _panel->SetActive(true);
    paused = true;
    GetEngine().clock.timeScale = 0;
}

void PauseMenu::Resume()
{
    if (_panel) _panel->SetActive(false);
    if (!paused) return;
    paused = false;
    GetEngine().clock.timeScale = 1;
}

void PauseMenu::OnDestroy()
{
    // The clock outlives the scene: a world left while paused must not freeze the next one.
    if (paused) GetEngine().clock.timeScale = 1;
}

void PauseMenu::Describe(Describer& d)
{
    SG_FIELD(d, _panel);
    SG_FIELD(d, paused);
    SG_OP(d, Pause);
    SG_OP(d, Resume);
}

} // namespace sg
