#pragma once
// A speed camera's zone: driving in at or above its limit flashes, plays the shutter and pays the
// speed above the limit, on every entry.

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class AudioSource;
class Image;
class Label;
class Wallet;

class SpeedCamera : public Component {
    SG_COMPONENT(SpeedCamera)
public:
    /// Speed limit in km/h.
    int _speed = 80;
    /// Last reward paid.
    int _reward = 0;
    /// Flash shown for 0.1 s when the camera fires.
    GameObject* _snap = nullptr;
    /// Shutter sound, played once per firing.
    AudioSource* _audioPlayer = nullptr;
    AudioClipPtr _snapShot;
    /// The camera's reward panel: amount, panel, caption, icon.
    Label* _rewardTxt = nullptr;
    GameObject* _rewardPnl = nullptr;
    Label* _lable = nullptr;
    Image* _image = nullptr;
    /// Wallet whose display is refreshed.
    Wallet* _coin = nullptr;
    /// Icon shown on the panel.
    TexturePtr _nmImage;
    /// The scene's wallet; receives the money.
    Wallet* PriceTXT = nullptr;

    /// Refreshes the on-screen wallet and the level and experience display.
    void Checking();
    /// Hides the flash.
    void HideSnap();
    /// Hides the panel and clears its amount.
    void HidePanel();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Describe(Describer& d) override;
};

} // namespace sg
