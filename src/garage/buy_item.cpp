/*
 * Keeps one part variant's price and ownership in step with the garage screen, and sells it.
 * Awake() finds the car and the price object and composes the ownership key, which Check() and
 * BuyItm() then read and write in the store. Check() turns the entry into a buy or select button,
 * but only for the copy whose slot is being browsed. BuyItm() charges the wallet, stores the
 * ownership and runs Check() again so that the button follows.
 */
#include "garage/buy_item.h"

#include "core/keys.h"
#include "core/text_price.h"
#include "core/wallet.h"
#include "garage/buy_item_ui.h"
#include "garage/car_item_prefs.h"
#include "garage/change_spawn_pos.h"
#include "garage/customize_btns.h"

#include <algorithm>
#include "platform/engine.h"
#include "platform/save_store.h"

namespace sg {

GameObject* LiveChild(const GameObject* mount)
{
    if (!mount) return nullptr;
    for (GameObject* c : mount->Children())
        if (!c->IsDestroyed()) return c;
    return nullptr;
}

void BuyItem::Awake()
{
    CarName = FindWithTag("Car");
    PriceTXT = FindWithTag("PriceShow");
    // Built from the car's name, this object's name and the profile name as they are now; a later
    // change of any of them does not reach the key.
    ON = keys::CatalogueOwnership(CarName ? CarName->name : std::string(), gameObject().name, keys::ProfileName(Store()));
    ShowCoinTxt();
    Check();
}

void BuyItem::Start()
{
    ShowCoinTxt();
    Check();
    if (hasEx) {
        Invoke("ShowCoinTxt", 1.0f);
        Invoke("ShowCoinTxt", 2.0f);
    }
}

void BuyItem::ShowCoinTxt()
{
    if (auto* price = PriceTXT ? PriceTXT->GetComponent<TextPrice>() : nullptr) price->ShowPrice(OP, PayWithGem);
}

// Compares this copy's parent with the mount points of the open slot: any of them for a
// CarItemPrefs, only the current one for a ChangeSpawnPos.
bool BuyItem::Browsed() const
{
    auto* open = FindObjectOfType<BuyItemUI>();
    GameObject* slot = open ? open->CarPart.get() : nullptr;
    GameObject* mount = gameObject().Parent();
    if (!slot || !mount) return false;
    if (auto* m = slot->GetComponent<CarItemPrefs>())
        return std::find(m->SpawnPos.begin(), m->SpawnPos.end(), mount) != m->SpawnPos.end();
    if (auto* p = slot->GetComponent<ChangeSpawnPos>()) return p->SpawnPos == mount;
    return false;
}

void BuyItem::Check()
{
    if (Scenes().ActiveBuildIndex() != kGarageScene) return;
    // Every slot of the car spawns its variant with the car; only the one the player browses
    // speaks for the screen's buttons and price, or the hub would show a stray price box.
    if (!Browsed()) return;
    const int owned = Store().GetInt(ON);
    auto* buttons = FindObjectOfType<CustomizeBtns>();
    if (owned == 0) {
        if (buttons) buttons->Buy();
    } else if (owned == 1) {
        if (buttons) buttons->Select();
    } else {
        // Neither for sale nor owned: the price shows, and no button offers anything.
        if (buttons) buttons->KillAll();
        ShowCoinTxt();
        return;
    }
    if (auto* price = PriceTXT ? PriceTXT->GetComponent<TextPrice>() : nullptr) price->ShowPriceBox(owned == 0);
    ShowCoinTxt();
}

void BuyItem::BuyItm()
{
    auto* wallet = PriceTXT ? PriceTXT->GetComponent<Wallet>() : nullptr;
    auto* price = PriceTXT ? PriceTXT->GetComponent<TextPrice>() : nullptr;
    if (!wallet) return;
    // The sound to play: 0 refused, 1 paid with money, 2 paid with gems.
    int outcome = 0;
    if (wallet->TryCharge(PayWithGem ? Currency::Gem : Currency::Money, OP)) {
        // Written only once the charge has gone through, so a refused purchase stays for sale.
        Store().SetInt(ON, 1);
        outcome = PayWithGem ? 2 : 1;
    } else if (price) {
        price->ShowShortage();
    }
    if (price) price->PlaySound(outcome);
    wallet->RefreshData();
    Check();
    wallet->RefreshData();
}

void BuyItem::Describe(Describer& d)
{
    SG_FIELD(d, OP);
    SG_FIELD(d, PayWithGem);
    SG_FIELD(d, hasEx);
    SG_FIELD(d, ON);
    SG_OP(d, ShowCoinTxt);
    SG_OP(d, Check);
    SG_OP(d, BuyItm);
}

} // namespace sg
