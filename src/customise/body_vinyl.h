#pragma once
// A vinyl part: when it appears it puts its picture on the car's body, windows, dashboard or
// tyres. Nothing is undone when it goes; the next vinyl overwrites the same properties.

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class CarCustom;

class BodyVinyl : public Component {
    SG_COMPONENT(BodyVinyl)
public:
    /// The car, found by its tag at start.
    Ref<CarCustom> CarScript;
    /// Carries the vinyl's picture and colour.
    MaterialPtr MainMat;
    /// Where the vinyl goes; the first set flag wins, in this order. `NullGlass` with `Glass`
    /// removes a window vinyl.
    bool Body = false, Glass = false, Dashboard = false, Lastic = false, NullGlass = false;

    /// Applies the vinyl to the car.
    void ApplyVinyl();

    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
