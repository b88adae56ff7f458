#pragma once
// Sets the fixed physics step when the scene starts: 1 / updatesPerSecond seconds.

#include "platform/component.h"

namespace sg {

class PhysicsUpdateRate : public Component {
    SG_COMPONENT(PhysicsUpdateRate)
public:
    int updatesPerSecond = 60;

    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
