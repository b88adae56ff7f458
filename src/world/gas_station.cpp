/*
 * Runs the sale of fuel: entering the trigger shows the refuel button, the slider sets litres,
 * price and target level, and paying or finishing an advert enables the FuelStation that does the
 * filling. SetLtr must have run before a purchase, as BuyGas charges the stored Price and the pump
 * fills to the stored Gas. Leaving the trigger or unloading the scene goes through RefundUnpumped,
 * which pays back bought fuel that never reached the tank.
 */
#include "world/gas_station.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/wallet.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "world/fuel_station.h"
#include "world/rewarded_scene.h"

namespace sg {

namespace {
constexpr float kAdvertAskDelay = 3;
constexpr float kLoadingHideDelay = 4;

void Show(GameObject* o, bool visible)
{
    if (o) o->SetActive(visible);
}

VehicleController* PlayerCar(const Component& c)
{
    VehicleKit* kit = c.Kits().vehicles;
    return kit ? kit->PlayerVehicle() : nullptr;
}
} // namespace

void GasStation::Start()
{
    PriceTXT = FindObjectOfType<Wallet>();
    Pump(false);
}

void GasStation::Pump(bool on)
{
    if (fuelStation) fuelStation->SetEnabled(on);
}

void GasStation::OnTriggerEnter(Collider& other)
{
    if (other.Tag() != "Player") return;
    Show(StartGas, true);
    if (auto* rewarded = FindObjectOfType<RewardedScene>()) rewarded->PrepareAd();
}

void GasStation::OnTriggerExit(Collider& other)
{
    if (other.Tag() != "Player") return;
    Show(AskPnl, false);
    Show(StartGas, false);
    // Has to come before the pump is switched off, because the refund is paid only while the pump
    // is enabled.
    RefundUnpumped();
    Pump(false);
}

void GasStation::OnSceneUnload() { RefundUnpumped(); }

void GasStation::RefundUnpumped()
{
    // The exchange clears the flag on the first call, so leaving the station and then unloading
    // the scene cannot pay twice.
    if (!std::exchange(m_paid, false) || !fuelStation || !fuelStation->IsEnabled()) return;
    VehicleController* car = PlayerCar(*this);
    Wallet* wallet = PriceTXT.get();
    if (!car || !wallet) return;
    const float unpumped = std::max(0.0f, fuelStation->Gas - car->FuelTank());
    // With Gas at 30 and 22.5 in the tank, 7.5 litres are missing and 30 money goes back. Capping
    // at Price keeps a refund from exceeding what was charged.
    const int refund = std::min(Price, int(std::floor(unpumped * float(kPricePerLitre))));
    if (refund <= 0) return;
    // Books the refund under the same reason as the purchase, so the two offset each other on one
    // receipt line.
    WalletReasonScope why(wallet, WalletReason::Fuel);
    wallet->Money(wallet->Money() + refund);
    wallet->RefreshData();
}

void GasStation::StartGasBtn()
{
    VehicleController* car = PlayerCar(*this);
    // Only the litres that fit are for sale: a full slider fills the tank to the brim.
    if (GasSlider && car) GasSlider->maxValue = std::max(0.0f, car->FuelTankCapacity() - car->FuelTank());
    if (car) car->SetEngineRunning(!car->EngineRunning());
    Show(AskPnl, true);
}

void GasStation::SetLtr()
{
    Liter = GasSlider ? GasSlider->value() : 0;
    VehicleController* car = PlayerCar(*this);
    // The pump needs a level, not an amount: 15 litres chosen with 20 in the tank make a target of
    // 35.
    if (fuelStation) fuelStation->Gas = Liter + (car ? car->FuelTank() : 0);
    Price = int(std::floor(Liter * float(kPricePerLitre)));
    if (PriceTxt) PriceTxt->SetText(std::to_string(Price));
    if (LiterTxt) LiterTxt->SetText(std::to_string(int(std::floor(Liter))));
}

void GasStation::BuyGas()
{
    Wallet* wallet = PriceTXT.get();
    // Opened before the charge so that the change is booked as fuel.
    WalletReasonScope why(wallet, WalletReason::Fuel);
    if (!wallet || !wallet->TryCharge(Currency::Money, Price)) {
        Show(NotEnoughCash, true);
        return;
    }
    Show(AskPnl, false);
    Pump(true);
    m_paid = true;
    wallet->RefreshData();
}

void GasStation::AdGas()
{
    if (auto* rewarded = FindObjectOfType<RewardedScene>()) rewarded->PrepareAd();
    Show(LoadingPanel, true);
    Show(AskPnl, false);
    // Both delays count from now, so the advert is requested after 3 seconds and the loading panel
    // goes one second later.
    Invoke("AskAdvert", kAdvertAskDelay);
    Invoke("HideLoading", kLoadingHideDelay);
}

void GasStation::AskAdvert()
{
    if (auto* rewarded = FindObjectOfType<RewardedScene>()) rewarded->ADBtn(RewardedScene::kStationFuel);
}

void GasStation::HideLoading() { Show(LoadingPanel, false); }

void GasStation::AdGasSu()
{
    // Leaves m_paid alone, since no money was taken that a refund could return.
    Show(AskPnl, false);
    Pump(true);
}

void GasStation::Describe(Describer& d)
{
    SG_FIELD(d, StartGas);
    SG_FIELD(d, AskPnl);
    SG_FIELD(d, fuelStation);
    SG_FIELD(d, PriceTxt);
    SG_FIELD(d, LiterTxt);
    SG_FIELD(d, Price);
    SG_FIELD(d, LoadingPanel);
    SG_FIELD(d, GasSlider);
    SG_FIELD(d, Liter);
    SG_FIELD(d, NotEnoughCash);
    d.Computed("PriceTXT", [this] { return FieldValue(static_cast<Component*>(PriceTXT.get())); });
    SG_OP(d, StartGasBtn);
    SG_OP(d, SetLtr);
    SG_OP(d, BuyGas);
    SG_OP(d, AdGas);
    SG_OP(d, AdGasSu);
    SG_OP(d, AskAdvert);
    SG_OP(d, HideLoading);
}

} // namespace sg
