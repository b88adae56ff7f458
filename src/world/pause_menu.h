#pragma once
// The driving screen's pause menu: game time stands still while it is shown.

#include "platform/component.h"

namespace sg {

class PauseMenu : public Component {
    SG_COMPONENT(PauseMenu)
public:
    /// The menu's panel (resume, garage).
    GameObject* _panel = nullptr;
    /// The menu is shown and game time stopped.
    bool paused = false;

    /// Shows the menu and stops game time.
    void Pause();
    /// Hides the menu and lets game time run again.
    void Resume();
    void OnDestroy() override;
    void Describe(Describer& d) override;
};

} // namespace sg
