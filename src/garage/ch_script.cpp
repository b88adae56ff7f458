/*
 * Steps, buys and selects on one ChangeSpawnPos slot and shows its own buy and select buttons.
 * Update() looks the slot object up by name every frame, so the steps follow a slot that appears
 * or is replaced later. Each step raises two wait covers, moves the slot, and leaves the rest to
 * timers: lights off at 0.2 and 0.3 s, covers down at 0.4 s.
 */
#include "garage/ch_script.h"

#include "garage/change_spawn_pos.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {
namespace {

void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

} // namespace

ChangeSpawnPos* ChScript::Slot() const { return CarPart ? CarPart->GetComponent<ChangeSpawnPos>() : nullptr; }

void ChScript::Update() { CarPart = Find(SearchPart); }

void ChScript::NxtPart()
{
    // The covers go up and come down even when no slot is found, as only the step itself depends
    // on it.
    Show(ImgWait, true);
    Show(ImgWaitL, true);
    if (ChangeSpawnPos* slot = Slot()) {
        slot->NxtPart();
        slot->ChPro();
    }
    Invoke("LightsOff", 0.2f);
    Invoke("LightsOff", 0.3f);
    Invoke("WaitOff", 0.4f);
}

// The same sequence as NxtPart(), but backwards through the variants.
void ChScript::PrevBike()
{
    Show(ImgWait, true);
    Show(ImgWaitL, true);
    if (ChangeSpawnPos* slot = Slot()) {
        slot->PrevPart();
        slot->ChPro();
    }
    Invoke("LightsOff", 0.2f);
    Invoke("LightsOff", 0.3f);
    Invoke("WaitOff", 0.4f);
}

void ChScript::WaitOff()
{
    Show(ImgWait, false);
    Show(ImgWaitL, false);
}

void ChScript::Select()
{
    if (ChangeSpawnPos* slot = Slot()) slot->Select();
}

void ChScript::Buy()
{
    if (ChangeSpawnPos* slot = Slot()) slot->Buy();
}

void ChScript::ChPro()
{
    if (ChangeSpawnPos* slot = Slot()) slot->ChPro();
}

// Shows one of the three buttons and hides the other two, as Select_Btn() does for its own.
void ChScript::Buy_Btn()
{
    Show(Btn_Buy, true);
    Show(Btn_Select, false);
    Show(Btn_Selected, false);
}

void ChScript::Select_Btn()
{
    Show(Btn_Select, true);
    Show(Btn_Buy, false);
    Show(Btn_Selected, false);
}

void ChScript::LightsOff()
{
    if (VehicleKit* kit = Kits().vehicles) kit->SetDashboardLights(false);
}

void ChScript::Describe(Describer& d)
{
    SG_FIELD(d, SearchPart);
    SG_FIELD(d, Btn_Buy);
    SG_FIELD(d, Btn_Select);
    SG_FIELD(d, Btn_Selected);
    SG_FIELD(d, ImgWait);
    SG_FIELD(d, ImgWaitL);
    SG_OP(d, NxtPart);
    SG_OP(d, PrevBike);
    SG_OP(d, Select);
    SG_OP(d, Buy);
    SG_OP(d, ChPro);
    SG_OP(d, Buy_Btn);
    SG_OP(d, Select_Btn);
    SG_OP(d, LightsOff);
    SG_OP(d, WaitOff);
}

} // namespace sg
