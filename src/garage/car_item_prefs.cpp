#include "garage/car_item_prefs.h"

#include "core/keys.h"
#include "garage/buy_item.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"

namespace sg {
std::string CarItemPrefs::Key() const
{
    return keys::CatalogueSelection(CarPart ? CarPart->name : std::string(), Car_Name ? Car_Name->name : std::string(),
                                    !SpawnPos.empty() && SpawnPos[0] ? SpawnPos[0]->name : std::string(),
                                    keys::ProfileName(Store()));
}

void CarItemPrefs::Start()
{
    PartNum = Store().GetInt(Key());
    LoadPart();
    Item_Script = Component::Find(Car_Item_Name);
    Invoke("FP", 0.3f);
}

void CarItemPrefs::LoadPart()
{
    DestroyObj();
    if (PartNum < 0 || PartNum >= int(name.size())) {
        LogWarning("catalogue", "no variant " + std::to_string(PartNum) + " in " + gameObject().name);
        return;
    }
    LoadParts = name[std::size_t(PartNum)];
    for (GameObject* mount : SpawnPos)
        if (mount) Spawn(LoadParts, mount);
    Invoke("Find", 0.3f);
}

void CarItemPrefs::Find()
{
    LoadedPart.assign(SpawnPos.size(), nullptr);
    for (std::size_t i = 0; i < SpawnPos.size(); ++i) LoadedPart[i] = LiveChild(SpawnPos[i]);
}

void CarItemPrefs::FP() { Find(); }

BuyItem* CarItemPrefs::Shown() const
{
    // The copy now on the first mount point: the kept reference still names the old copy for
    // 0.3 s after a step, and a purchase must be for the variant the player sees.
    GameObject* copy = SpawnPos.empty() ? nullptr : LiveChild(SpawnPos[0]);
    return copy ? copy->GetComponent<BuyItem>() : nullptr;
}

void CarItemPrefs::NxtPart()
{
    if (name.empty()) return;
    PartNum = PartNum + 1 >= int(name.size()) ? 0 : PartNum + 1;
    LoadPart();
    ChPro();
}

void CarItemPrefs::PrevPart()
{
    if (name.empty()) return;
    PartNum = PartNum - 1 <= 0 ? int(name.size()) - 1 : PartNum - 1;
    LoadPart();
    ChPro();
}

void CarItemPrefs::ChPro()
{
    if (BuyItem* record = Shown()) record->Check();
}

void CarItemPrefs::Select() { Store().SetInt(Key(), PartNum); }

void CarItemPrefs::Buy()
{
    if (BuyItem* record = Shown()) {
        record->BuyItm();
        record->Check();
    }
}

void CarItemPrefs::CheckCar() { PartNum = Store().GetInt(Key()); }

void CarItemPrefs::DestroyObj()
{
    // Every copy on the mount points goes, also one spawned by a step whose reference was not
    // taken yet, so two variants never stand on one mount.
    for (GameObject* mount : SpawnPos)
        if (mount)
            for (GameObject* c : mount->Children()) Destroy(c);
    LoadedPart.clear();
}

void CarItemPrefs::Describe(Describer& d)
{
    SG_FIELD(d, name);
    SG_FIELD(d, SpawnPos);
    SG_FIELD(d, LoadParts);
    SG_FIELD(d, PartNum);
    SG_FIELD(d, CarPart);
    SG_FIELD(d, Car_Name);
    d.Computed("shown", [this]() -> FieldValue {
        GameObject* copy = SpawnPos.empty() ? nullptr : LiveChild(SpawnPos[0]);
        return copy ? copy->name : std::string();
    });
    SG_OP(d, LoadPart);
    SG_OP(d, Find);
    SG_OP(d, FP);
    SG_OP(d, NxtPart);
    SG_OP(d, PrevPart);
    SG_OP(d, ChPro);
    SG_OP(d, Select);
    SG_OP(d, Buy);
    SG_OP(d, CheckCar);
    SG_OP(d, DestroyObj);
}

} // namespace sg
