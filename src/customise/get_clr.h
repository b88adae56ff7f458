#pragma once
// A part painted with the car: when it appears, its surface takes one of the car's shared
// materials, so it is painted, dirtied and lit together with the car.

#include "platform/component.h"

namespace sg {

class CarCustom;

class GetClr : public Component {
    SG_COMPONENT(GetClr)
public:
    /// The car, found by its tag at start.
    Ref<CarCustom> CarScript;
    /// Which material; the first set flag wins, in the order Ring, Body, Lastic, Lwire,
    /// FrontLightGlass, BackLightGlass. None set: the part keeps its own.
    bool Ring = false, Body = false, Lastic = false, FrontLightGlass = false, BackLightGlass = false, Lwire = false;

    /// Gives the part's surface the chosen car material.
    void TakeMaterial();

    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
