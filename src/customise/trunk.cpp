#include "customise/trunk.h"

#include "platform/engine.h"

namespace sg {

void Trunk::Start()
{
    GameObject* root = gameObject().Root();
    TrunkSs = root ? root->FindDescendant("TrunkN") : nullptr;
    if (!TrunkSs) TrunkSs = Find("TrunkN");
    Invoke("SetTrunk", 0.3f);
    Invoke("SetTrunk", 1.0f);
}

void Trunk::SetTrunk()
{
    if (TrunkS && TrunkSs) TrunkS->SetParent(TrunkSs.get());
}

void Trunk::OnDestroy()
{
    // The piece lives under the lid by now, so it would outlive the accessory.
    if (TrunkS && TrunkS->Parent() != &gameObject()) Destroy(TrunkS);
}

void Trunk::Describe(Describer& d)
{
    SG_FIELD(d, TrunkS);
    d.Computed("TrunkSs", [this]() -> FieldValue { return TrunkSs.get(); });
    SG_OP(d, SetTrunk);
}

} // namespace sg
