#include "world/get_reward.h"

#include "core/text_price.h"
#include "core/wallet.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace sg {

void GetReward::Start()
{
    PriceTXT = FindObjectOfType<Wallet>();
    textPrice = FindObjectOfType<TextPrice>();
}

void GetReward::OnTriggerEnter(Collider& other)
{
    // The pickup goes at the end of the frame; a second collider of the car in the same step
    // must not pay again.
    if (m_taken || other.Tag() != "Player") return;
    Wallet* wallet = PriceTXT.get();
    if (!wallet) return;
    m_taken = true;
    WalletReasonScope why(wallet, WalletReason::Pickup);
    wallet->PayOut(Gem ? Currency::Gem : Currency::Money, Gem ? kGems : kMoney);
    if (TextPrice* sound = textPrice.get()) sound->PlaySound(Gem ? TextPrice::kPaidWithGems : TextPrice::kPaidWithMoney);
    wallet->RefreshData();
    Destroy(&gameObject());
}

void GetReward::Describe(Describer& d)
{
    SG_FIELD(d, Gem);
    d.Computed("PriceTXT", [this] { return FieldValue(static_cast<Component*>(PriceTXT.get())); });
    d.Computed("textPrice", [this] { return FieldValue(static_cast<Component*>(textPrice.get())); });
}

} // namespace sg
