#pragma once
// The customise screen's shared catalogue buttons: step through the open slot's variants, buy and
// select, for mount slots and for position slots; the arrow covers lie over the arrows while a
// variant change settles.

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class BuyItemUI;

class CustomizeBtns : public Component {
    SG_COMPONENT(CustomizeBtns)
public:
    /// How long the arrows stay covered after a step, seconds.
    static constexpr float kWaitTime = 0.4f;

    GameObject* Btn_Buy = nullptr;
    GameObject* Btn_Select = nullptr;
    GameObject* Btn_Selected = nullptr;
    GameObject* Btn_Buy_CH = nullptr;
    GameObject* Btn_Select_CH = nullptr;
    GameObject* Btn_Selected_CH = nullptr;
    GameObject* LockLeft = nullptr;
    GameObject* LockRight = nullptr;
    GameObject* LockLeft_CH = nullptr;
    GameObject* LockRight_CH = nullptr;
    AudioClipPtr OpenSound, SelectSound;
    AudioSource* Player = nullptr;

    void NxtCarBtn();
    void PrewCarBtn();
    void NxtCarBtnCH();
    void PrewCarBtnCH();
    void BuyBtn();
    void BuyBtnCH();
    void SelectBtn();
    void SelectBtnCH();
    void NxtSpawnPoint();
    void PrevSpawnPoint();
    void Buy();
    void Select();
    void KillAll();
    void WaitOn();
    void WaitOff();

    void Describe(Describer& d) override;

private:
    BuyItemUI* Open() const;
    void Play(const AudioClipPtr& clip);
    void ReplaceCarParts();
};

} // namespace sg
