/*
 * Runs in two delayed steps: FindCar stores the car that TakeMaterial later reads. If the car, the
 * renderer or the body material is missing by then, the surface stays as it was.
 */
#include "customise/get_clr_t.h"

#include "customise/car_custom.h"
#include "platform/engine.h"

namespace sg {

void GetClrT::Start()
{
    Invoke("FindCar", 0.3f);
    Invoke("TakeMaterial", 1.0f);
}

void GetClrT::FindCar()
{
    if (GameObject* car = FindWithTag("Car")) CarScript = car->GetComponent<CarCustom>();
}

void GetClrT::TakeMaterial()
{
    auto* surface = GetComponent<MeshRenderer>();
    if (CarScript && surface && CarScript->BodyMat) surface->materials = {CarScript->BodyMat};
}

void GetClrT::Describe(Describer& d)
{
    SG_FIELD(d, CarScript);
    SG_OP(d, FindCar);
    SG_OP(d, TakeMaterial);
}

} // namespace sg
