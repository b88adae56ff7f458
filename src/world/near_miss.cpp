/*
 * Pays the player for leaving a traffic car's zone at speed. Start looks up the wallet and the
 * panel's holder, and Find copies the panel's widgets from it a second later. OnTriggerExit pays
 * unless NmC has marked a contact, and ResetZone clears that mark and hides the panel three
 * seconds after an exit.
 */
#include "world/near_miss.h"

#include <cmath>

#include "core/wallet.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/physics.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "settings/english_mode.h"
#include "world/rewardpnl_manager.h"

namespace sg {

namespace {
constexpr float kFindDelay = 1;
constexpr float kResetDelay = 3;
} // namespace

float PlayerSpeedKmh(const Component& from)
{
    VehicleKit* kit = from.Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    return car ? car->SpeedKmh() : 0.0f;
}

int ExcessSpeed(float speedKmh, int threshold) { return static_cast<int>(std::trunc(speedKmh)) - threshold; }

void NearMiss::Start()
{
    _coin = FindObjectOfType<Wallet>();
    PriceTXT = _coin;
    _rewardPnlManager = FindWithTag("RewardpnlManager");
    // Until Find has run the widgets are null, so an earlier pass still pays but shows no panel.
    Invoke("Find", kFindDelay);
}

void NearMiss::Find()
{
    if (!_rewardPnlManager) return;
    auto* holder = _rewardPnlManager->GetComponent<rewardpnlManager>();
    if (!holder) return;
    _rewardPnl = holder->_rewardPnl;
    _rewardTxt = holder->_rewardTxt;
    _lable = holder->_lable;
    _image = holder->_image;
}

void NearMiss::OnTriggerExit(Collider& other)
{
    const float s = other.Tag() == "Player" ? PlayerSpeedKmh(*this) : 0.0f;
    if (other.Tag() == "Player" && s >= float(_speed) && !_isCollision) {
        _reward = ExcessSpeed(s, _speed);
        if (_lable) _lable->SetText(EnglishMode() ? "Overtaking" : "ﯽﺸﮐ ﯽﯾﻻ");
        if (_image) _image->sprite = _nmImage;
        if (_rewardPnl) _rewardPnl->SetActive(true);
        if (_rewardTxt) _rewardTxt->SetText(" + " + std::to_string(_reward));
        if (PriceTXT) {
            // The scope must be open while the balance changes, so that the change is made under
            // the near-miss reason.
            WalletReasonScope why(PriceTXT, WalletReason::NearMiss);
            PriceTXT->Money(PriceTXT->Money() + _reward);
            PriceTXT->RefreshData();
        }
        Invoke("ResetZone", kResetDelay);
    }
    // Unpaid exits come here too, so a contact mark is also cleared after the delay.
    Invoke("ResetZone", kResetDelay);
}

void NearMiss::ResetZone()
{
    _isCollision = false;
    if (_rewardPnl) _rewardPnl->SetActive(false);
}

void NearMiss::Describe(Describer& d)
{
    SG_FIELD(d, _isCollision);
    SG_FIELD(d, _speed);
    SG_FIELD(d, _reward);
    SG_FIELD(d, _rewardTxt);
    SG_FIELD(d, _lable);
    SG_FIELD(d, _image);
    SG_FIELD(d, _rewardPnl);
    SG_FIELD(d, _rewardPnlManager);
    SG_FIELD(d, _coin);
    SG_FIELD(d, PriceTXT);
    SG_OP(d, Find);
    SG_OP(d, ResetZone);
}

} // namespace sg
