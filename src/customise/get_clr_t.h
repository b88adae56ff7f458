#pragma once
// A part painted with the car's body, bound later than `GetClr` for parts that settle slowly:
// it finds the car 0.3 s after it appears and takes the body material 1 s after.

#include "platform/component.h"

namespace sg {

class CarCustom;

class GetClrT : public Component {
    SG_COMPONENT(GetClrT)
public:
    /// The car, found by its tag 0.3 s after start.
    Ref<CarCustom> CarScript;

    /// Finds the car by its tag.
    void FindCar();
    /// Gives the part's surface the car's body material.
    void TakeMaterial();

    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
