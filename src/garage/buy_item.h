#pragma once
// The price and ownership record on the root of every catalogue part variant: its price in money
// or gems, its ownership entry, the garage's buy or select button for it, and its purchase.

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class GameObject;

/// The part copy on a mount point that is not on its way out (a removal waits for the end of the
/// frame), or null.
GameObject* LiveChild(const GameObject* mount);

class BuyItem : public Component {
    SG_COMPONENT(BuyItem)
public:
    static constexpr int kGarageScene = 1;

    int OP = 0;
    bool PayWithGem = false;
    /// The price is shown again 1 s and 2 s after start.
    bool hasEx = false;
    /// The garage car (tag "Car") and the wallet and price display (tag "PriceShow").
    Ref<GameObject> CarName;
    Ref<GameObject> PriceTXT;
    /// The ownership key, composed at creation.
    std::string ON;

    void ShowCoinTxt();
    /// The garage's buy or select button and the price box follow the ownership entry.
    void Check();
    /// Buys the variant; refused (nothing stored) when the balance is short.
    void BuyItm();

    void Awake() override;
    void Start() override;
    void Describe(Describer& d) override;

private:
    /// This copy is on the slot the customise screen has open.
    bool Browsed() const;
};

} // namespace sg
