/*
 * Fires when the player's car enters the zone at or above the limit: it works out the reward,
 * shows the flash and panel, and adds the money to the wallet. OnTriggerEnter starts two timers by
 * method name, HideSnap for the flash and HidePanel for the longer-lived panel. Start must run
 * first, as it hides both and finds the wallet that is paid.
 */
#include "world/speed_camera.h"

#include "core/level_xp.h"
#include "core/wallet.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "settings/english_mode.h"
#include "world/near_miss.h"

namespace sg {

namespace {
constexpr float kFlashSeconds = 0.1f;
constexpr float kPanelSeconds = 3;
} // namespace

void SpeedCamera::Start()
{
    if (_snap) _snap->SetActive(false);
    HidePanel();
    PriceTXT = FindObjectOfType<Wallet>();
    // A wallet display set beforehand is kept; otherwise the paid wallet also serves as the
    // display.
    if (!_coin) _coin = PriceTXT;
}

void SpeedCamera::OnTriggerEnter(Collider& other)
{
    if (other.Tag() != "Player") return;
    const float s = PlayerSpeedKmh(*this);
    // The limit itself counts: at 80 a car doing 79.9 passes and one doing 80 fires the camera.
    if (s < float(_speed)) return;
    _reward = ExcessSpeed(s, _speed);
    if (_snap) _snap->SetActive(true);
    if (_lable) _lable->SetText(EnglishMode() ? "speed limit" : "ﺯﺎﺠﻣ ﺮﯿﻏ ﺖﻋﺮﺳ");
    if (_image) _image->sprite = _nmImage;
    if (_audioPlayer && _snapShot) _audioPlayer->PlayOneShot(_snapShot);
    if (_rewardPnl) _rewardPnl->SetActive(true);
    if (_rewardTxt) _rewardTxt->SetText(" + " + std::to_string(_reward));
    Invoke("HideSnap", kFlashSeconds);
    Invoke("HidePanel", kPanelSeconds);
    // Declared before the money changes and alive until the method returns, so the payment happens
    // under the SpeedCamera reason.
    WalletReasonScope why(PriceTXT, WalletReason::SpeedCamera);
    if (PriceTXT) PriceTXT->Money(PriceTXT->Money() + _reward);
    if (_coin) _coin->RefreshData();
}

void SpeedCamera::HideSnap()
{
    if (_snap) _snap->SetActive(false);
}

void SpeedCamera::HidePanel()
{
    if (_rewardPnl) _rewardPnl->SetActive(false);
    if (_rewardTxt) _rewardTxt->SetText("");
}

void SpeedCamera::Checking()
{
    if (auto* wallet = FindObjectOfType<Wallet>()) wallet->RefreshData();
    if (auto* level = FindObjectOfType<LevelXp>()) level->Refresh();
}

void SpeedCamera::Describe(Describer& d)
{
    SG_FIELD(d, _speed);
    SG_FIELD(d, _reward);
    SG_FIELD(d, _snap);
    SG_FIELD(d, _audioPlayer);
    SG_FIELD(d, _rewardTxt);
    SG_FIELD(d, _rewardPnl);
    SG_FIELD(d, _lable);
    SG_FIELD(d, _image);
    SG_FIELD(d, _coin);
    SG_FIELD(d, PriceTXT);
    SG_OP(d, Checking);
    SG_OP(d, HideSnap);
    SG_OP(d, HidePanel);
}

} // namespace sg
