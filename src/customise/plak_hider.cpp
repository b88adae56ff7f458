#include "customise/plak_hider.h"

#include "garage/item_property.h"
#include "platform/engine.h"

namespace sg {
namespace {

void PlayOn(GameObject* o, const char* state)
{
    if (auto* a = o ? o->GetComponent<Animator>() : nullptr) a->Play(state);
}

} // namespace

void PlakHider::Start()
{
    // The car's property record carries the flag that offers the hider's control when driving.
    GameObject* root = gameObject().Root();
    if (auto* record = root ? root->GetComponent<ItemProperty>() : nullptr) record->PlakHider = true;
}

void PlakHider::HidePlate()
{
    PlayOn(PlateFront, "PlateAnimationClose");
    PlayOn(PlateRear, "RearPlateClose");
}

void PlakHider::OpenPlate()
{
    PlayOn(PlateFront, "PlateAnimationOpen");
    PlayOn(PlateRear, "RearPlateOpen");
}

void PlakHider::Describe(Describer& d)
{
    SG_FIELD(d, PlateFront);
    SG_FIELD(d, PlateRear);
    SG_OP(d, HidePlate);
    SG_OP(d, OpenPlate);
}

} // namespace sg
