#pragma once
// The back key (Esc, a controller's B, a phone's back): closes the front-most panel by pressing
// its close button, as a tap would; with no panel open it does what the scene gives it (the
// world opens its pause menu, the hub does nothing).

#include <functional>

#include "platform/component.h"

namespace sg {

class BackKey : public Component {
    SG_COMPONENT(BackKey)
public:
    /// Run when the key finds no panel to close; may be empty.
    std::function<void()> nothingOpen;
    /// Run in the first frame after the game was in the background (a call, the home button);
    /// may be empty.
    std::function<void()> backFromBackground;

    void Update() override;
    /// What one press of the key does.
    void Back();
    void Start() override;
    void Describe(Describer& d) override;

private:
    int m_backgroundCount = 0;
};

} // namespace sg
