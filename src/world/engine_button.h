#pragma once
// The engine switch of the on-screen driving controls: shown while the player's engine is off
// with fuel in the tank (after a stop at the pump, or a refill of an empty tank); a press starts it.

#include "platform/component.h"

namespace sg {

class EngineButton : public Component {
    SG_COMPONENT(EngineButton)
public:
    /// The button shown while the engine can be started.
    GameObject* Button = nullptr;

    /// Starts the player's engine.
    void StartEngine();
    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
