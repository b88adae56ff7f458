/*
 * Schedules one lookup and two placements, at start and again on each ChangePos call. The lookup
 * at 0.2 s has to precede them, because SetPos only uses the anchor Find stored.
 */
#include "customise/exhaust_pos.h"

#include "customise/car_custom.h"
#include "platform/engine.h"

namespace sg {

void ExhaustPos::Start() { ChangePos(); }

void ExhaustPos::ChangePos()
{
    Invoke("Find", 0.2f);
    Invoke("SetPos", 0.3f);
    Invoke("SetPos", 1.0f);
}

void ExhaustPos::Find()
{
    GameObject* root = gameObject().Root();
    // A root that carries CarCustom wins over the tag, so a mounted part binds to its own car.
    Car = root && root->GetComponent<CarCustom>() ? root : FindWithTag("Car");
    Pos = Car ? Car->FindDescendant(PosName) : nullptr;
    if (!Pos) Pos = Component::Find(PosName);
    if (CarCustom* car = Car ? Car->GetComponent<CarCustom>() : nullptr) car->Exhaustpos = &gameObject();
}

void ExhaustPos::SetPos()
{
    if (Pos) gameObject().SetPosition(Pos->Position());
}

void ExhaustPos::Describe(Describer& d)
{
    SG_FIELD(d, PosName);
    d.Computed("Pos", [this]() -> FieldValue { return Pos.get(); });
    SG_OP(d, Find);
    SG_OP(d, SetPos);
    SG_OP(d, ChangePos);
}

} // namespace sg
