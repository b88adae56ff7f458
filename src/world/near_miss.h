#pragma once
// The near-miss zone of a traffic car: leaving it fast, without having touched the car, pays the
// speed above the zone's threshold.

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class Image;
class Label;
class Wallet;

/// Player speed in km/h as the road events read it: the kit's current player vehicle, 0 without one.
float PlayerSpeedKmh(const Component& from);
/// The reward for passing at `speedKmh` with a threshold of `threshold`: the speed truncated, minus it.
int ExcessSpeed(float speedKmh, int threshold);

class NearMiss : public Component {
    SG_COMPONENT(NearMiss)
public:
    /// The car's body has been hit since the last reset.
    bool _isCollision = false;
    /// Minimum player speed in km/h for a reward.
    int _speed = 60;
    /// Last reward paid.
    int _reward = 0;
    /// Widgets of the shared reward panel, taken from the holder by Find().
    Label* _rewardTxt = nullptr;
    Label* _lable = nullptr;
    Image* _image = nullptr;
    /// Icon shown for a near miss.
    TexturePtr _nmImage;
    /// The shared reward panel.
    GameObject* _rewardPnl = nullptr;
    /// The object tagged "RewardpnlManager".
    GameObject* _rewardPnlManager = nullptr;
    /// The scene's wallet, twice.
    Wallet* _coin = nullptr;
    Wallet* PriceTXT = nullptr;

    /// Takes the reward panel's widgets from the holder.
    void Find();
    /// Clears the contact mark and hides the reward panel.
    void ResetZone();

    void Start() override;
    void OnTriggerExit(Collider& other) override;
    void Describe(Describer& d) override;
};

} // namespace sg
