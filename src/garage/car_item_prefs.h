#pragma once
// A mount slot of the part catalogue on a car model: one variant at a time, copied onto every
// mount point of the slot; the selected variant is stored per slot and mounted at every spawn.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class BuyItem;

class CarItemPrefs : public Component {
    SG_COMPONENT(CarItemPrefs)
public:
    /// Variant resource names; index = variant number.
    std::vector<std::string> name;
    /// Mount points; the variant is copied onto each.
    std::vector<GameObject*> SpawnPos;
    /// The spawned copy on each mount point.
    std::vector<Ref<GameObject>> LoadedPart;
    /// The variant last loaded.
    std::string LoadParts;
    /// The variant on show.
    int PartNum = 0;
    /// Their names compose the slot's key.
    GameObject* CarPart = nullptr;
    GameObject* Car_Name = nullptr;
    std::string Car_Item_Name;
    Ref<GameObject> Item_Script;

    void LoadPart();
    void Find();
    void FP();
    void NxtPart();
    void PrevPart();
    void ChPro();
    void Select();
    void Buy();
    void CheckCar();
    void DestroyObj();
    /// The selection key of this slot.
    std::string Key() const;

    void Start() override;
    void Describe(Describer& d) override;

private:
    BuyItem* Shown() const;
};

} // namespace sg
