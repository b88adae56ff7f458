#pragma once
// The customise screen's relay to one catalogue slot: it finds the slot object by name when its
// slot screen opens, and passes the browsing buttons' steps on to it.

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class CarItemPrefs;
class ChangeSpawnPos;

class BuyItemUI : public Component {
    SG_COMPONENT(BuyItemUI)
public:
    /// The name of the slot object it serves, and the object found.
    std::string SearchPart;
    Ref<GameObject> CarPart;

    void Find();
    void NxtPart();
    void PrevPart();
    void Select();
    void Buy();
    void ChPro();
    void NxtPartCH();
    void PrevPartCH();
    void SelectCH();
    void BuyCH();
    void NxtSpawnPoint();
    void PrevSpawnPoint();

    void Describe(Describer& d) override;

private:
    CarItemPrefs* Mount() const;
    ChangeSpawnPos* Position() const;
};

} // namespace sg
