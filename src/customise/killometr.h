#pragma once
// A gauge-cluster part: it brings its own gauge faces, hands them to the car and starts unlit.

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class CarCustom;

class Killometr : public Component {
    SG_COMPONENT(Killometr)
public:
    /// The car, found by its tag at start.
    Ref<CarCustom> CarScript;
    /// The part's own gauge faces, unlit and lit.
    TexturePtr KillometrOff, KillometrOn;

    /// Gives the car this part's gauge faces and unlights the dashboard.
    void Fit();

    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
