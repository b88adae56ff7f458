/*
 * Checks the workshop screen that tunes the player's car: hops and stances of the suspension,
 * clamped sliders, text inputs, gear choice, saving, loading and resetting. The fixture builds a
 * car and a screen with its controls and waits until the screen has shown the car's values and
 * remembered its wheel travels. Tests then call operations by name, as the scene's controls do,
 * and read the result from the car. The remembered travels are the height the wheels return to, so
 * the wait must come before any hop or brake.
 */
#include "customise/suspension_workshop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keys.h"
#include "platform/save_store.h"
#include "platform/widgets.h"
#include "world/car_controller.h"
#include "world/vehicle_scene.h"

namespace sg {
namespace {

constexpr float kDesignTravel = 0.2f;

// Shared setup for the tests below. Each test gets a new car with all four travels at 0.2, so the
// expected values are written as offsets from kDesignTravel.
class Workshop : public ::testing::Test {
protected:
    Workshop()
        : scene([this](Scene& s) {
              test::CarObject(s)->AddComponent<CarController>();
              GameObject* o = s.CreateObject("Workshop");
              workshop = o->AddComponent<SuspensionWorkshop>();
              auto slider = [&](const char* name, float lo, float hi) {
                  auto* w = s.CreateObject(name, o)->AddComponent<Slider>();
                  w->minValue = lo;
                  w->maxValue = hi;
                  return w;
              };
              workshop->frontSuspensionDistances = slider("FrontTravel", 0, 1);
              workshop->rearSuspensionDistances = slider("RearTravel", 0, 1);
              workshop->frontSuspensionSprings = slider("FrontSpring", 10000, 100000);
              workshop->transmission = s.CreateObject("Transmission", o)->AddComponent<Toggle>();
              workshop->turbo = s.CreateObject("Turbo", o)->AddComponent<Toggle>();
              workshop->maxSpeed = s.CreateObject("MaxSpeed", o)->AddComponent<InputField>();
              workshop->maxTorque = s.CreateObject("MaxTorque", o)->AddComponent<InputField>();
              workshop->maxBrake = s.CreateObject("MaxBrake", o)->AddComponent<InputField>();
              workshop->drivetrainMode = s.CreateObject("Drivetrain", o)->AddComponent<Dropdown>();
              workshop->drivetrainMode->options = {"FWD", "RWD", "AWD", "BIASED"};
              workshop->wheelsMenu = s.CreateObject("Wheels", o);
              workshop->colorsMenu = s.CreateObject("Colors", o);
              // Both sub-menus start closed, so the menu test sees its first call open one.
              workshop->wheelsMenu->SetActive(false);
              workshop->colorsMenu->SetActive(false);
              // As the scene binds it: the axle slider sets both wheels of the axle.
              workshop->frontSuspensionDistances->OnValueChanged(*workshop, "SetFrontSuspensionDistancesBySlider");
          })
    {
        // Start: the controls show the car after 1 s, the travels are remembered after 2 s.
        scene.Seconds(2.1);
    }

    ScriptedVehicle& car() { return scene.Car(); }
    float Travel(Wheel w) { return car().SuspensionDistance(w); }
    // Looks the operation up by its name and runs it. An unknown name fails the test, but the
    // assertion leaves just this helper, so the lines after the call still run.
    void Call(std::string_view op, std::vector<Arg> args = {})
    {
        const OpInfo* info = workshop->Described().FindOp(op);
        ASSERT_NE(info, nullptr) << op;
        info->call(args);
    }

    // Must stay declared before the scene. The scene's constructor takes the builder that fills
    // this pointer; if the pointer came later, its own initialiser would set it back to null.
    SuspensionWorkshop* workshop = nullptr;
    test::VehicleScene scene;
};

TEST_F(Workshop, RemembersTheTravelsTwoSecondsAfterStart)
{
    EXPECT_FLOAT_EQ(workshop->LeftSuspension, kDesignTravel);
    EXPECT_FLOAT_EQ(workshop->RightSuspensionF, kDesignTravel);
    EXPECT_EQ(SuspensionWorkshop::instance.get(), workshop);
}

// The operation and the wheels it is expected to lift: front left, front right, rear left, rear
// right.
struct HopCase {
    const char* op;
    bool fl, fr, rl, rr;
};

class Hop : public Workshop, public ::testing::WithParamInterface<HopCase> {};

// Each press adds 0.6 at once, so two presses 0.1 s apart give 1.2. At 0.25 s the first press's
// return has run and the lift is 0, although the second press is not due until 0.3 s. The return
// therefore puts the remembered travel back; taking off 0.6 would leave 0.6.
TEST_P(Hop, LiftsItsWheelsForAFifthOfASecondAndPressesAddUp)
{
    const HopCase& c = GetParam();
    auto expectLift = [&](float lift) {
        EXPECT_FLOAT_EQ(Travel(Wheel::FrontLeft), kDesignTravel + (c.fl ? lift : 0));
        EXPECT_FLOAT_EQ(Travel(Wheel::FrontRight), kDesignTravel + (c.fr ? lift : 0));
        EXPECT_FLOAT_EQ(Travel(Wheel::RearLeft), kDesignTravel + (c.rl ? lift : 0));
        EXPECT_FLOAT_EQ(Travel(Wheel::RearRight), kDesignTravel + (c.rr ? lift : 0));
    };
    Call(c.op);
    expectLift(0.6f);
    scene.Seconds(0.1);
    Call(c.op);
    scene.Seconds(0.05);
    expectLift(1.2f);
    scene.Seconds(0.1); // the first press's return is due at 0.2 s
    expectLift(0);
}

INSTANTIATE_TEST_SUITE_P(SuspensionWorkshop, Hop, ::testing::Values(
    HopCase{"FrontHidro", true, true, false, false},
    HopCase{"RearHidro", false, false, true, true},
    HopCase{"LeftHidro", true, false, true, false},
    HopCase{"RighttHidro", false, true, false, true}),
    [](const auto& info) { return std::string(info.param.op); });

struct BrakeCase {
    const char* name;
    float speed;
    int direction;
    float rearBefore;
    float rearAfter;
};

class Brake : public Workshop, public ::testing::WithParamInterface<BrakeCase> {};

// Above 6 km/h braking lowers the rear by 0.07, here from 0.2 to 0.13, unless it is already low,
// as at 0.09. In reverse it rises by 0.3 instead. At 8 km/h in reverse both apply: 0.2 - 0.07 +
// 0.3 = 0.43.
TEST_P(Brake, SquatsAboveSixKmhAndHopsInReverse)
{
    const BrakeCase& c = GetParam();
    car().SetSpeedKmh(c.speed);
    car().SetDirection(c.direction);
    car().SetSuspensionDistance(Wheel::RearLeft, c.rearBefore);
    Call("BrakeDown");
    EXPECT_FLOAT_EQ(Travel(Wheel::RearLeft), c.rearAfter);
    Call("BrakeUp");
    // The release restores the remembered travel and not the one from before the press: the case
    // that starts at 0.09 also ends at 0.2.
    EXPECT_FLOAT_EQ(Travel(Wheel::RearLeft), kDesignTravel);
    EXPECT_FLOAT_EQ(Travel(Wheel::RearRight), kDesignTravel);
}

INSTANTIATE_TEST_SUITE_P(SuspensionWorkshop, Brake, ::testing::Values(
    BrakeCase{"AtFiveKmhNothing", 5, 1, kDesignTravel, kDesignTravel},
    BrakeCase{"AtSevenKmhTheRearSquats", 7, 1, kDesignTravel, kDesignTravel - 0.07f},
    BrakeCase{"LowRearDoesNotSquat", 7, 1, 0.09f, 0.09f},
    BrakeCase{"ReversingHops", 3, -1, kDesignTravel, kDesignTravel + 0.3f},
    BrakeCase{"FastReverseSquatsThenHops", 8, -1, kDesignTravel, kDesignTravel - 0.07f + 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// BrakeUp is not called here. The hop is still up after 0.05 s and has come down by itself after
// 0.15 s.
TEST_F(Workshop, ReverseHopComesDownAfterATenthOfASecond)
{
    car().SetDirection(-1);
    Call("BrakeDown");
    scene.Seconds(0.05);
    EXPECT_FLOAT_EQ(Travel(Wheel::RearRight), kDesignTravel + 0.3f);
    scene.Seconds(0.1);
    EXPECT_FLOAT_EQ(Travel(Wheel::RearRight), kDesignTravel);
}

// The rear goes from 0.2 to 0.11. A rear already at 0.05 stays there, since lowering it by another
// 0.09 would make the travel negative.
TEST_F(Workshop, LoadedStanceSitsTheRearLower)
{
    Call("Bar");
    EXPECT_FLOAT_EQ(Travel(Wheel::RearLeft), kDesignTravel - 0.09f);
    EXPECT_FLOAT_EQ(Travel(Wheel::RearRight), kDesignTravel - 0.09f);
    car().SetAxleSuspensionDistance(Axle::Rear, 0.05f);
    Call("Bar");
    EXPECT_FLOAT_EQ(Travel(Wheel::RearLeft), 0.05f);
}

// The reader picks the car value that the operation should have changed, so one loop can serve
// springs, dampers and thresholds.
struct ClampCase {
    const char* op;
    float value;
    float (*read)(const VehicleController&);
    float expected;
};

// Values outside a range end on its nearest limit: springs 10000 to 100000, dampers 1000 to 10000,
// gear shifting 0.5 to 0.95, clutch 0.1 to 0.9. Values inside, such as 55000 or 4000, pass
// unchanged.
TEST_F(Workshop, ControlFamilyClampsToTheWorkshopLimits)
{
    auto frontSpring = [](const VehicleController& v) { return v.Spring(Wheel::FrontLeft); };
    auto rearSpring = [](const VehicleController& v) { return v.Spring(Wheel::RearRight); };
    auto frontDamper = [](const VehicleController& v) { return v.Damper(Wheel::FrontRight); };
    auto rearDamper = [](const VehicleController& v) { return v.Damper(Wheel::RearLeft); };
    auto shift = [](const VehicleController& v) { return v.GearShiftingThreshold(); };
    auto clutch = [](const VehicleController& v) { return v.ClutchThreshold(); };
    for (const ClampCase& c : {
             ClampCase{"SetFrontSuspensionsSpringForceBySlider", 5000, frontSpring, 10000},
             ClampCase{"SetFrontSuspensionsSpringForceBySlider", 55000, frontSpring, 55000},
             ClampCase{"SetRearSuspensionsSpringForceBySlider", 250000, rearSpring, 100000},
             ClampCase{"SetFrontSuspensionsSpringDamperBySlider", 100, frontDamper, 1000},
             ClampCase{"SetRearSuspensionsSpringDamperBySlider", 12000, rearDamper, 10000},
             ClampCase{"SetRearSuspensionsSpringDamperBySlider", 4000, rearDamper, 4000},
             ClampCase{"SetGearShiftingThresholdBySlider", 0.3f, shift, 0.5f},
             ClampCase{"SetGearShiftingThresholdBySlider", 0.99f, shift, 0.95f},
             ClampCase{"SetClutchThresholdBySlider", 0.05f, clutch, 0.1f},
             ClampCase{"SetClutchThresholdBySlider", 0.95f, clutch, 0.9f},
         }) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.value);
        Call(c.op, {c.value});
        EXPECT_FLOAT_EQ(c.read(car()), c.expected);
    }
}

// The last member points to the input field that must show the value finally used.
struct InputCase {
    const char* op;
    const char* typed;
    float (*read)(const VehicleController&);
    float expected;
    const char* shown;
    InputField* SuspensionWorkshop::*field;
};

// The whole text has to be a number: \"12a\" is not read as 12 but falls back to 2000, as does an
// empty text. Spaces around a number are accepted. The field is rewritten with the value in use,
// so the player sees the fallback too.
TEST_F(Workshop, TextInputsFallBackToTheirDefaultsAndShowTheResult)
{
    auto speed = [](const VehicleController& v) { return v.MaximumSpeed(); };
    auto torque = [](const VehicleController& v) { return v.MaxEngineTorque(); };
    auto brake = [](const VehicleController& v) { return v.BrakeTorque(); };
    for (const InputCase& c : {
             InputCase{"SetMaximumSpeedByInputField", "fast", speed, 200, "200", &SuspensionWorkshop::maxSpeed},
             InputCase{"SetMaximumSpeedByInputField", " 245.5 ", speed, 245.5f, "245.5", &SuspensionWorkshop::maxSpeed},
             InputCase{"SetMaximumTorqueByInputField", "12a", torque, 2000, "2000", &SuspensionWorkshop::maxTorque},
             InputCase{"SetMaximumTorqueByInputField", "650", torque, 650, "650", &SuspensionWorkshop::maxTorque},
             InputCase{"SetMaximumBrakeByInputField", "", brake, 2000, "2000", &SuspensionWorkshop::maxBrake},
         }) {
        SCOPED_TRACE(testing::Message() << c.op << " \"" << c.typed << "\"");
        Call(c.op, {std::string(c.typed)});
        EXPECT_FLOAT_EQ(c.read(car()), c.expected);
        EXPECT_EQ((workshop->*c.field)->text(), c.shown);
    }
}

struct GearCase {
    const char* name;
    int stored; // -1: absent
    bool automaticBefore;
    bool toggle;
    bool automaticAfter;
};

class Gear : public Workshop, public ::testing::WithParamInterface<GearCase> {};

// A missing key switches automatic gears on and 1 switches them off. With 2 the kit's present
// setting is left alone and the toggle just copies it.
TEST_P(Gear, CheckGearFollowsTheStoredChoice)
{
    const GearCase& c = GetParam();
    if (c.stored >= 0) scene.engine->Store().SetInt(keys::kGearType, c.stored);
    scene.kit.SetAutomaticGears(c.automaticBefore);
    // The toggle starts on the opposite of the expected value, so it passes only if CheckGear
    // really sets it. No event is sent, which could change the gears beforehand.
    workshop->transmission->SetIsOnWithoutNotify(!c.toggle);
    Call("CheckGear");
    EXPECT_EQ(workshop->transmission->isOn(), c.toggle);
    EXPECT_EQ(scene.kit.AutomaticGears(), c.automaticAfter);
}

INSTANTIATE_TEST_SUITE_P(SuspensionWorkshop, Gear, ::testing::Values(
    GearCase{"AbsentSwitchesAutomaticOn", -1, false, true, true},
    GearCase{"OneIsManual", 1, true, false, false},
    GearCase{"TwoKeepsTheKitsManualGears", 2, false, false, false},
    GearCase{"TwoKeepsTheKitsAutomaticGears", 2, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The right front wheel is raised to 0.3 while the left stays at 0.2. Saving keeps one travel per
// axle, taken from the left, so after loading the right wheel is at 0.2 and its own height is
// lost.
TEST_F(Workshop, SavedStanceComesBackFromTheLeftWheelOfEachAxle)
{
    Call("SetFrontRIGHTSuspensionDistancesHigh");
    EXPECT_FLOAT_EQ(Travel(Wheel::FrontRight), kDesignTravel + 0.1f);
    EXPECT_FLOAT_EQ(workshop->RightSuspensionF, kDesignTravel + 0.1f) << "a height step remembers the travels";
    Call("SaveStats");

    car().SetMaximumSpeed(310);
    car().SetSuspensionDistance(Wheel::FrontRight, 0.7f);
    Call("LoadStats");
    EXPECT_FLOAT_EQ(Travel(Wheel::FrontRight), kDesignTravel);
    EXPECT_FLOAT_EQ(car().MaximumSpeed(), VehicleSettings{}.maximumSpeed) << "unsaved changes are dropped";
}

// The slider shows the left wheel's 0.2 while the right wheel stands at 0.5. Its event sets both
// wheels of the axle, so a refresh that raised events would pull the right wheel down to 0.2.
TEST_F(Workshop, ShowingTheValuesChangesNothing)
{
    car().SetSuspensionDistance(Wheel::FrontRight, 0.5f);
    car().SetDrivetrain(DrivetrainMode::Biased);
    car().SetTurbo(true);
    car().SetSpring(Axle::Front, 64000);
    Call("CheckUIs");
    EXPECT_FLOAT_EQ(workshop->frontSuspensionDistances->value(), kDesignTravel);
    EXPECT_FLOAT_EQ(Travel(Wheel::FrontRight), 0.5f) << "the axle slider's event did not run";
    EXPECT_FLOAT_EQ(workshop->frontSuspensionSprings->value(), 64000);
    EXPECT_TRUE(workshop->turbo->isOn());
    // The dropdown value is the position in the options list, and BIASED is the fourth entry,
    // index 3.
    EXPECT_EQ(workshop->drivetrainMode->value(), 3);
    EXPECT_EQ(workshop->maxSpeed->text(), "220");
}

// The second argument selects the entry of the reference list that counts as the current car.
// Resetting also refreshes the screen, so the speed field shows 150 without a separate CheckUIs.
TEST_F(Workshop, ResetPutsTheReferenceCarsSettingsOn)
{
    VehicleSettings reference;
    reference.maximumSpeed = 150;
    reference.frontSuspensionDistance = 0.35f;
    scene.kit.SetReferenceVehicles({reference}, 0);
    Call("ResetStats");
    EXPECT_FLOAT_EQ(car().MaximumSpeed(), 150);
    EXPECT_FLOAT_EQ(Travel(Wheel::FrontRight), 0.35f);
    EXPECT_EQ(workshop->maxSpeed->text(), "150");
}

TEST_F(Workshop, CustomizationModeNeedsAPlayerVehicle)
{
    Call("SetCustomizationMode", {true});
    EXPECT_TRUE(car().CustomizationMode());
    // With no player vehicle the call has nothing to act on. The car still exists and keeps the
    // mode set before.
    scene.kit.SetPlayerVehicle(nullptr);
    Call("SetCustomizationMode", {false});
    EXPECT_TRUE(car().CustomizationMode());
}

// Opening one menu closes the other, and naming the menu that is already open closes it, so both
// can end up closed.
TEST_F(Workshop, OpenMenuTogglesOneSubMenu)
{
    Call("OpenMenu", {std::string("Wheels")});
    EXPECT_TRUE(workshop->wheelsMenu->ActiveSelf());
    EXPECT_FALSE(workshop->colorsMenu->ActiveSelf());
    Call("OpenMenu", {std::string("Colors")});
    EXPECT_FALSE(workshop->wheelsMenu->ActiveSelf());
    EXPECT_TRUE(workshop->colorsMenu->ActiveSelf());
    Call("OpenMenu", {std::string("Colors")});
    EXPECT_FALSE(workshop->colorsMenu->ActiveSelf());
}

} // namespace
} // namespace sg
