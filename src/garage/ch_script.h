#pragma once
// A relay with buttons of its own for one position slot of the catalogue: steps, buys and selects,
// covering its arrows while a step settles and switching the dashboard lights off after it.

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class ChangeSpawnPos;

class ChScript : public Component {
    SG_COMPONENT(ChScript)
public:
    std::string SearchPart;
    Ref<GameObject> CarPart;
    GameObject* Btn_Buy = nullptr;
    GameObject* Btn_Select = nullptr;
    GameObject* Btn_Selected = nullptr;
    GameObject* ImgWait = nullptr;
    GameObject* ImgWaitL = nullptr;

    void NxtPart();
    void PrevBike();
    void Select();
    void Buy();
    void ChPro();
    void Buy_Btn();
    void Select_Btn();
    void LightsOff();
    void WaitOff();

    void Update() override;
    void Describe(Describer& d) override;

private:
    ChangeSpawnPos* Slot() const;
};

} // namespace sg
