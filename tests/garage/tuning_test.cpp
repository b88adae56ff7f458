/*
 * Buys step upgrades and one-off installs in the garage hub and checks what each sale does to the
 * money, the live car, the stored keys, the sounds and the dialogs. Step upgrades run as one
 * parameterised test over a table of levels and balances, and installs run through a table of
 * member pointers. Levels are stored before StartHub, so the hub starts with them, while money is
 * set afterwards, because the prices are read from the running hub. The language mode is set
 * before a purchase whose message is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/keys.h"
#include "garage/tuning.h"
#include "garage_fixture.h"
#include "platform/kits/vehicle_keys.h"
#include "platform/widgets.h"
#include "settings/english_mode.h"
#include "settings/setting.h"

namespace sg {
namespace {

using test::GarageFixture;

enum class Kind { Engine, Brake, Speed };

// One purchase attempt. sold and capDialog are both false when the money falls short, even at the
// top level.
struct StepCase {
    const char* name;
    Kind kind;
    int level;
    int moneyOverPrice; ///< money = TuningPrice + this
    bool sold;
    bool capDialog;
};

// What differs between the three upgrades, held as function and member pointers so that one test
// body serves them all. perStep is how much the value returned by read grows with one sold step.
struct KindInfo {
    std::string (*levelKey)(std::string_view);
    void (Tuning::*step)();
    float (*read)(const VehicleController&);
    float perStep;
    std::string_view capMessage;
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// KindInfo. Speed shares the engine's cap message, while the brakes have their own.
KindInfo Info(Kind k)
{
    switch (k) {
    case Kind::Engine:
        return {keys::EngineLevel, &Tuning::TuningEngine, [](const VehicleController& v) { return v.MaxEngineTorque(); }, 100,
                "The engine is at the best level!"};
    case Kind::Brake:
        return {keys::BrakeLevel, &Tuning::TuningBrake, [](const VehicleController& v) { return v.BrakeTorque(); }, 330,
                "The brakes are at the best level"};
    case Kind::Speed:
        return {keys::SpeedLevel, &Tuning::TuningSpeed, [](const VehicleController& v) { return v.MaximumSpeed(); }, 5,
                "The engine is at the best level!"};
    }
    // Reached only with a value outside the three kinds; the result then holds null pointers and
    // must not be called through.
    return {};
}

class TuningStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(TuningStep, SellsUpToTheCapAndChecksMoneyFirst)
{
    const StepCase& c = GetParam();
    const KindInfo info = Info(c.kind);
    GarageFixture hub;
    hub.store().SetInt(info.levelKey("Rook"), c.level);
    hub.StartHub(0);
    // The record is there once the hub has started, so the hub starts with no money and the
    // balance is set from the price.
    const int price = hub.record().TuningPrice;
    hub.store().SetInt(keys::kMoney, price + c.moneyOverPrice);
    SetEnglishMode(true);
    const float before = info.read(hub.car());
    Tuning& tuning = hub.Get<Tuning>();

    (tuning.*info.step)();

    const int levelAfter = c.sold ? c.level + 1 : c.level;
    EXPECT_EQ(hub.store().GetInt(info.levelKey("Rook")), levelAfter);
    // A sale takes exactly the price: with 0 over it, nothing is left. A refusal leaves the
    // balance alone, so the engine at its cap with 1000 over still has price + 1000.
    EXPECT_EQ(hub.money(), c.sold ? c.moneyOverPrice : price + c.moneyOverPrice);
    EXPECT_FLOAT_EQ(info.read(hub.car()), before + (c.sold ? info.perStep : 0.0f));
    EXPECT_EQ(hub.Played("Wrench"), c.sold ? 1 : 0);
    // Taken from the balance alone, not from the level. At engine level 6 with 1 too little, the
    // shortage panel opens and the cap dialog stays shut, which fixes the order of the two checks.
    const bool shortOfMoney = c.moneyOverPrice < 0;
    EXPECT_EQ(hub.Played("Fail"), shortOfMoney ? 1 : 0);
    EXPECT_EQ(hub.Get<Setting>().SettingsPanels[Setting::kShortagePanel]->ActiveSelf(), shortOfMoney);
    // The same panel serves for success elsewhere; here it is expected only for the refusal at the
    // cap, so a sold step must leave it closed.
    EXPECT_EQ(tuning.Sucsess->ActiveSelf(), c.capDialog);
    if (c.capDialog) {
        EXPECT_EQ(tuning.HeaderDialog->text, "Upgrade  is  not  possible!");
        EXPECT_EQ(tuning.SucsessDialog->text, info.capMessage);
    }
    // The whole stored set follows the live vehicle, at once when sold and again a second later.
    if (c.sold) {
        const std::string carObject = hub.roster().SpawnedCar->name;
        // Checked after brake and speed sales too, where it shows that the torque is stored
        // although another value was bought.
        EXPECT_FLOAT_EQ(hub.store().GetFloat(vehicle_keys::Key(carObject, vehicle_keys::kMaximumTorque)), hub.car().MaxEngineTorque());
    }
}

// The rows sit on both sides of each cap: engine and speed sell from 5 to 6 and refuse at 6,
// brakes sell from 6 to 7 and refuse at 7. The last argument names the tests after the rows, so
// the names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Garage, TuningStep,
                         ::testing::Values(StepCase{"EngineFirstStep", Kind::Engine, 0, 0, true, false},
                                           StepCase{"EngineLastStep", Kind::Engine, 5, 0, true, false},
                                           StepCase{"EngineAtCap", Kind::Engine, 6, 1000, false, true},
                                           StepCase{"EngineShortAtCap", Kind::Engine, 6, -1, false, false},
                                           StepCase{"EngineShort", Kind::Engine, 2, -1, false, false},
                                           StepCase{"BrakeLastStep", Kind::Brake, 6, 0, true, false},
                                           StepCase{"BrakeAtCap", Kind::Brake, 7, 0, false, true},
                                           StepCase{"BrakeShortAtCap", Kind::Brake, 7, -1, false, false},
                                           StepCase{"SpeedLastStep", Kind::Speed, 5, 0, true, false},
                                           StepCase{"SpeedAtCap", Kind::Speed, 6, 0, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tuning, PersianMessagesGoThroughTheShaper)
{
    GarageFixture hub;
    hub.store().SetInt(keys::EngineLevel("Rook"), 6);
    hub.StartHub();
    SetEnglishMode(false);
    Tuning& tuning = hub.Get<Tuning>();
    tuning.TuningEngine();
    EXPECT_EQ(tuning.HeaderDialog->text, "[ارتقا ممکن نیست]");
    EXPECT_EQ(tuning.SucsessDialog->text, "[موتور در بهترین سطح خود است]");
    // A sale after the refusal reuses the same two text fields, so it must replace both the header
    // and the message.
    tuning.SetSmoke();
    EXPECT_EQ(tuning.HeaderDialog->text, "[ارتقا موفقیت امیز بود]");
    EXPECT_EQ(tuning.SucsessDialog->text, "[نصب دودزا با موفقیت انجام شد !]");
    SetEnglishMode(true);
}

// price points to a field of Tuning, so the amount comes from the running object and not from the
// table. installed looks at the live state and the stored key together.
struct InstallCase {
    const char* name;
    void (Tuning::*buy)();
    int Tuning::*price;
    const char* message;
    std::function<bool(GarageFixture&)> installed;
};

TEST(Tuning, EachInstallChargesItsPriceAndFitsIt)
{
    // Turbo, nitrous and backfire are fitted to the vehicle and stored under its object name. The
    // pneumatic and smoke kits are marked in the record and stored under the plain name `Rook`.
    const InstallCase cases[] = {
        {"turbo", &Tuning::SetTurboCharger, &Tuning::TurboPrice, "Turbo installation was done successfully",
         [](GarageFixture& h) { return h.car().Turbo() && h.store().GetInt(vehicle_keys::Key(h.car().ObjectName(), vehicle_keys::kTurbo)) == 1; }},
        {"nitrous", &Tuning::SetNOSByToggle, &Tuning::NosPrice, "Nos installation was done successfully",
         [](GarageFixture& h) { return h.car().Nos() && h.store().GetInt(vehicle_keys::Key(h.car().ObjectName(), vehicle_keys::kNos)) == 1; }},
        {"backfire", &Tuning::SetExhaustFlameByToggle, &Tuning::FlamePrice, "Backfire installation was done successfully",
         [](GarageFixture& h) {
             return h.car().ExhaustFlame() && h.store().GetInt(vehicle_keys::Key(h.car().ObjectName(), vehicle_keys::kExhaustFlame)) == 1;
         }},
        {"pneumatic", &Tuning::SetPenumatic, &Tuning::PenuPrice, "Pneumatic installation was done successfully",
         [](GarageFixture& h) { return h.record().Penumatic && h.store().GetInt(keys::PenuKit("Rook")) == 1; }},
        {"smoke", &Tuning::SetSmoke, &Tuning::SmokePrice, "Smoke installation was done successfully",
         [](GarageFixture& h) { return h.record().Smoke && h.store().GetInt(keys::SmokeKit("Rook")) == 1; }},
    };
    for (const InstallCase& c : cases) {
        SCOPED_TRACE(c.name);
        GarageFixture hub;
        hub.StartHub(0);
        SetEnglishMode(true);
        Tuning& tuning = hub.Get<Tuning>();
        const int price = tuning.*c.price;
        // At a price of 0 the second try would end with 0 money even if nothing had been charged.
        ASSERT_GT(price, 0);

        hub.store().SetInt(keys::kMoney, price - 1);
        (tuning.*c.buy)();
        EXPECT_EQ(hub.money(), price - 1);
        EXPECT_FALSE(c.installed(hub));
        EXPECT_TRUE(hub.Get<Setting>().SettingsPanels[Setting::kShortagePanel]->ActiveSelf());
        // Unlike a step upgrade, which plays `Fail` when the money is short.
        EXPECT_EQ(hub.Played("Fail") + hub.Played("Buy"), 0) << "a refused install plays nothing";

        hub.store().SetInt(keys::kMoney, price);
        (tuning.*c.buy)();
        EXPECT_EQ(hub.money(), 0);
        EXPECT_TRUE(c.installed(hub));
        EXPECT_EQ(tuning.SucsessDialog->text, c.message);
        EXPECT_EQ(hub.Played("Buy"), 1);
    }
}

TEST(Tuning, PneumaticKitBoughtTwiceIsChargedTwice)
{
    GarageFixture hub;
    hub.StartHub(0);
    Tuning& tuning = hub.Get<Tuning>();
    // Enough for two kits with 7 over: one charge would leave PenuPrice + 7, two leave 7. The
    // stored value remains 1, a mark that the kit is fitted and not a count.
    hub.store().SetInt(keys::kMoney, 2 * tuning.PenuPrice + 7);
    tuning.SetPenumatic();
    hub.game.Seconds(1);
    EXPECT_TRUE(tuning.PenuBtn->interactable);
    tuning.SetPenumatic();
    EXPECT_EQ(hub.money(), 7);
    EXPECT_EQ(hub.store().GetInt(keys::PenuKit("Rook")), 1);
}

TEST(Tuning, InstalledTurboDisablesItsButtonAfterTheStagger)
{
    GarageFixture hub;
    hub.StartHub();
    Tuning& tuning = hub.Get<Tuning>();
    // Fitted directly, without a sale, so the button change can come only from check(). It is
    // delayed: the button still works at 0.75 s and is off by 0.85 s, when the price label has
    // also given way to the other one.
    hub.car().SetTurbo(true);
    tuning.check();
    hub.game.Seconds(0.75);
    EXPECT_TRUE(tuning.TurboBtn->interactable);
    EXPECT_TRUE(tuning.NosBtn->interactable);
    hub.game.Seconds(0.1);
    EXPECT_FALSE(tuning.TurboBtn->interactable);
    EXPECT_TRUE(tuning.TurboTex->ActiveSelf());
    EXPECT_FALSE(tuning.TurboTexPrice->ActiveSelf());
}

} // namespace
} // namespace sg
