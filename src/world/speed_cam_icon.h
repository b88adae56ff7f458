#pragma once
// The sign of a speed camera: turns to face the player every frame.

#include "platform/component.h"

namespace sg {

class SpeedCamIcon : public Component {
    SG_COMPONENT(SpeedCamIcon)
public:
    /// Object to face.
    GameObject* _player = nullptr;

    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
