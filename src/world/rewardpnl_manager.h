#pragma once
// Holder of the driving scene's shared reward panel, on the object tagged "RewardpnlManager";
// every traffic car's near-miss zone takes its widgets from here.

#include "platform/component.h"

namespace sg {

class Image;
class Label;

class rewardpnlManager : public Component {
    SG_COMPONENT(rewardpnlManager)
public:
    /// The shared reward panel.
    GameObject* _rewardPnl = nullptr;
    /// Amount text.
    Label* _rewardTxt = nullptr;
    /// Caption.
    Label* _lable = nullptr;
    /// Icon.
    Image* _image = nullptr;

    void Describe(Describer& d) override;
};

} // namespace sg
