/*
 * Looks up the tagged car at start and hands it the gauge faces 0.1 s later.
 */
#include "customise/killometr.h"

#include "customise/car_custom.h"
#include "platform/engine.h"

namespace sg {

void Killometr::Start()
{
    if (GameObject* car = FindWithTag("Car")) CarScript = car->GetComponent<CarCustom>();
    Invoke("Fit", 0.1f);
}

void Killometr::Fit()
{
    if (!CarScript) return;
    CarScript->KillometrOff = KillometrOff;
    CarScript->KillometrOn = KillometrOn;
    // Comes after both assignments, so DashOff runs with the new faces in place.
    CarScript->DashOff();
}

void Killometr::Describe(Describer& d)
{
    SG_FIELD(d, CarScript);
    SG_OP(d, Fit);
}

} // namespace sg
