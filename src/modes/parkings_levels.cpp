/*
 * Pays a fixed reward for each star result: S1, S2 and S3 pass their amounts to Pay, which credits
 * the wallet, grants experience and then refreshes the display.
 */
#include "modes/parkings_levels.h"

#include "core/level_xp.h"
#include "core/wallet.h"
#include "platform/engine.h"

namespace sg {

void ParkingsLevels::Start() { PriceTXT = FindObjectOfType<Wallet>(); }

void ParkingsLevels::Pay(int money, int gems, int xp)
{
    // The wallet found in Start may be absent; experience is granted even then.
    if (Wallet* wallet = PriceTXT.get()) {
        WalletReasonScope why(wallet, WalletReason::Mission);
        wallet->PayOut(Currency::Money, money);
        // One star passes 0 gems, so no gem payout is made for it.
        if (gems > 0) wallet->PayOut(Currency::Gem, gems);
    }
    // Written to the store only: the level display follows at its next refresh.
    GrantXp(GetEngine(), xp, false);
    Refresh();
}

void ParkingsLevels::S1() { Pay(200, 0, 50); }
void ParkingsLevels::S2() { Pay(300, 1, 100); }
void ParkingsLevels::S3() { Pay(400, 2, 200); }

void ParkingsLevels::Refresh()
{
    if (coin) coin->RefreshData();
}

void ParkingsLevels::Describe(Describer& d)
{
    SG_FIELD(d, coin);
    d.Computed("PriceTXT", [this] { return FieldValue(static_cast<Component*>(PriceTXT.get())); });
    SG_OP(d, S1);
    SG_OP(d, S2);
    SG_OP(d, S3);
    SG_OP(d, Refresh);
}

} // namespace sg
