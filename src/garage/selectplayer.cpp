#include "garage/selectplayer.h"

#include "core/keys.h"
#include "core/wallet.h"
#include "garage/item_property.h"
#include "garage/tuning.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_settings.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {
namespace {

void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

} // namespace

void selectplayer::Awake() { carnumber = Store().GetInt(keys::CarN(Store())); }

void selectplayer::Start()
{
    SaveStore& store = Store();
    const std::string carKey = keys::CarN(store);
    // Runs once per installation, before the stored index is used: the roster gained a car
    // after index 22, so every stored index above it moved up by one.
    if (store.GetInt(keys::kUp3) == 0) {
        const int stored = store.GetInt(carKey);
        if (stored > kMigratedAbove) store.SetInt(carKey, stored + 1);
        store.SetInt(keys::kUp3, 1);
    }
    carnumber = store.GetInt(carKey);
    if (carnumber == 0) carnumber = 1;
    LoadCar();
}

void selectplayer::LoadCar()
{
    Destroy(SpawnedCar.get());
    SpawnedCar = nullptr;
    // The stored index is not checked against the roster when it is stored; a car that is not
    // there cannot be spawned, and the turntable stays empty.
    if (carnumber < 0 || carnumber >= int(CarsName.size())) {
        LogError("garage", "no car at roster index " + std::to_string(carnumber) + " (the roster has " +
                               std::to_string(CarsName.size()) + ")");
        return;
    }
    LoadedCar = CarsName[std::size_t(carnumber)];
    SpawnedCar = Spawn(LoadedCar, SpawnPoint);
    if (VehicleKit* kit = Kits().vehicles)
        if (GameObject* car = SpawnedCar.get()) kit->SetPlayerVehicle(kit->VehicleOf(*car));
    // The spawned car's record sets the buttons, price and name in its own creation step; the
    // roster picks the object up and restores the stored stance once the car has settled.
    Invoke("FC", kFindDelay);
    Invoke("Loadin", kLoadinDelay);
    if (ItemProperty* record = SpawnedRecord()) {
        if (CarPricetxt) CarPricetxt->SetText(std::to_string(record->OP));
    }
    GetEngine().resources.UnloadUnused();
}

void selectplayer::FC()
{
    if (carnumber < 0 || carnumber >= int(CarsName.size())) return;
    SpawnedCar = Find(CarsName[std::size_t(carnumber)] + "(Clone)");
}

void selectplayer::Step(int by)
{
    LockOn();
    KillAll();
    Destroy(SpawnedCar.get());
    SpawnedCar = nullptr;
    const int count = int(CarsName.size());
    carnumber += by;
    if (by > 0 && carnumber >= count) carnumber = 1;
    if (by < 0 && carnumber <= 0) carnumber = count - 1;
    LoadCar();
    Invoke("Loadin", kStepLoadinFirst);
    Invoke("Loadin", kStepLoadinSecond);
    Invoke("LockOff", kUnlockDelay);
}

void selectplayer::nextcar() { Step(1); }

void selectplayer::prevcar() { Step(-1); }

void selectplayer::Buy()
{
    ItemProperty* record = SpawnedRecord();
    if (!record) {
        LogWarning("garage", "no car on the turntable to buy");
        return;
    }
    record->BuyItem();
    record->Check();
    if (_wallet) _wallet->RefreshData();
    Invoke("ChPro", kRecheckDelay);
}

void selectplayer::ChPro()
{
    if (ItemProperty* record = SpawnedRecord()) record->Check();
}

void selectplayer::ItemSelected()
{
    Store().SetInt(keys::CarN(Store()), carnumber);
    KillAll();
    Show(Selected, true);
}

void selectplayer::Buy_Btn()
{
    Store().SetInt(keys::CarN(Store()), carnumber);
    KillAll();
    Show(Btn_Buy, true);
}

void selectplayer::CheckCar()
{
    carnumber = Store().GetInt(keys::CarN(Store()));
    if (carnumber == 0) carnumber = 1;
    Destroy(SpawnedCar.get());
    SpawnedCar = nullptr;
    LoadCar();
}

void selectplayer::Load() { carnumber = Store().GetInt(keys::CarN(Store())); }

void selectplayer::Loadin()
{
    VehicleKit* kit = Kits().vehicles;
    if (VehicleController* vehicle = kit ? kit->PlayerVehicle() : nullptr) {
        // The whole stored set, not only the stance: the tuning workshop adds its steps to what
        // the car has now and saves the whole set, so a car spawned with its model's torque would
        // overwrite the steps bought on an earlier visit.
        LoadVehicleSettings(Store(), *vehicle, SettingsPart::Whole);
        LoadKitFlags(Store(), *vehicle);
    }
    if (TuningS) TuningS->ShowCarPower();
}

void selectplayer::Lock()
{
    KillAll();
    Show(Btn_Buy, true);
}

void selectplayer::UnLocked()
{
    KillAll();
    Show(Btn_Select, true);
}

void selectplayer::ShowPrice(int price, bool gem)
{
    if (CarPricetxt) CarPricetxt->SetText(std::to_string(price));
    if (PriceType) PriceType->sprite = gem ? GemPic : Dolar;
}

void selectplayer::SetCarName(const TexturePtr& logo, const std::string& name, const std::string& brand)
{
    if (CarLogo) CarLogo->sprite = logo;
    if (CarName) CarName->SetText(name);
    if (_carBrand) _carBrand->SetText(brand);
}

void selectplayer::LockOn()
{
    Show(LockLeft, true);
    Show(LockRight, true);
}

void selectplayer::LockOff()
{
    Show(LockLeft, false);
    Show(LockRight, false);
}

void selectplayer::KillAll()
{
    Show(Btn_Buy, false);
    Show(Btn_Select, false);
    Show(Selected, false);
}

void selectplayer::KillBtns() { KillAll(); }

void selectplayer::PlayClickSound()
{
    if (Player) Player->PlayOneShot(ClickSound);
}

ItemProperty* selectplayer::SpawnedRecord() const
{
    GameObject* car = SpawnedCar.get();
    return car ? car->GetComponent<ItemProperty>() : nullptr;
}

bool selectplayer::ShowsOwnedSelectedCar() const
{
    const ItemProperty* record = SpawnedRecord();
    return record && carnumber == Store().GetInt(keys::CarN(Store())) && Store().GetInt(keys::CarOwned(record->ItemName)) == 1;
}

bool MaySellForCarOnShow(const Component& shop, std::string_view logTag)
{
    const selectplayer* roster = shop.GetEngine().FindObjectOfType<selectplayer>(true);
    if (!roster || roster->ShowsOwnedSelectedCar()) return true;
    LogWarning(logTag, "the car on show is not the player's selected car; nothing is sold for it");
    return false;
}

void selectplayer::Describe(Describer& d)
{
    SG_FIELD(d, CarsName);
    SG_FIELD(d, carnumber);
    SG_FIELD(d, LoadedCar);
    d.Computed("SpawnedCar", [this] { return FieldValue(SpawnedCar.get()); });
    SG_FIELD(d, SpawnPoint);
    SG_FIELD(d, Btn_Buy);
    SG_FIELD(d, Btn_Select);
    SG_FIELD(d, Selected);
    SG_FIELD(d, LockLeft);
    SG_FIELD(d, LockRight);
    SG_FIELD(d, CarLogo);
    SG_FIELD(d, _carBrand);
    SG_FIELD(d, CarName);
    SG_FIELD(d, CarPricetxt);
    SG_FIELD(d, PriceType);
    SG_FIELD(d, TuningS);
    SG_FIELD(d, _wallet);
    SG_FIELD(d, Player);
    SG_OP(d, nextcar);
    SG_OP(d, prevcar);
    SG_OP(d, Buy);
    SG_OP(d, ItemSelected);
    SG_OP(d, Buy_Btn);
    SG_OP(d, CheckCar);
    SG_OP(d, Load);
    SG_OP(d, LoadCar);
    SG_OP(d, FC);
    SG_OP(d, Loadin);
    SG_OP(d, Lock);
    SG_OP(d, UnLocked);
    SG_OP(d, ShowPrice);
    SG_OP(d, ChPro);
    SG_OP(d, LockOn);
    SG_OP(d, LockOff);
    SG_OP(d, KillAll);
    SG_OP(d, KillBtns);
    SG_OP(d, PlayClickSound);
}

} // namespace sg
