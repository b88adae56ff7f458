#pragma once
// Turns an orbit camera by the touch area's movement each frame.

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class OrbitRig;
class TouchField;

class CineTouch : public Component {
    SG_COMPONENT(CineTouch)
public:
    OrbitRig* cineCam = nullptr;
    TouchField* touchField = nullptr;
    float SenstivityX = 2;
    float SenstivityY = 2;

    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
