/*
 * Puts a price, its currency icon and a purchase's outcome sound on whichever widgets are set,
 * skipping those that are null. It decides nothing about the purchase: callers pass in the price,
 * the currency and the outcome.
 */
#include "core/text_price.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/widgets.h"
#include "settings/setting.h"

namespace sg {

void TextPrice::ShowPrice(int price, bool gem)
{
    if (Price) Price->SetText(std::to_string(price));
    if (PriceType) PriceType->sprite = gem ? GemPic : Dolar;
}

void TextPrice::ShowPriceBox(bool flag)
{
    if (PriceBox) PriceBox->SetActive(flag);
}

void TextPrice::PlaySound(int outcome)
{
    // Points at the member, so no clip pointer is copied; an unknown outcome returns before this
    // is dereferenced.
    const AudioClipPtr* clip = nullptr;
    switch (outcome) {
    case kRefused: clip = &FailSound; break;
    case kPaidWithMoney: clip = &BuySound; break;
    case kPaidWithGems: clip = &BuyGemSound; break;
    default: return;
    }
    if (Player) Player->PlayOneShot(*clip);
}

void TextPrice::ShowShortage()
{
    // Looked up on each call; without a menu the shortage is only logged.
    Setting* menu = FindObjectOfType<Setting>();
    if (!menu) {
        LogWarning("price", "no settings menu in this scene to show the shortage on");
        return;
    }
    menu->OpenSettingsPanels(Setting::kShortagePanel);
}

void TextPrice::Describe(Describer& d)
{
    SG_FIELD(d, Price);
    SG_FIELD(d, PriceType);
    SG_FIELD(d, PriceBox);
    SG_FIELD(d, Player);
    // The icons and sounds are resources, not scene objects: the inspector has no view of them.
    SG_OP(d, ShowPrice);
    SG_OP(d, ShowPriceBox);
    SG_OP(d, PlaySound);
    SG_OP(d, ShowShortage);
}

} // namespace sg
