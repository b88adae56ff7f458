#pragma once
// The headlights button of the driving screen, for a player with a mouse (the L key does the
// same): shown while the player's car is driven and the touch screen's own lights button is not,
// lit while the headlights are on.

#include "platform/component.h"
#include "platform/math.h"

namespace sg {

class Button;

class HeadlightSwitch : public Component {
    SG_COMPONENT(HeadlightSwitch)
public:
    Button* _button = nullptr;
    /// The button's colour while the headlights are on.
    Color litColor{0.95f, 0.6f, 0.1f, 1.0f};

    /// Switches the player's headlights on or off.
    void Switch();
    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

private:
    Color m_unlit{};
};

} // namespace sg
