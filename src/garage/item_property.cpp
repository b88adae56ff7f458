/*
 * Keeps one car model's ownership, price and upgrade levels in step with the save store, using
 * ItemName to build the keys. Awake() finds the roster, price display and wallet; Start() then
 * reads the levels and schedules the work on the player vehicle. Purchases write to the store
 * first and refresh the fields, buttons or vehicle from it afterwards, so the store decides what
 * is shown and fitted. The delayed steps act on the kit's current player vehicle, not on the
 * object that carries this record.
 */
#include "garage/item_property.h"

#include <cstdint>

#include "core/keys.h"
#include "core/text_price.h"
#include "core/wallet.h"
#include "garage/selectplayer.h"
#include "garage/tuning.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_settings.h"
#include "platform/log.h"
#include "platform/save_store.h"

namespace sg {
namespace {

constexpr int kGarageScene = 1;

/// The key of one after-market part of a model; false for a name that is not one of the six.
bool AfterMarketKey(std::string_view partName, std::string_view itemName, std::string& key)
{
    // The name must match one of the six exactly; on a mismatch `key` is left as it was, so
    // callers must test the result before using it.
    for (std::string_view part : {keys::kHeaders, keys::kBlock, keys::kKitMakesh, keys::kPortC, keys::kExhaustSystem, keys::kPoli})
        if (part == partName) {
            key = keys::Join(part, itemName);
            return true;
        }
    return false;
}

} // namespace

// Null both without a vehicle kit and while the kit has no player vehicle, so each caller tests
// it.
VehicleController* ItemProperty::Vehicle() const
{
    VehicleKit* kit = Kits().vehicles;
    return kit ? kit->PlayerVehicle() : nullptr;
}

TextPrice* ItemProperty::PriceDisplay() const { return PriceShow ? PriceShow->GetComponent<TextPrice>() : nullptr; }

bool ItemProperty::InGarage() const { return Scenes().ActiveBuildIndex() == kGarageScene; }

void ItemProperty::Awake()
{
    // The partners are looked up before Check(), which does nothing visible without the roster.
    if (GameObject* roster = FindWithTag("SelectPlayer")) PriceTXT = roster->GetComponent<selectplayer>();
    PriceShow = FindWithTag("PriceShow");
    PriceSC = FindObjectOfType<Wallet>();
    if (InGarage()) Check();
}

void ItemProperty::Check()
{
    if (PriceTXT) {
        // An entry never stored is expected to read as 0, the buy state. Any value besides 0 and 1
        // leaves the buttons as the previous car set them.
        switch (Store().GetInt(keys::CarOwned(ItemName))) {
        case 0: PriceTXT->Lock(); break;
        case 1: PriceTXT->UnLocked(); break;
        default: break;
        }
    }
    ShowCoinTxt();
}

void ItemProperty::ShowCoinTxt()
{
    if (!PriceTXT) return;
    PriceTXT->ShowPrice(OP, PayWithGem);
    PriceTXT->SetCarName(CarLogo, _carName, _carBrand);
}

void ItemProperty::BuyItem()
{
    // Leaves before anything is charged or stored, so a scene without a wallet cannot hand out the
    // car.
    if (!PriceSC) {
        LogWarning("garage", "no wallet in this scene to buy " + ItemName + " with");
        return;
    }
    TextPrice* display = PriceDisplay();
    int outcome = TextPrice::kRefused;
    // Ownership is written only after the charge succeeds. With OP 500 and PayWithGem off, 500 is
    // charged as Money, the entry becomes 1 and the outcome is kPaidWithMoney; on a refusal the
    // entry stays untouched and the outcome remains kRefused.
    if (PriceSC->TryCharge(PayWithGem ? Currency::Gem : Currency::Money, OP)) {
        Store().SetInt(keys::CarOwned(ItemName), 1);
        outcome = PayWithGem ? TextPrice::kPaidWithGems : TextPrice::kPaidWithMoney;
    } else if (display) {
        display->ShowShortage();
    }
    // This wallet sits on the price display object and is looked up separately from PriceSC, the
    // one that was charged; either may be absent without the other.
    Wallet* shown = PriceShow ? PriceShow->GetComponent<Wallet>() : nullptr;
    if (display) display->PlaySound(outcome);
    // Checked and refreshed twice on purpose: the buttons and both balances settle either way.
    for (int pass = 0; pass < 2; ++pass) {
        Check();
        if (shown) shown->RefreshData();
    }
}

void ItemProperty::Start()
{
    SaveStore& store = Store();
    EngineLevel = store.GetInt(keys::EngineLevel(ItemName));
    BrakeLevel = store.GetInt(keys::BrakeLevel(ItemName));
    SpeedLevel = store.GetInt(keys::SpeedLevel(ItemName));
    Headers = store.GetInt(keys::HeadersLevel(ItemName));
    Block = store.GetInt(keys::BlockLevel(ItemName));
    PortC = store.GetInt(keys::PortCLevel(ItemName));
    KitMakesh = store.GetInt(keys::KitMakeshLevel(ItemName));
    ExhaustSystem = store.GetInt(keys::ExhaustSystemLevel(ItemName));
    Poli = store.GetInt(keys::PoliLevel(ItemName));
    // Counted from Start(), the stance comes back at 1 s, the top speed is set at 2 s and the
    // garage's power display refreshes at 3 s. The power step is chained from
    // LoadAfterMarketParts(), so changing kAfterMarketDelay moves it too.
    Invoke("LoadAfterMarketParts", kAfterMarketDelay);
    // A stored value other than 1 does not clear the flag, so a model set up with the kit keeps
    // it.
    if (store.GetInt(keys::SmokeKit(ItemName)) == 1) Smoke = true;
    if (InGarage()) {
        Check();
        if (PriceTXT) PriceTXT->Loadin();
        ShowCoinTxt();
    }
    if (store.GetInt(keys::PenuKit(ItemName)) == 1) Penumatic = true;
    Poli = store.GetInt(keys::PoliLevel(ItemName));
    Invoke("Loadin", kStanceDelay);
}

void ItemProperty::LoadAfterMarketParts()
{
    if (VehicleController* vehicle = Vehicle()) vehicle->SetPartsTopSpeed(AfterMarketKmh());
    // The power refresh is scheduled only after the top speed has been set, and only in the
    // garage.
    if (InGarage()) Invoke("SPower", kPowerDelay);
}

void ItemProperty::SPower()
{
    // The roster's own workshop is preferred; the scene is searched only when there is no roster
    // or it has no workshop set.
    if (PriceTXT && PriceTXT->TuningS) PriceTXT->TuningS->ShowCarPower();
    else if (auto* workshop = FindObjectOfType<Tuning>()) workshop->ShowCarPower();
}

void ItemProperty::Loadin()
{
    // Only the stance part is requested, so this call does not ask for the stored handling to be
    // applied again.
    if (VehicleController* vehicle = Vehicle()) LoadVehicleSettings(Store(), *vehicle, SettingsPart::Stance);
}

void ItemProperty::SaveTuning()
{
    SaveStore& store = Store();
    // Only the three tuning levels are written from fields. The after-market levels go to the
    // store in BuyAfterMarketParts() and are copied back from there.
    store.SetInt(keys::EngineLevel(ItemName), EngineLevel);
    store.SetInt(keys::BrakeLevel(ItemName), BrakeLevel);
    store.SetInt(keys::SpeedLevel(ItemName), SpeedLevel);
}

void ItemProperty::BuyAfterMarketParts(std::string partName, int level)
{
    std::string key;
    // An unknown part name ends here, before any store entry or vehicle value changes.
    if (!AfterMarketKey(partName, ItemName, key)) {
        LogError("garage", "no after-market part named \"" + partName + "\"");
        return;
    }
    // The level must be stored before the calls below, because AfterMarketKmh() and
    // SaveAfterMarketParts() read the store and not the fields.
    Store().SetInt(key, level);
    // The top speed follows the levels fitted: a lower level is slower, and buying back and forth
    // between two levels gains nothing.
    if (VehicleController* vehicle = Vehicle()) vehicle->SetPartsTopSpeed(AfterMarketKmh());
    Loadin();
    SaveAfterMarketParts();
}

float ItemProperty::AfterMarketKmh() const
{
    const SaveStore& store = Store();
    std::int64_t sum = 0; // six stored ints: no overflow, whatever the file holds
    // Each level counts as 1 km/h: stored levels 2, 0, 3, 0, 0 and 1 give 6. Replacing the 3 with
    // a 1 gives 4, since the sum is rebuilt from the store each time.
    for (const std::string& key : {keys::HeadersLevel(ItemName), keys::BlockLevel(ItemName), keys::PortCLevel(ItemName),
                                   keys::KitMakeshLevel(ItemName), keys::ExhaustSystemLevel(ItemName), keys::PoliLevel(ItemName)})
        sum += store.GetInt(key);
    return float(sum);
}

void ItemProperty::SaveAfterMarketParts()
{
    const SaveStore& store = Store();
    // Overwrites whatever the fields held, so a level set only in a field is lost here.
    Headers = store.GetInt(keys::HeadersLevel(ItemName));
    Block = store.GetInt(keys::BlockLevel(ItemName));
    KitMakesh = store.GetInt(keys::KitMakeshLevel(ItemName));
    PortC = store.GetInt(keys::PortCLevel(ItemName));
    ExhaustSystem = store.GetInt(keys::ExhaustSystemLevel(ItemName));
    Poli = store.GetInt(keys::PoliLevel(ItemName));
}

void ItemProperty::SMokePenu(int kind)
{
    // Each branch sets both the field, for the car now in the scene, and the store entry, which
    // Start() reads when the model is next created.
    if (kind == 2) {
        Smoke = true;
        Store().SetInt(keys::SmokeKit(ItemName), 1);
    } else if (kind == 1) {
        Store().SetInt(keys::PenuKit(ItemName), 1);
        Penumatic = true;
    }
}

void ItemProperty::OnDestroy() { GetEngine().resources.UnloadUnused(); }

void ItemProperty::Describe(Describer& d)
{
    SG_FIELD(d, ItemName);
    SG_FIELD(d, OP);
    SG_FIELD(d, PayWithGem);
    SG_FIELD(d, _carName);
    SG_FIELD(d, _carBrand);
    SG_FIELD(d, Smoke);
    SG_FIELD(d, Penumatic);
    SG_FIELD(d, Siren);
    SG_FIELD(d, SirenRoof);
    SG_FIELD(d, Flasher);
    SG_FIELD(d, PlakHider);
    SG_FIELD(d, SirenRoofObj);
    SG_FIELD(d, ContentPos);
    SG_FIELD(d, Mesh);
    SG_FIELD(d, TuningPrice);
    SG_FIELD(d, EngineLevel);
    SG_FIELD(d, BrakeLevel);
    SG_FIELD(d, SpeedLevel);
    SG_FIELD(d, Headers);
    SG_FIELD(d, Block);
    SG_FIELD(d, KitMakesh);
    SG_FIELD(d, ExhaustSystem);
    SG_FIELD(d, PortC);
    SG_FIELD(d, Poli);
    SG_FIELD(d, PriceTXT);
    SG_FIELD(d, PriceShow);
    SG_FIELD(d, PriceSC);
    SG_OP(d, Check);
    SG_OP(d, ShowCoinTxt);
    SG_OP(d, BuyItem);
    SG_OP(d, LoadAfterMarketParts);
    SG_OP(d, SPower);
    SG_OP(d, Loadin);
    SG_OP(d, SaveTuning);
    SG_OP(d, BuyAfterMarketParts);
    SG_OP(d, SaveAfterMarketParts);
    SG_OP(d, SMokePenu);
}

} // namespace sg
