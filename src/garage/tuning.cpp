/*
 * Sells workshop upgrades and kits for the car on show and keeps the tuning panel in step with
 * what the car has. Step raises engine, brake or speed by one level and Buy installs one of five
 * kits; both need a record, a vehicle and a wallet, and both ask MaySellForCarOnShow before any
 * money moves. State is split: levels, pneumatic and smoke belong to the car's ItemProperty, while
 * turbo, nitrous, backfire and the driving figures belong to the kit's player vehicle. The check
 * methods read those two sources back to switch markers, prices and buttons.
 */
#include "garage/tuning.h"

#include <string>

#include "core/wallet.h"
#include "garage/item_property.h"
#include "garage/selectplayer.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_settings.h"
#include "platform/log.h"
#include "platform/text_shaper.h"
#include "platform/widgets.h"
#include "settings/english_mode.h"
#include "settings/setting.h"

namespace sg {
namespace {

constexpr std::string_view kEngineCapEn = "The engine is at the best level!";
constexpr std::string_view kEngineCapFa = "موتور در بهترین سطح خود است";
constexpr std::string_view kBrakeCapEn = "The brakes are at the best level";
constexpr std::string_view kBrakeCapFa = "ترمز در بهترین سطح خود است";

// Holds one message in both languages. The Persian text is kept as plain text and goes through the
// shaper only when ShowDialog displays it.
struct InstallText {
    std::string_view en;
    std::string_view fa;
};
constexpr InstallText kTurboDone{"Turbo installation was done successfully", "نصب توربو با موفقیت انجام شد !"};
constexpr InstallText kNosDone{"Nos installation was done successfully", "نصب نیترو با موفقیت انجام شد !"};
constexpr InstallText kFlameDone{"Backfire installation was done successfully", "نصب بک فایر با موفقیت انجام شد !"};
constexpr InstallText kPenuDone{"Pneumatic installation was done successfully", "نصب پنوماتیک با موفقیت انجام شد !"};
constexpr InstallText kSmokeDone{"Smoke installation was done successfully", "نصب دودزا با موفقیت انجام شد !"};

// Accepts null, so a marker or panel that a scene leaves unset is simply passed over.
void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

} // namespace

// Replaces whatever wallet the field held before. If the scene has none, Step and Buy log a
// warning and sell nothing.
void Tuning::Start() { PriceTXT = FindObjectOfType<Wallet>(); }

// Looked up again on each call instead of being kept, because the roster replaces its car when the
// player browses. Null when there is no roster or no record.
ItemProperty* Tuning::Record() const { return CarP ? CarP->SpawnedRecord() : nullptr; }

// This is the kit's player vehicle, found independently of Record, so callers that need both test
// both.
VehicleController* Tuning::Vehicle() const
{
    VehicleKit* kit = Kits().vehicles;
    return kit ? kit->PlayerVehicle() : nullptr;
}

void Tuning::Play(const AudioClipPtr& clip)
{
    if (Player) Player->PlayOneShot(clip);
}

// Persian letters change form with their neighbours, so that text is shaped before it reaches a
// label. Without a shaper the unshaped text is shown rather than nothing.
void Tuning::ShowDialog(std::string_view headerEn, std::string_view headerFa, std::string_view messageEn,
                        std::string_view messageFa)
{
    const bool english = EnglishMode();
    TextShaper* shaper = Kits().shaper;
    auto pick = [&](std::string_view en, std::string_view fa) {
        if (english) return std::string(en);
        return shaper ? shaper->Shape(fa) : std::string(fa);
    };
    Show(Sucsess, true);
    if (HeaderDialog) HeaderDialog->SetText(pick(headerEn, headerFa));
    if (SucsessDialog) SucsessDialog->SetText(pick(messageEn, messageFa));
}

// Has three outcomes once the car is accepted: too little money, one level sold, or the level
// already at its cap. The wallet display and the delayed refresh follow in all three.
void Tuning::Step(Kind kind)
{
    ItemProperty* record = Record();
    VehicleController* vehicle = Vehicle();
    if (!record || !vehicle || !PriceTXT) {
        // Nothing is sold for a car the workshop cannot reach.
        LogWarning("tuning", "no car, vehicle or wallet to tune");
        return;
    }
    if (!MaySellForCarOnShow(*this, "tuning")) {
        Play(FaildSound);
        return;
    }
    // Points into the record, so the single increment further down raises whichever level was
    // chosen.
    int* level = nullptr;
    int lastStep = 0;
    switch (kind) {
    case Kind::Engine: level = &record->EngineLevel; lastStep = kEngineLastStep; break;
    case Kind::Brake: level = &record->BrakeLevel; lastStep = kBrakeLastStep; break;
    case Kind::Speed: level = &record->SpeedLevel; lastStep = kSpeedLastStep; break;
    }
    // Affordability comes first: a player short of money at the cap is told about the money.
    if (PriceTXT->Money() < record->TuningPrice) {
        ShowShortage();
        Play(FaildSound);
    } else if (*level <= lastStep) {
        // The gain is added to the vehicle's present figure, not computed from the level, so this
        // must run exactly once for each level gained.
        switch (kind) {
        case Kind::Engine: vehicle->SetMaxEngineTorque(vehicle->MaxEngineTorque() + kEngineStep); break;
        case Kind::Brake: vehicle->SetBrakeTorque(vehicle->BrakeTorque() + kBrakeStep); break;
        case Kind::Speed: vehicle->SetMaximumSpeed(vehicle->MaximumSpeed() + kSpeedStep); break;
        }
        // Raised before SaveTuning is called, so the record is saved with the new level. The
        // vehicle's own figures are saved separately by SaveTunings.
        ++*level;
        record->SaveTuning();
        PriceTXT->TryCharge(Currency::Money, record->TuningPrice);
        ShowCarPower();
        SaveTunings();
        Play(Wrench);
    } else {
        if (kind == Kind::Brake) ShowDialog(kCapHeaderEn, kCapHeaderFa, kBrakeCapEn, kBrakeCapFa);
        else ShowDialog(kCapHeaderEn, kCapHeaderFa, kEngineCapEn, kEngineCapFa);
        // Puts the "tuned" markers in place of the prices, since the level has been found at its
        // cap.
        CheckEnginTuning();
    }
    if (coin) coin->RefreshData();
    // Invoke takes the method's name as text, so renaming one of these methods means changing the
    // string too. Both look the vehicle up again when they run, so they act on the player vehicle
    // of that moment.
    Invoke("ShowCarPower", kResaveDelay);
    Invoke("SaveTunings", kResaveDelay);
}

// Kind is chosen here because operations are registered by name in Describe and take no argument.
void Tuning::TuningEngine() { Step(Kind::Engine); }
void Tuning::TuningBrake() { Step(Kind::Brake); }
void Tuning::TuningSpeed() { Step(Kind::Speed); }

// Picks price and message first, charges, and installs only if the charge succeeded, so a refused
// payment leaves the car as it was. The closing check runs either way.
void Tuning::Buy(Install install)
{
    ItemProperty* record = Record();
    VehicleController* vehicle = Vehicle();
    if (!record || !vehicle || !PriceTXT) {
        LogWarning("tuning", "no car, vehicle or wallet to install on");
        return;
    }
    if (!MaySellForCarOnShow(*this, "tuning")) {
        Play(FaildSound);
        return;
    }
    int price = 0;
    const InstallText* text = nullptr;
    switch (install) {
    case Install::Turbo: price = TurboPrice; text = &kTurboDone; break;
    case Install::Nos: price = NosPrice; text = &kNosDone; break;
    case Install::Flame: price = FlamePrice; text = &kFlameDone; break;
    case Install::Penu: price = PenuPrice; text = &kPenuDone; break;
    case Install::Smoke: price = SmokePrice; text = &kSmokeDone; break;
    }
    // TryCharge both tests and takes the money, so its result decides whether anything is
    // installed.
    if (!PriceTXT->TryCharge(Currency::Money, price)) {
        ShowShortage();
    } else {
        switch (install) {
        case Install::Turbo: InstallKit(Store(), *vehicle, KitInstall::Turbo); break;
        case Install::Nos: InstallKit(Store(), *vehicle, KitInstall::Nos); break;
        case Install::Flame: InstallKit(Store(), *vehicle, KitInstall::ExhaustFlame); break;
        // Pneumatic and smoke go to the car's record, the other three to the vehicle with the
        // store. The check methods must read each kit from the same side: checkP and checkS from
        // the record, checkT, checkN and checkE from the vehicle.
        case Install::Penu: record->SMokePenu(1); break;
        case Install::Smoke: record->SMokePenu(2); break;
        }
        ShowDialog(kInstallHeaderEn, kInstallHeaderFa, text->en, text->fa);
        Play(BuySound);
    }
    if (coin) coin->RefreshData();
    check();
}

void Tuning::SetTurboCharger() { Buy(Install::Turbo); }
void Tuning::SetNOSByToggle() { Buy(Install::Nos); }
void Tuning::SetExhaustFlameByToggle() { Buy(Install::Flame); }
void Tuning::SetPenumatic() { Buy(Install::Penu); }
void Tuning::SetSmoke() { Buy(Install::Smoke); }

// Without a vehicle the bars keep their last values instead of dropping to zero.
void Tuning::ShowCarPower()
{
    VehicleController* vehicle = Vehicle();
    if (!vehicle) return;
    if (EnginePower) EnginePower->SetValue(vehicle->MaxEngineRpm());
    if (MaxSpeed) MaxSpeed->SetValue(vehicle->MaximumSpeed());
    if (Braak) Braak->SetValue(vehicle->BrakeTorque());
}

// Saves whatever the player vehicle holds at the moment of the call, so changes have to be on the
// vehicle beforehand.
void Tuning::SaveTunings()
{
    if (VehicleController* vehicle = Vehicle()) SaveVehicleSettings(Store(), *vehicle);
}

// Uses the same limit as Step, seen from the other side: Step sells while the level is at or below
// the last step, so a level counts as capped once it is above it. With a last step of 2, levels 0,
// 1 and 2 still sell and 3 shows the marker. Marker and price label of one upgrade are never
// switched on together.
void Tuning::CheckEnginTuning()
{
    ItemProperty* record = Record();
    if (!record) return;
    const bool engineCapped = record->EngineLevel > kEngineLastStep;
    const bool brakeCapped = record->BrakeLevel > kBrakeLastStep;
    const bool speedCapped = record->SpeedLevel > kSpeedLastStep;
    if (EnginePriceTxt) EnginePriceTxt->gameObject().SetActive(!engineCapped);
    Show(EngineTuned, engineCapped);
    if (BrakePriceTxt) BrakePriceTxt->gameObject().SetActive(!brakeCapped);
    Show(BrakeTuned, brakeCapped);
    if (SpeedPriceTxt) SpeedPriceTxt->gameObject().SetActive(!speedCapped);
    Show(SpeedTuned, speedCapped);
}

// One price from the car's record serves engine, brake and speed alike, and Step charges that same
// figure.
void Tuning::TuningPrice()
{
    ItemProperty* record = Record();
    if (!record) return;
    const std::string price = std::to_string(record->TuningPrice);
    for (Label* label : {EnginePriceTxt, BrakePriceTxt, SpeedPriceTxt})
        if (label) label->SetText(price);
}

// Marker and price are opposites, and an installed kit's button stops responding so that it is not
// bought again. A null button is skipped.
void Tuning::Mark(GameObject* mark, GameObject* price, Button* button, bool installed)
{
    Show(mark, installed);
    Show(price, !installed);
    if (button) button->interactable = !installed;
}

void Tuning::checkT()
{
    if (VehicleController* vehicle = Vehicle()) Mark(TurboTex, TurboTexPrice, TurboBtn, vehicle->Turbo());
}

void Tuning::checkN()
{
    if (VehicleController* vehicle = Vehicle()) Mark(NosTex, NosTexPrice, NosBtn, vehicle->Nos());
}

void Tuning::checkE()
{
    if (VehicleController* vehicle = Vehicle()) Mark(ExhaustTex, ExhaustTexPrice, ExhaustBtn, vehicle->ExhaustFlame());
}

void Tuning::checkP()
{
    if (ItemProperty* record = Record()) Mark(PenuTex, PenuTexPrice, nullptr, record->Penumatic);
}

void Tuning::checkS()
{
    if (ItemProperty* record = Record()) Mark(SmokeTex, SmokeTexPrice, nullptr, record->Smoke);
}

// The kit markers are read back one after another between 0.3 and 0.9 seconds later, so until then
// the panel may show the previous state. Each delayed call looks up its car when it runs. Caps and
// prices are refreshed at once, and the prices a second time at 0.9 seconds.
void Tuning::check()
{
    Invoke("checkN", 0.3f);
    Invoke("checkE", 0.5f);
    Invoke("checkS", 0.7f);
    Invoke("checkT", 0.8f);
    Invoke("checkP", 0.9f);
    Invoke("TuningPrice", 0.9f);
    CheckEnginTuning();
    TuningPrice();
}

// The shortage panel belongs to the settings menu, not to this class. In a scene without that menu
// the player sees no panel and a warning is logged.
void Tuning::ShowShortage()
{
    if (Setting* menu = FindObjectOfType<Setting>()) menu->OpenSettingsPanels(Setting::kShortagePanel);
    else LogWarning("tuning", "no settings menu in this scene to show the shortage on");
}

// The methods started through Invoke, such as checkN and SaveTunings, are registered here under
// the same names as in those strings.
void Tuning::Describe(Describer& d)
{
    SG_FIELD(d, TurboPrice);
    SG_FIELD(d, NosPrice);
    SG_FIELD(d, FlamePrice);
    SG_FIELD(d, PenuPrice);
    SG_FIELD(d, SmokePrice);
    SG_FIELD(d, PriceTXT);
    SG_FIELD(d, coin);
    SG_FIELD(d, CarP);
    SG_FIELD(d, Sucsess);
    SG_FIELD(d, HeaderDialog);
    SG_FIELD(d, SucsessDialog);
    SG_FIELD(d, EnginePriceTxt);
    SG_FIELD(d, BrakePriceTxt);
    SG_FIELD(d, SpeedPriceTxt);
    SG_FIELD(d, EngineTuned);
    SG_FIELD(d, BrakeTuned);
    SG_FIELD(d, SpeedTuned);
    SG_FIELD(d, TurboTex);
    SG_FIELD(d, TurboTexPrice);
    SG_FIELD(d, NosTex);
    SG_FIELD(d, NosTexPrice);
    SG_FIELD(d, ExhaustTex);
    SG_FIELD(d, ExhaustTexPrice);
    SG_FIELD(d, PenuTex);
    SG_FIELD(d, PenuTexPrice);
    SG_FIELD(d, SmokeTex);
    SG_FIELD(d, SmokeTexPrice);
    SG_FIELD(d, TurboBtn);
    SG_FIELD(d, NosBtn);
    SG_FIELD(d, ExhaustBtn);
    SG_FIELD(d, PenuBtn);
    SG_FIELD(d, SmokeBtn);
    SG_FIELD(d, EnginePower);
    SG_FIELD(d, MaxSpeed);
    SG_FIELD(d, Braak);
    SG_FIELD(d, Player);
    SG_OP(d, TuningEngine);
    SG_OP(d, TuningBrake);
    SG_OP(d, TuningSpeed);
    SG_OP(d, SetTurboCharger);
    SG_OP(d, SetNOSByToggle);
    SG_OP(d, SetExhaustFlameByToggle);
    SG_OP(d, SetPenumatic);
    SG_OP(d, SetSmoke);
    SG_OP(d, ShowCarPower);
    SG_OP(d, SaveTunings);
    SG_OP(d, CheckEnginTuning);
    SG_OP(d, TuningPrice);
    SG_OP(d, checkT);
    SG_OP(d, checkN);
    SG_OP(d, checkE);
    SG_OP(d, checkP);
    SG_OP(d, checkS);
    SG_OP(d, check);
    SG_OP(d, ShowShortage);
}

} // namespace sg
