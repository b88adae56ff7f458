#pragma once
// Rain drops on the screen while the player's car stands (below 3 km/h).

#include "platform/component.h"

namespace sg {

class Rain : public Component {
    SG_COMPONENT(Rain)
public:
    static constexpr float kDropsBelowKmh = 3;

    /// The car object of the player's vehicle, looked up again while there is none.
    GameObject* _car = nullptr;
    /// The screen rain-drop effect.
    GameObject* _rainDrop = nullptr;

    void Update() override;
    /// With the rain gone, no drops stay on the screen.
    void OnDisable() override;
    void Describe(Describer& d) override;
};

} // namespace sg
