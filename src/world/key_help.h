#pragma once
// One line of key help on the driving screen until the player dismisses it once: the keys of
// the keyboard, or the buttons of a controller, whichever was used last; hidden while the player
// drives by touch, where the pedals are on screen.

#include "platform/component.h"
#include "platform/input.h"

namespace sg {

class Label;

class KeyHelp : public Component {
    SG_COMPONENT(KeyHelp)
public:
    static constexpr const char* kKeyboardHelp =
        "W/S drive, brake \u00B7 A/D steer \u00B7 Space handbrake \u00B7 Shift nitrous \u00B7 C view \u00B7 L lights \u00B7 Esc pause";
    static constexpr const char* kControllerHelp =
        "Triggers drive, brake \u00B7 Stick steer \u00B7 A handbrake \u00B7 X nitrous \u00B7 Y view \u00B7 B pause";

    /// The help line's panel and its text.
    GameObject* _panel = nullptr;
    Label* _text = nullptr;

    void Start() override;
    void Update() override;
    /// Hides the help for good.
    void Dismiss();
    void Describe(Describer& d) override;

private:
    void Show();
    bool m_wanted = false;
    InputDevice m_device = InputDevice::Keyboard;
};

} // namespace sg
