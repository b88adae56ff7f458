#pragma once
// A position slot of the part catalogue: several alternative positions on the car, each carrying
// its own variant; the player steps through the variants and through the positions.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class BuyItem;

class ChangeSpawnPos : public Component {
    SG_COMPONENT(ChangeSpawnPos)
public:
    std::vector<std::string> name;
    /// The current position, and the copy on it.
    GameObject* SpawnPos = nullptr;
    Ref<GameObject> LoadedPart;
    std::string LoadParts;
    int PartNum = 0;
    GameObject* CarPart = nullptr;
    GameObject* Car_Name = nullptr;
    std::string Car_Item_Name;
    Ref<GameObject> Item_Script;
    /// The alternative positions, and the index of the current one.
    std::vector<GameObject*> ExtraSpawnPos;
    int PosNum = 0;

    void LoadObjs();
    void Find();
    void CheckPos();
    void NxtPart();
    void PrevPart();
    void LoadPart();
    void NxtSpawnPoint();
    void PrvSpawnPoint();
    void ChPro();
    void Select();
    void Buy();
    void CheckCar();
    /// The stored variant key of a position.
    std::string Key(const GameObject* position) const;

    void Start() override;
    void Describe(Describer& d) override;

private:
    BuyItem* Shown() const;
};

} // namespace sg
