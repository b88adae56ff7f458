#pragma once
// The sea: a car that ends up in it is put back on land at the spawn position.

#include "platform/component.h"

namespace sg {

class Loadplayer;

class Sea : public Component {
    SG_COMPONENT(Sea)
public:
    /// Where the car is put back (position and heading).
    GameObject* _spawnPos = nullptr;
    /// The driving-scene loader.
    Loadplayer* _player = nullptr;

    void OnTriggerEnter(Collider& other) override;
    void Describe(Describer& d) override;
};

} // namespace sg
