/*
 * Passes presses of the catalogue buttons to the BuyItemUI that a scene search finds at that
 * moment, and sets which of the buy, select and selected buttons are visible. A variant step
 * covers the arrows, forwards the step and schedules WaitOff() to uncover them. Buy(), Select()
 * and KillAll() change button visibility only and mirror it onto a ChScript if the scene has one;
 * the purchases themselves go through BuyBtn() and BuyBtnCH().
 */
#include "garage/customize_btns.h"

#include "core/described_call.h"
#include "garage/buy_item_ui.h"
#include "garage/ch_script.h"
#include "platform/engine.h"

namespace sg {
namespace {

void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

} // namespace

// Searched again on every call, so no pointer to a closed screen is kept. On null the callers skip
// only the forwarded call; their sounds and button changes still happen.
BuyItemUI* CustomizeBtns::Open() const { return FindObjectOfType<BuyItemUI>(); }

void CustomizeBtns::Play(const AudioClipPtr& clip)
{
    if (Player && clip) Player->PlayOneShot(clip);
}

// The component and its operation are both reached by name, so this code needs no CarCustom type.
// The step handlers call it last, after the open screen has changed its variant.
void CustomizeBtns::ReplaceCarParts() { CallDescribed(FindWithTag("Car") ? FindWithTag("Car")->GetComponentByTypeName("CarCustom") : nullptr, "setpos"); }

void CustomizeBtns::NxtCarBtn()
{
    WaitOn();
    Play(OpenSound);
    if (BuyItemUI* open = Open()) open->NxtPart();
    Invoke("WaitOff", kWaitTime);
    ReplaceCarParts();
}

void CustomizeBtns::PrewCarBtn()
{
    WaitOn();
    Play(OpenSound);
    if (BuyItemUI* open = Open()) open->PrevPart();
    Invoke("WaitOff", kWaitTime);
    ReplaceCarParts();
}

void CustomizeBtns::NxtCarBtnCH()
{
    WaitOn();
    if (BuyItemUI* open = Open()) open->NxtPartCH();
    Play(OpenSound);
    Invoke("WaitOff", kWaitTime);
}

void CustomizeBtns::PrewCarBtnCH()
{
    WaitOn();
    if (BuyItemUI* open = Open()) open->PrevPartCH();
    Play(OpenSound);
    Invoke("WaitOff", kWaitTime);
}

void CustomizeBtns::BuyBtn()
{
    if (BuyItemUI* open = Open()) open->Buy();
}

void CustomizeBtns::BuyBtnCH()
{
    if (BuyItemUI* open = Open()) open->BuyCH();
}

void CustomizeBtns::SelectBtn()
{
    if (BuyItemUI* open = Open()) open->Select();
    Play(SelectSound);
    // Only this pair is swapped here; the other buttons keep their state, unlike SelectBtnCH(),
    // which clears everything first.
    Show(Btn_Select, false);
    Show(Btn_Selected, true);
}

void CustomizeBtns::SelectBtnCH()
{
    if (BuyItemUI* open = Open()) open->SelectCH();
    // Clearing must come before Show(), because KillAll() also hides Btn_Selected_CH.
    KillAll();
    Show(Btn_Selected_CH, true);
    Play(SelectSound);
}

void CustomizeBtns::NxtSpawnPoint()
{
    Play(OpenSound);
    if (BuyItemUI* open = Open()) open->NxtSpawnPoint();
}

void CustomizeBtns::PrevSpawnPoint()
{
    Play(OpenSound);
    if (BuyItemUI* open = Open()) open->PrevSpawnPoint();
}

void CustomizeBtns::Buy()
{
    // Every button is hidden first, so a select or selected button from the previous variant
    // cannot stay beside the buy button.
    KillAll();
    Show(Btn_Buy, true);
    Show(Btn_Buy_CH, true);
    // A slot screen with buttons of its own shows the same choice on them.
    if (ChScript* own = FindObjectOfType<ChScript>()) own->Buy_Btn();
}

void CustomizeBtns::Select()
{
    KillAll();
    Show(Btn_Select, true);
    Show(Btn_Select_CH, true);
    if (ChScript* own = FindObjectOfType<ChScript>()) own->Select_Btn();
}

void CustomizeBtns::KillAll()
{
    for (GameObject* o : {Btn_Buy, Btn_Select, Btn_Selected, Btn_Buy_CH, Btn_Select_CH, Btn_Selected_CH}) Show(o, false);
    if (ChScript* own = FindObjectOfType<ChScript>())
        for (GameObject* o : {own->Btn_Buy, own->Btn_Select, own->Btn_Selected}) Show(o, false);
}

void CustomizeBtns::WaitOn()
{
    // All four covers go on whichever arrows were pressed, so neither set can be used during the
    // wait.
    for (GameObject* o : {LockLeft, LockRight, LockLeft_CH, LockRight_CH}) Show(o, true);
}

void CustomizeBtns::WaitOff()
{
    for (GameObject* o : {LockLeft, LockRight, LockLeft_CH, LockRight_CH}) Show(o, false);
}

void CustomizeBtns::Describe(Describer& d)
{
    SG_FIELD(d, Btn_Buy);
    SG_FIELD(d, Btn_Select);
    SG_FIELD(d, Btn_Selected);
    SG_FIELD(d, Btn_Buy_CH);
    SG_FIELD(d, Btn_Select_CH);
    SG_FIELD(d, Btn_Selected_CH);
    SG_FIELD(d, LockLeft);
    SG_FIELD(d, LockRight);
    SG_OP(d, NxtCarBtn);
    SG_OP(d, PrewCarBtn);
    SG_OP(d, NxtCarBtnCH);
    SG_OP(d, PrewCarBtnCH);
    SG_OP(d, BuyBtn);
    SG_OP(d, BuyBtnCH);
    SG_OP(d, SelectBtn);
    SG_OP(d, SelectBtnCH);
    SG_OP(d, NxtSpawnPoint);
    SG_OP(d, PrevSpawnPoint);
    SG_OP(d, Buy);
    SG_OP(d, Select);
    SG_OP(d, KillAll);
    SG_OP(d, WaitOn);
    SG_OP(d, WaitOff);
}

} // namespace sg
