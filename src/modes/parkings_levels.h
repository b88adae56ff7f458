#pragma once
// The star rewards of a parking level: money, gems and experience by the stars the judge gave.

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Wallet;

class ParkingsLevels : public Component {
    SG_COMPONENT(ParkingsLevels)
public:
    /// The wallet whose display is refreshed.
    Wallet* coin = nullptr;
    /// The scene's wallet, looked up when the component starts.
    Ref<Wallet> PriceTXT;

    /// One star: 200 money, 50 experience.
    void S1();
    /// Two stars: 300 money, 1 gem, 100 experience.
    void S2();
    /// Three stars: 400 money, 2 gems, 200 experience.
    void S3();
    /// Refreshes the coin display.
    void Refresh();

    void Start() override;
    void Describe(Describer& d) override;

private:
    void Pay(int money, int gems, int xp);
};

} // namespace sg
