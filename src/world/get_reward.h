#pragma once
// A pickup: the player's car driving through it pays 300 money or, for a diamond, 1 gem, once,
// and the pickup goes.

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class TextPrice;
class Wallet;

class GetReward : public Component {
    SG_COMPONENT(GetReward)
public:
    static constexpr int kMoney = 300;
    static constexpr int kGems = 1;

    /// A diamond rather than money.
    bool Gem = false;
    /// The scene's wallet and its sound player, looked up when the pickup starts.
    Ref<Wallet> PriceTXT;
    Ref<TextPrice> textPrice;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Describe(Describer& d) override;

private:
    bool m_taken = false;
};

} // namespace sg
