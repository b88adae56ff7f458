#include "platform/kits/vehicle_settings.h"

#include <gtest/gtest.h>

#include "backends/headless/scripted_vehicle.h"
#include "platform/kits/vehicle_keys.h"
#include "platform/save_store.h"

namespace sg {
namespace {

namespace keys = vehicle_keys;

constexpr const char* kCar = "Pride(Clone)";

// Every value differs from the design defaults, so a field that is not saved or not loaded shows.
VehicleSettings Tuned()
{
    VehicleSettings s;
    s.frontCamber = -2.5f;
    s.rearCamber = -1.25f;
    s.frontSuspensionDistance = 0.35f;
    s.rearSuspensionDistance = 0.15f;
    s.frontSpring = 55000;
    s.rearSpring = 62000;
    s.frontDamper = 3100;
    s.rearDamper = 4200;
    s.maximumSpeed = 245;
    s.maximumBrake = 2660;
    s.maximumTorque = 700;
    s.gearShiftingThreshold = 0.9f;
    s.clutchThreshold = 0.2f;
    s.engineInertia = 0.3f;
    s.maxEngineRpm = 8200;
    s.drivetrain = DrivetrainMode::All;
    s.counterSteering = false;
    s.abs = false;
    s.esp = false;
    s.tcs = false;
    s.steeringHelper = false;
    s.nos = true;
    s.turbo = true;
    s.exhaustFlame = true;
    s.revLimiter = false;
    s.headlightsColor = {0.1f, 0.2f, 1.0f / 3.0f, 1};
    s.daylightsColor = {1, 0.5f, 0, 0.75f};
    s.wheelsSmokeColor = {0.01f, 0.99f, 0.5f, 1};
    return s;
}

ScriptedVehicle TunedVehicle()
{
    ScriptedVehicle v(kCar);
    v.ApplySettings(Tuned());
    return v;
}

TEST(VehicleSettings, WholeSetRoundTripsIntoAFreshSpawn)
{
    SaveStore store;
    SaveVehicleSettings(store, TunedVehicle());

    ScriptedVehicle spawned(kCar);
    LoadVehicleSettings(store, spawned, SettingsPart::Whole);

    EXPECT_EQ(spawned.CaptureSettings(), Tuned());
    EXPECT_EQ(store.GetString(keys::Key(kCar, keys::kDrivetrainMode)), "AWD");
    EXPECT_EQ(store.GetInt(keys::Key(kCar, keys::kTurbo)), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("Pride(Clone)_FrontCamber"), -2.5f);
}

TEST(VehicleSettings, StanceLoadTouchesOnlyTheEightFloats)
{
    SaveStore store;
    SaveVehicleSettings(store, TunedVehicle());

    ScriptedVehicle spawned(kCar);
    const VehicleSettings design = spawned.CaptureSettings();
    LoadVehicleSettings(store, spawned, SettingsPart::Stance);

    VehicleSettings expected = design;
    const VehicleSettings tuned = Tuned();
    expected.frontCamber = tuned.frontCamber;
    expected.rearCamber = tuned.rearCamber;
    expected.frontSuspensionDistance = tuned.frontSuspensionDistance;
    expected.rearSuspensionDistance = tuned.rearSuspensionDistance;
    expected.frontSpring = tuned.frontSpring;
    expected.rearSpring = tuned.rearSpring;
    expected.frontDamper = tuned.frontDamper;
    expected.rearDamper = tuned.rearDamper;
    EXPECT_EQ(spawned.CaptureSettings(), expected);
}

TEST(VehicleSettings, AbsentOrUnreadableEntriesKeepTheVehiclesValues)
{
    SaveStore store;
    store.SetFloat(keys::Key(kCar, keys::kMaximumSpeed), 199);
    // Written with the wrong type, or in a form the kit does not write: all ignored.
    store.SetString(keys::Key(kCar, keys::kMaximumTorque), "900");
    store.SetString(keys::Key(kCar, keys::kHeadlightsColor), "1,0,0");
    store.SetString(keys::Key(kCar, keys::kDrivetrainMode), "4WD");
    store.SetFloat(keys::Key(kCar, keys::kAbs), 0);

    ScriptedVehicle spawned = TunedVehicle();
    LoadVehicleSettings(store, spawned, SettingsPart::Whole);

    VehicleSettings expected = Tuned();
    expected.maximumSpeed = 199;
    EXPECT_EQ(spawned.CaptureSettings(), expected);
}

TEST(VehicleSettings, AxleTravelIsSavedFromTheLeftWheel)
{
    SaveStore store;
    ScriptedVehicle garage(kCar);
    garage.SetAxleSuspensionDistance(Axle::Front, 0.3f);
    garage.SetWheelTravel(Wheel::FrontRight, 0.4f);
    SaveVehicleSettings(store, garage);

    ScriptedVehicle respawned(kCar);
    LoadVehicleSettings(store, respawned, SettingsPart::Stance);
    EXPECT_FLOAT_EQ(respawned.SuspensionDistance(Wheel::FrontRight), 0.3f);
    EXPECT_FLOAT_EQ(respawned.SuspensionDistance(Wheel::FrontLeft), 0.3f);
}

TEST(VehicleSettings, InstallsAndFuelAreStoredPerCarObject)
{
    SaveStore store;
    ScriptedVehicle tuned(kCar);
    InstallKit(store, tuned, KitInstall::Nos);
    tuned.SetFuelTank(12.5f);
    SaveFuel(store, tuned);
    EXPECT_TRUE(tuned.Nos());
    EXPECT_EQ(store.GetInt("Pride(Clone)NOS"), 1);

    ScriptedVehicle other("Peykan(Clone)");
    other.SetTurbo(true);
    other.SetFuelTank(30);
    LoadKitFlags(store, other);
    LoadFuel(store, other);
    EXPECT_FALSE(other.Nos());
    EXPECT_TRUE(other.Turbo()) << "an absent flag keeps the vehicle's value";
    EXPECT_FLOAT_EQ(other.FuelTank(), 30);

    ScriptedVehicle respawned(kCar);
    LoadKitFlags(store, respawned);
    LoadFuel(store, respawned);
    EXPECT_TRUE(respawned.Nos());
    EXPECT_FALSE(respawned.Turbo());
    EXPECT_FLOAT_EQ(respawned.FuelTank(), 12.5f);
}

TEST(VehicleSettings, ColourTextReadsBackExactly)
{
    for (Color c : {Color{0.1f, 0.2f, 0.3f, 1}, Color{1.0f / 3.0f, 1e-8f, 0, 0.999999f}, Color{-0.0f, 1, 1, 0}}) {
        std::string text = ColorToText(c);
        SCOPED_TRACE(text);
        auto back = ColorFromText(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c);
    }
    for (const char* bad : {"", "1,1,1", "1,1,1,1,1", "1,,1,1", "a,b,c,d", "1,1,1,1x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ColorFromText(bad));
    }
}

struct TravelCase {
    const char* name;
    Wheel wheel;
    float start;
    float step;
    float expected;
    friend void PrintTo(const TravelCase& c, std::ostream* os) { *os << c.name; }
};

class WheelTravelStep : public ::testing::TestWithParam<TravelCase> {};

TEST_P(WheelTravelStep, KeepsTheBodyOnItsWheels)
{
    const TravelCase& c = GetParam();
    VehicleDesign design;
    design.extraRearWheels = 1;
    ScriptedVehicle v(kCar, design);
    v.SetSuspensionDistance(c.wheel, c.start);

    v.SetWheelTravel(c.wheel, v.SuspensionDistance(c.wheel) + c.step);

    EXPECT_FLOAT_EQ(v.SuspensionDistance(c.wheel), c.expected);
    if (!IsFrontWheel(c.wheel)) {
        EXPECT_FLOAT_EQ(v.SuspensionDistance(ExtraRearWheel(0)), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicle, WheelTravelStep, ::testing::Values(
    TravelCase{"RaisedToOneBecomesPointEight", Wheel::FrontRight, 0.9f, 0.1f, 0.8f},
    TravelCase{"LoweredToZeroFrontBecomesPointZeroFive", Wheel::FrontLeft, 0.1f, -0.1f, 0.05f},
    TravelCase{"LoweredToFourHundredthsBecomesPointZeroFive", Wheel::FrontLeft, 0.14f, -0.1f, 0.05f},
    TravelCase{"LoweredToZeroRearBecomesPointOne", Wheel::RearLeft, 0.1f, -0.1f, 0.1f},
    TravelCase{"NegativeRearBecomesPointOne", Wheel::RearRight, 0.05f, -0.1f, 0.1f},
    TravelCase{"OrdinaryStepIsKept", Wheel::RearRight, 0.4f, 0.1f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace sg
