/*
 * Gives services and payouts in exchange for a rewarded advert or a wallet charge. On the advert
 * path ADBtn stores a code in RewardNum, ShowAd plays the advert after a delay, and the listener
 * set up in Start calls Reward, which acts on the stored code. On the wallet path each Buy method
 * calls Charge first, delivers only if that succeeds, and ends with Paid. Both paths share AddFuel
 * and Clean, and Clean leaves its second half to EndWash on a timer.
 */
#include "world/rewarded_scene.h"

#include "core/wallet.h"
#include "customise/car_custom.h"
#include "customise/suspension_workshop.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/log.h"
#include "platform/media.h"
#include "world/gas_station.h"

namespace sg {

namespace {
constexpr float kShowDelay = 1.5f;
constexpr float kLoadingHideDelay = 3;

// Accepts null, so a panel that is not set is simply skipped.
void Show(GameObject* o, bool visible)
{
    if (o) o->SetActive(visible);
}
} // namespace

void RewardedScene::Start()
{
    m_workshop = FindObjectOfType<SuspensionWorkshop>();
    PriceTXT = FindObjectOfType<Wallet>();
    Show(LoadingPanel, false);
    Show(_chooseReward, false);
    // Requested at the start so that an advert can be ready by the first button press.
    PrepareAd();
    AdNetwork* ads = Kits().ads;
    if (!ads) return;
    m_listener.Error().Subscribe([this](const std::string& where, const std::string& reason) {
        // The listener also hears of other placements; their errors must not close this loading
        // panel.
        if (where != placement) return;
        LogInfo("adverts", "rewarded advert error (" + where + "): " + reason);
        Show(LoadingPanel, false);
    });
    m_listener.RewardedLoaded().Subscribe([this](const std::string& where) {
        if (where == placement) LogInfo("adverts", "rewarded advert loaded (" + where + ")");
    });
    // Only an advert of this world's placement watched to its reward grants anything.
    m_listener.RewardedClosed().Subscribe([this](const RewardResult& result) {
        if (result.placement == placement && result.rewarded) Reward();
    });
    ads->AddListener(m_listener);
    m_listening = true;
}

// The subscriptions capture this object, so the listener must be removed before the object goes.
// m_listening stays false when Start found no advert network, and then there is nothing to remove.
void RewardedScene::OnDestroy()
{
    if (m_listening && Kits().ads) Kits().ads->RemoveListener(m_listener);
    m_listening = false;
}

void RewardedScene::PrepareAd()
{
    if (AdNetwork* ads = Kits().ads) ads->PrepareRewarded(placement);
}

void RewardedScene::ADBtn(int code)
{
    // Reward takes no argument and reads this field when the advert closes, so the last button
    // pressed decides what is granted.
    RewardNum = code;
    Show(LoadingPanel, true);
    // The loading panel covers the 1.5 s wait. ShowAd hides it as well, and HideLoading at 3 s
    // makes sure it is gone.
    Invoke("ShowAd", kShowDelay);
    Invoke("HideLoading", kLoadingHideDelay);
}

void RewardedScene::ShowAd()
{
    AdNetwork* ads = Kits().ads;
    if (ads && ads->IsLoaded(placement)) {
        ads->Show(placement);
    } else {
        // Nothing is granted here: a new advert is requested, and the player has to press the
        // button again.
        LogInfo("adverts", "rewarded advert not loaded yet");
        PrepareAd();
    }
    Show(LoadingPanel, false);
}

void RewardedScene::HideLoading() { Show(LoadingPanel, false); }

// The tank never goes over its capacity: adding 20 litres to 50 in a 60 litre tank leaves 60.
void RewardedScene::AddFuel(float litres)
{
    VehicleKit* kit = Kits().vehicles;
    if (VehicleController* car = kit ? kit->PlayerVehicle() : nullptr)
        car->SetFuelTank(Clamp(car->FuelTank() + litres, 0, car->FuelTankCapacity()));
}

void RewardedScene::Reward()
{
    Wallet* wallet = PriceTXT.get();
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    // The money, gem and choice cases set RewardNum to kNone, so another call does nothing until
    // ADBtn stores a new code. Unknown codes fall through to the default and grant nothing.
    switch (RewardNum) {
    case kStationFuel:
        if (gasStation) gasStation->AdGasSu();
        Show(AskGas, false);
        break;
    case kPneumatic:
        Show(PenuPanel, true);
        Show(AskPenu, false);
        break;
    case kMoney:
        if (wallet) {
            WalletReasonScope why(wallet, WalletReason::Advert);
            wallet->PayOut(Currency::Money, kAdvertMoney);
            wallet->RefreshData();
        }
        RewardNum = kNone;
        break;
    // Two codes lead to the same gem payout.
    case kGems:
    case kGemsToo:
        if (wallet) {
            WalletReasonScope why(wallet, WalletReason::Advert);
            wallet->PayOut(Currency::Gem, kAdvertGems);
            wallet->RefreshData();
        }
        RewardNum = kNone;
        break;
    case kRepair:
        if (car) car->Repair();
        break;
    case kEmergencyFuel:
        AddFuel(kAdvertLitres);
        Show(AskGas, false);
        break;
    case kTestDrive:
        Show(AskSuspension, false);
        Show(AskEngine, false);
        if (!Spawn("TimerTest", PanelM)) LogWarning("services", "no TimerTest asset");
        break;
    case kCarWash:
        Show(AskCarWash, false);
        Clean();
        break;
    case kChooseReward:
        Show(_chooseReward, true);
        RewardNum = kNone;
        break;
    default: break;
    }
}

// Takes one currency per call: money if `money` is above zero, otherwise gems, so Charge(0,
// kTuningGems) takes gems only. Too small a balance or no wallet returns false and shows
// NotEnoughCash; callers must then return before delivering anything.
bool RewardedScene::Charge(int money, int gems)
{
    Wallet* wallet = PriceTXT.get();
    WalletReasonScope why(wallet, WalletReason::Service);
    const bool paid = wallet && (money > 0 ? wallet->TryCharge(Currency::Money, money) : wallet->TryCharge(Currency::Gem, gems));
    if (!paid) Show(NotEnoughCash, true);
    return paid;
}

// Refreshes the wallet once the purchase is delivered; Charge itself does not do so.
void RewardedScene::Paid()
{
    if (Wallet* wallet = PriceTXT.get()) wallet->RefreshData();
}

void RewardedScene::BuyPenu()
{
    if (!Charge(kPenuPrice, 0)) return;
    Show(PenuPanel, true);
    Show(AskPenu, false);
    Paid();
}

void RewardedScene::BuyRepair()
{
    if (!Charge(kRepairPrice, 0)) return;
    VehicleKit* kit = Kits().vehicles;
    if (VehicleController* car = kit ? kit->PlayerVehicle() : nullptr) car->Repair();
    Show(AskRepair, false);
    Paid();
}

void RewardedScene::BuyGasRun()
{
    if (!Charge(0, kGasRunGems)) return;
    AddFuel(kGasRunLitres);
    Show(AskGas, false);
    Paid();
}

void RewardedScene::BuyTuning()
{
    if (!Charge(0, kTuningGems)) return;
    for (GameObject* o : {AskGas, AskSuspension, AskEngine}) Show(o, false);
    // Payment is what saves the workshop's stats; CloseTuning, the way out without paying, loads
    // them instead.
    if (SuspensionWorkshop* workshop = m_workshop.get()) workshop->SaveStats();
    Paid();
}

void RewardedScene::BuyCarwash()
{
    if (!Charge(0, kCarwashGems)) return;
    for (GameObject* o : {AskGas, AskSuspension, AskEngine, AskCarWash}) Show(o, false);
    Clean();
    Paid();
}

void RewardedScene::CloseTuning()
{
    Show(AskSuspension, false);
    Show(AskEngine, false);
    if (SuspensionWorkshop* workshop = m_workshop.get()) workshop->LoadStats();
}

// Starts the wash for both the advert and the paid path. What it hides, shows and freezes here is
// put back by EndWash after kWashSeconds, so a change to one must be matched in the other.
void RewardedScene::Clean()
{
    Show(EnterCarWash, false);
    Show(Controlls, false);
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* carObject = car ? car->Object() : nullptr;
    if (CarCustom* paint = carObject ? carObject->GetComponentInChildren<CarCustom>(true) : nullptr) paint->IsCleaning = true;
    // Without a CarPos the car is neither moved nor frozen, and the wash still runs. EndWash tests
    // CarPos too before it unfreezes the car.
    if (car && CarPos) {
        car->Teleport(CarPos->Position(), CarPos->Rotation());
        // The car stands in the wash with its controls hidden until the water stops.
        car->SetFrozen(true);
    }
    Show(Water, true);
    if (Animator* wash = Carwash ? Carwash->GetComponent<Animator>() : nullptr) wash->SetTrigger("Forward");
    Invoke("EndWash", kWashSeconds);
}

// Undoes Clean in one step and looks the player's vehicle up again instead of keeping a pointer
// through the wait.
void RewardedScene::EndWash()
{
    Show(Water, false);
    Show(Controlls, true);
    Show(EnterCarWash, true);
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    if (car && CarPos) car->SetFrozen(false);
    GameObject* carObject = car ? car->Object() : nullptr;
    // Clean only set IsCleaning on the paint; its own Clean is called here, once the water is off.
    if (CarCustom* paint = carObject ? carObject->GetComponentInChildren<CarCustom>(true) : nullptr) paint->Clean();
}

void RewardedScene::Describe(Describer& d)
{
    SG_FIELD(d, AskGas);
    SG_FIELD(d, AskPenu);
    SG_FIELD(d, AskRepair);
    SG_FIELD(d, AskSuspension);
    SG_FIELD(d, AskEngine);
    SG_FIELD(d, AskCarWash);
    SG_FIELD(d, PenuPanel);
    SG_FIELD(d, _chooseReward);
    SG_FIELD(d, NotEnoughCash);
    SG_FIELD(d, LoadingPanel);
    SG_FIELD(d, gasStation);
    SG_FIELD(d, PanelM);
    SG_FIELD(d, Controlls);
    SG_FIELD(d, Carwash);
    SG_FIELD(d, Water);
    SG_FIELD(d, CarPos);
    SG_FIELD(d, EnterCarWash);
    SG_FIELD(d, RewardNum);
    SG_FIELD(d, placement);
    SG_OP(d, PrepareAd);
    SG_OP(d, ADBtn);
    SG_OP(d, Reward);
    SG_OP(d, BuyPenu);
    SG_OP(d, BuyRepair);
    SG_OP(d, BuyGasRun);
    SG_OP(d, BuyTuning);
    SG_OP(d, BuyCarwash);
    SG_OP(d, CloseTuning);
    SG_OP(d, Clean);
    // ShowAd, HideLoading and EndWash are also started by name through Invoke, so a renamed method
    // needs its string changed there too.
    SG_OP(d, ShowAd);
    SG_OP(d, HideLoading);
    SG_OP(d, EndWash);
}

} // namespace sg
