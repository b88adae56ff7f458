/*
 * Passes the customise screen's button presses on to the slot object named by SearchPart. Find()
 * must run first, since the other steps act on the CarPart it found and do nothing without it. A
 * slot carries either a CarItemPrefs, served by the plain steps, or a ChangeSpawnPos, served by
 * the CH and spawn point steps; a step for the kind that is absent has no effect.
 */
#include "garage/buy_item_ui.h"

#include "garage/car_item_prefs.h"
#include "garage/change_spawn_pos.h"
#include "platform/engine.h"

namespace sg {

// Qualified because this class's own Find() hides the base class's search by name.
void BuyItemUI::Find() { CarPart = Component::Find(SearchPart); }

CarItemPrefs* BuyItemUI::Mount() const { return CarPart ? CarPart->GetComponent<CarItemPrefs>() : nullptr; }
ChangeSpawnPos* BuyItemUI::Position() const { return CarPart ? CarPart->GetComponent<ChangeSpawnPos>() : nullptr; }

void BuyItemUI::NxtPart()
{
    if (CarItemPrefs* slot = Mount()) {
        slot->NxtPart();
        slot->ChPro();
    }
}

void BuyItemUI::PrevPart()
{
    if (CarItemPrefs* slot = Mount()) {
        slot->PrevPart();
        slot->ChPro();
    }
}

void BuyItemUI::Select()
{
    if (CarItemPrefs* slot = Mount()) slot->Select();
}

void BuyItemUI::Buy()
{
    if (CarItemPrefs* slot = Mount()) slot->Buy();
}

void BuyItemUI::ChPro()
{
    // The one step that serves both kinds of slot, trying CarItemPrefs first.
    if (CarItemPrefs* slot = Mount()) slot->ChPro();
    else if (ChangeSpawnPos* place = Position()) place->ChPro();
}

void BuyItemUI::NxtPartCH()
{
    if (ChangeSpawnPos* slot = Position()) {
        slot->NxtPart();
        slot->ChPro();
    }
}

void BuyItemUI::PrevPartCH()
{
    if (ChangeSpawnPos* slot = Position()) {
        slot->PrevPart();
        slot->ChPro();
    }
}

void BuyItemUI::SelectCH()
{
    if (ChangeSpawnPos* slot = Position()) slot->Select();
}

void BuyItemUI::BuyCH()
{
    if (ChangeSpawnPos* slot = Position()) slot->Buy();
}

void BuyItemUI::NxtSpawnPoint()
{
    // No ChPro() here: the slot schedules its own 0.5 s after changing position.
    if (ChangeSpawnPos* slot = Position()) slot->NxtSpawnPoint();
}

void BuyItemUI::PrevSpawnPoint()
{
    if (ChangeSpawnPos* slot = Position()) slot->PrvSpawnPoint();
}

void BuyItemUI::Describe(Describer& d)
{
    SG_FIELD(d, SearchPart);
    d.Computed("CarPart", [this]() -> FieldValue { return CarPart.get(); });
    SG_OP(d, Find);
    SG_OP(d, NxtPart);
    SG_OP(d, PrevPart);
    SG_OP(d, Select);
    SG_OP(d, Buy);
    SG_OP(d, ChPro);
    SG_OP(d, NxtPartCH);
    SG_OP(d, PrevPartCH);
    SG_OP(d, SelectCH);
    SG_OP(d, BuyCH);
    SG_OP(d, NxtSpawnPoint);
    SG_OP(d, PrevSpawnPoint);
}

} // namespace sg
