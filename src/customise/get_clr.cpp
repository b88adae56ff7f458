/*
 * Finds the tagged car at start and 0.1 s later replaces the surface's material list with a single
 * material held by the car. Without a car or a renderer nothing changes.
 */
#include "customise/get_clr.h"

#include <utility>

#include "customise/car_custom.h"
#include "platform/engine.h"

namespace sg {

void GetClr::Start()
{
    if (GameObject* car = FindWithTag("Car")) CarScript = car->GetComponent<CarCustom>();
    Invoke("TakeMaterial", 0.1f);
}

void GetClr::TakeMaterial()
{
    auto* surface = GetComponent<MeshRenderer>();
    if (!CarScript || !surface) return;
    const std::pair<bool, MaterialPtr> choices[] = {
        {Ring, CarScript->RingMat},      {Body, CarScript->BodyMat},
        {Lastic, CarScript->LasticMat},  {Lwire, CarScript->LWireMat},
        {FrontLightGlass, CarScript->FrontLightMat}, {BackLightGlass, CarScript->BackLightMat},
    };
    for (const auto& [wanted, material] : choices) {
        if (!wanted) continue;
        if (material) surface->materials = {material};
        // Ends the search even when the chosen material is null: with Ring and Body both set and
        // no RingMat, the part keeps its own material and BodyMat is not tried.
        return;
    }
}

void GetClr::Describe(Describer& d)
{
    SG_FIELD(d, CarScript);
    SG_FIELD(d, Ring);
    SG_FIELD(d, Body);
    SG_FIELD(d, Lastic);
    SG_FIELD(d, FrontLightGlass);
    SG_FIELD(d, BackLightGlass);
    SG_FIELD(d, Lwire);
    SG_OP(d, TakeMaterial);
}

} // namespace sg
