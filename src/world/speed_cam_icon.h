#pragma once
// The sign of a speed camera: turns to face the player every frame (the player's car, taken from
// the car-controller kit whenever the sign has none).

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class SpeedCamIcon : public Component {
    SG_COMPONENT(SpeedCamIcon)
public:
    /// Object to face; null once it is gone.
    Ref<GameObject> _player;

    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
