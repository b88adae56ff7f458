#pragma once
// The trigger of a mission marker (and of the suspension workshop's entry): driving in opens its
// panel, or finishes the mission at a destination.

#include "platform/component.h"

namespace sg {

class ENTER : public Component {
    SG_COMPONENT(ENTER)
public:
    /// Panel to open.
    GameObject* Panel = nullptr;
    /// A destination trigger.
    bool End = false;
    /// The suspension workshop's trigger.
    bool Suspension = false;

    /// Fills the mission panel (0.3 s after entering a start marker).
    void ShowR();

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Describe(Describer& d) override;
};

} // namespace sg
