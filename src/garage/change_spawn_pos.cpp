/*
 * Runs a catalogue slot that has several positions, each with its own stored variant. Start()
 * picks the current position and LoadObjs() spawns the stored variant on every one; after that the
 * part steps replace the copy on the current position, SpawnPos, while the position steps only
 * move SpawnPos along the list. ChPro() and Buy() work through the BuyItem on the copy standing
 * there. A step spawns at once, but its LoadedPart reference and button check follow on timers.
 */
#include "garage/change_spawn_pos.h"

#include "core/keys.h"
#include "garage/buy_item.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"

namespace sg {
// The position's name is part of the key, so two positions need different names to keep separate
// choices.
std::string ChangeSpawnPos::Key(const GameObject* position) const
{
    return keys::CataloguePosition(CarPart ? CarPart->name : std::string(), Car_Name ? Car_Name->name : std::string(),
                                   position ? position->name : std::string());
}

void ChangeSpawnPos::Start()
{
    Item_Script = Component::Find(Car_Item_Name);
    CheckPos();
    Invoke("Find", 0.3f);
    LoadObjs();
}

void ChangeSpawnPos::LoadObjs()
{
    for (GameObject* position : ExtraSpawnPos) {
        if (!position) continue;
        const int stored = Store().GetInt(Key(position));
        // A stored number outside the list leaves this position without a new copy; the others
        // still load.
        if (stored < 0 || stored >= int(name.size())) {
            LogWarning("catalogue", "no variant " + std::to_string(stored) + " in " + gameObject().name);
            continue;
        }
        Spawn(name[std::size_t(stored)], position);
    }
    Invoke("Find", 0.3f);
}

void ChangeSpawnPos::Find() { LoadedPart = LiveChild(SpawnPos); }

void ChangeSpawnPos::CheckPos()
{
    // An index outside the list keeps the previous SpawnPos.
    if (PosNum >= 0 && PosNum < int(ExtraSpawnPos.size())) SpawnPos = ExtraSpawnPos[std::size_t(PosNum)];
}

void ChangeSpawnPos::NxtPart()
{
    if (name.empty()) return;
    PartNum = PartNum + 1 >= int(name.size()) ? 0 : PartNum + 1;
    LoadPart();
    Invoke("ChPro", 0.4f);
}

void ChangeSpawnPos::PrevPart()
{
    if (name.empty()) return;
    PartNum = PartNum - 1 <= 0 ? int(name.size()) - 1 : PartNum - 1;
    LoadPart();
    Invoke("ChPro", 0.5f);
}

void ChangeSpawnPos::LoadPart()
{
    // Cleared before the spawn, because the loop takes every child of the mount and would take the
    // new copy too.
    if (SpawnPos)
        for (GameObject* c : SpawnPos->Children()) Destroy(c);
    if (PartNum < 0 || PartNum >= int(name.size()) || !SpawnPos) return;
    LoadParts = name[std::size_t(PartNum)];
    Spawn(LoadParts, SpawnPos);
    Invoke("Find", 0.1f);
}

void ChangeSpawnPos::NxtSpawnPoint()
{
    if (ExtraSpawnPos.empty()) return;
    PosNum = PosNum + 1 >= int(ExtraSpawnPos.size()) ? 0 : PosNum + 1;
    CheckPos();
    // Nothing is spawned by a change of position, so the copy already there can be taken at once.
    Find();
    Invoke("ChPro", 0.5f);
}

void ChangeSpawnPos::PrvSpawnPoint()
{
    if (ExtraSpawnPos.empty()) return;
    // With 3 positions, 0 goes to 2.
    PosNum = PosNum - 1 < 0 ? int(ExtraSpawnPos.size()) - 1 : PosNum - 1;
    CheckPos();
    Find();
    Invoke("ChPro", 0.5f);
}

BuyItem* ChangeSpawnPos::Shown() const
{
    // Looks at the mount itself, since LoadedPart is renewed only 0.1 s after a step and a
    // purchase must be for the copy now standing there.
    GameObject* copy = LiveChild(SpawnPos);
    return copy ? copy->GetComponent<BuyItem>() : nullptr;
}

void ChangeSpawnPos::ChPro()
{
    if (BuyItem* record = Shown()) record->Check();
}

void ChangeSpawnPos::Select()
{
    if (SpawnPos) Store().SetInt(Key(SpawnPos), PartNum);
}

void ChangeSpawnPos::Buy()
{
    if (BuyItem* record = Shown()) {
        record->BuyItm();
        // BuyItm() returns early when it finds no wallet; this check updates the buttons in that
        // case too.
        record->Check();
    }
}

// Only the number is read back; the copy on the mount is not replaced.
void ChangeSpawnPos::CheckCar() { PartNum = SpawnPos ? Store().GetInt(Key(SpawnPos)) : 0; }

void ChangeSpawnPos::Describe(Describer& d)
{
    SG_FIELD(d, name);
    SG_FIELD(d, SpawnPos);
    SG_FIELD(d, ExtraSpawnPos);
    SG_FIELD(d, PartNum);
    SG_FIELD(d, PosNum);
    SG_FIELD(d, LoadParts);
    d.Computed("shown", [this]() -> FieldValue {
        GameObject* copy = LiveChild(SpawnPos);
        return copy ? copy->name : std::string();
    });
    SG_OP(d, LoadObjs);
    SG_OP(d, Find);
    SG_OP(d, CheckPos);
    SG_OP(d, NxtPart);
    SG_OP(d, PrevPart);
    SG_OP(d, LoadPart);
    SG_OP(d, NxtSpawnPoint);
    SG_OP(d, PrvSpawnPoint);
    SG_OP(d, ChPro);
    SG_OP(d, Select);
    SG_OP(d, Buy);
    SG_OP(d, CheckCar);
}

} // namespace sg
