/*
 * Sells levels of six engine parts for the player's vehicle and marks the owned levels on the
 * button rows. The BuyX() calls differ only in key and unit price; BuyPart() checks, charges,
 * records the level and then redraws. The levels live in the car's ItemProperty, which is fetched
 * afresh each time, so LoadParts() shows the vehicle that is current at that moment.
 */
#include "garage/after_market.h"

#include <cstdint>
#include <limits>
#include <string>

#include "core/keys.h"
#include "core/wallet.h"
#include "garage/item_property.h"
#include "garage/selectplayer.h"
#include "garage/tuning.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/log.h"
#include "platform/widgets.h"
#include "settings/setting.h"

namespace sg {

ItemProperty* AfterMarket::Record() const
{
    // Each step may be missing: no kit, no player vehicle or no object gives null, which callers
    // must check.
    VehicleKit* kit = Kits().vehicles;
    VehicleController* vehicle = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* car = vehicle ? vehicle->Object() : nullptr;
    return car ? car->GetComponent<ItemProperty>() : nullptr;
}

void AfterMarket::Play(const AudioClipPtr& clip)
{
    if (Player) Player->PlayOneShot(clip);
}

void AfterMarket::ILoad() { Invoke("LoadParts", kLoadDelay); }

void AfterMarket::LoadParts()
{
    // The order here must match that of `levels` below, since both are read with the same index; a
    // swap would mark one part's level on another part's row.
    const std::vector<Button*>* rows[] = {&_headersBtn, &_kitMakeshBtn, &_blockBtn, &_portcylinder, &_exhaust, &_poli};
    // All buttons are reset first, with or without a record, so the mark of an earlier level or
    // car does not remain.
    for (const std::vector<Button*>* row : rows)
        for (Button* button : *row)
            if (button) {
                button->color = kRed;
                button->interactable = true;
            }
    if (ItemProperty* record = Record()) {
        const int levels[] = {record->Headers, record->KitMakesh, record->Block, record->PortC, record->ExhaustSystem, record->Poli};
        for (std::size_t part = 0; part < std::size(rows); ++part) {
            const std::vector<Button*>& row = *rows[part];
            const int level = levels[part];
            // A stored level beyond the row has no button to mark.
            if (level < 0 || level >= int(row.size()) || !row[std::size_t(level)]) continue;
            row[std::size_t(level)]->color = kGreen;
            row[std::size_t(level)]->interactable = false;
        }
    }
    if (_tuning) _tuning->ShowCarPower();
}

void AfterMarket::BuyPart(std::string_view partName, int unitPrice, int level)
{
    ItemProperty* record = Record();
    // A negative level would give a negative price, so it is turned away before the wallet is
    // touched.
    if (!record || !PriceTXT || level < 0) {
        LogWarning("aftermarket", "no car or wallet for level " + std::to_string(level) + " of " + std::string(partName));
        return;
    }
    // A refusal here only plays the sound: nothing is charged and no shortage panel opens.
    if (!MaySellForCarOnShow(*this, "aftermarket")) {
        Play(FaildSound);
        return;
    }
    // Multiplied in 64 bits and capped at the int maximum. Level 3 at 2000 costs 6000; level 50000
    // at 50000 gives 2500000000, which no 32-bit int holds, and becomes 2147483647 instead of
    // wrapping to a negative price.
    const std::int64_t wide = std::int64_t(level) * unitPrice;
    const int price = wide > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(wide);
    // The charge comes before the record, so a refused payment leaves the car's level as it was.
    if (!PriceTXT->TryCharge(Currency::Money, price)) {
        ShowShortage();
        Play(FaildSound);
    } else {
        record->BuyAfterMarketParts(std::string(partName), level);
        Play(Wrench);
    }
    // Runs after a refused charge too; the redraw then shows the unchanged level again.
    if (coin) coin->RefreshData();
    LoadParts();
}

void AfterMarket::BuyHeaders(int level) { BuyPart(keys::kHeaders, HeadersPrice, level); }
void AfterMarket::BuyBlock(int level) { BuyPart(keys::kBlock, BlockPrice, level); }
void AfterMarket::BuyKitMakesh(int level) { BuyPart(keys::kKitMakesh, KitMakeshPrice, level); }
void AfterMarket::BuyPortc(int level) { BuyPart(keys::kPortC, PortCPrice, level); }
void AfterMarket::BuyExhaust(int level) { BuyPart(keys::kExhaustSystem, ExhaustPrice, level); }
void AfterMarket::BuyPoli(int level) { BuyPart(keys::kPoli, PoliPrice, level); }

void AfterMarket::ShowShortage()
{
    if (Setting* menu = FindObjectOfType<Setting>()) menu->OpenSettingsPanels(Setting::kShortagePanel);
    else LogWarning("aftermarket", "no settings menu in this scene to show the shortage on");
}

void AfterMarket::Describe(Describer& d)
{
    SG_FIELD(d, HeadersPrice);
    SG_FIELD(d, BlockPrice);
    SG_FIELD(d, KitMakeshPrice);
    SG_FIELD(d, PortCPrice);
    SG_FIELD(d, ExhaustPrice);
    SG_FIELD(d, PoliPrice);
    SG_FIELD(d, _headersBtn);
    SG_FIELD(d, _blockBtn);
    SG_FIELD(d, _kitMakeshBtn);
    SG_FIELD(d, _portcylinder);
    SG_FIELD(d, _exhaust);
    SG_FIELD(d, _poli);
    SG_FIELD(d, PriceTXT);
    SG_FIELD(d, coin);
    SG_FIELD(d, _tuning);
    SG_FIELD(d, Player);
    SG_FIELD(d, CarP);
    SG_FIELD(d, SucsessPanel);
    SG_FIELD(d, SuccessDialog);
    SG_FIELD(d, HeaderDialog);
    SG_OP(d, ILoad);
    SG_OP(d, LoadParts);
    SG_OP(d, BuyHeaders);
    SG_OP(d, BuyBlock);
    SG_OP(d, BuyKitMakesh);
    SG_OP(d, BuyPortc);
    SG_OP(d, BuyExhaust);
    SG_OP(d, BuyPoli);
    SG_OP(d, ShowShortage);
}

} // namespace sg
