/*
 * Tests the player's car against a scripted vehicle whose slip, revs, speed and fuel are set by
 * hand. A test sets those values, steps the scene, and reads what the controller passed on to the
 * drift scorer, the vehicle kit or the out-of-fuel panel. PlayerCar builds the car with a scorer,
 * a wall and a road, and Pump builds a car standing in a fuel station's zone. Nothing reacts until
 * a frame has run, so the checks come after a step.
 */
#include "world/car_controller.h"

#include <gtest/gtest.h>

#include "platform/save_store.h"

#include "world/drift_collision.h"
#include "world/drift_manager.h"
#include "world/fuel_station.h"
#include "world/vehicle_scene.h"

namespace sg {
namespace {

using test::kStep;

class PlayerCar : public ::testing::Test {
protected:
    PlayerCar()
        : scene([this](Scene& s) {
              GameObject* car = test::CarObject(s);
              controller = car->AddComponent<CarController>();
              // The fuel tests count on these two numbers: 50 litres is where an overfilled tank
              // is cut, and a rate of 1 keeps the burn equal to rpm / 10000 litres per second.
              controller->design.fuelTankCapacity = 50;
              controller->design.fuelConsumptionRate = 1;
              car->AddComponent<DriftCollision>();
              panel = s.CreateObject("GasRunTime");
              panel->SetActive(false);
              controller->outOfFuelPanel = panel;
              drift = s.CreateObject("DriftManager")->AddComponent<DriftManager>();
              wall = s.CreateObject("Wall");
              wall->tag = "Wall";
              wall->localPosition = {0, 0, 50};
              wall->AddComponent<Collider>();
              road = s.CreateObject("Road");
              road->tag = "Road";
              road->localPosition = {0, -5, 0};
              road->AddComponent<Collider>();
          })
    {
    }

    ScriptedVehicle& car() { return scene.Car(); }

    // These pointers must stay above the scene member. The scene's constructor runs the builder
    // that fills them, and members are initialised in the order of declaration, so with the scene
    // first the nullptr initialisers would wipe them afterwards.
    CarController* controller = nullptr;
    DriftManager* drift = nullptr;
    GameObject* panel = nullptr;
    GameObject* wall = nullptr;
    GameObject* road = nullptr;
    test::VehicleScene scene;
};

TEST_F(PlayerCar, BecomesTheKitsPlayerVehicleAndDrivesFromTheInputAxes)
{
    EXPECT_EQ(scene.kit.PlayerVehicle(), &car());
    Input& in = scene.engine->input;
    in.SetAxis("throttle", 1);
    in.SetAxis("steer", -0.5f);
    in.SetAxis("handbrake", 1);
    scene.Frames(1);
    DriverInput driven = car().GetDriverInput();
    EXPECT_EQ(driven.throttle, 1);
    EXPECT_EQ(driven.steer, -0.5f);
    EXPECT_EQ(driven.brake, 0);
    EXPECT_EQ(driven.handbrake, 1);
}

// The last field is the slip the controller should report for the rear-right wheel, which can
// differ from the slip put in: -0.3 reads as 0.3, and a wheel off the ground reads as 0.
struct SlipCase {
    const char* name;
    float slip;
    bool grounded;
    bool sliding;
    float reads;
};

class DriftFeed : public PlayerCar, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(DriftFeed, SlidesOnlyAboveAQuarter)
{
    const SlipCase& c = GetParam();
    car().SetWheelSidewaysSlip(Wheel::RearRight, c.slip);
    car().SetWheelGrounded(Wheel::RearRight, c.grounded);
    car().SetSpeedKmh(72);
    scene.Frames(1);
    EXPECT_EQ(controller->isSliding, c.sliding);
    EXPECT_FLOAT_EQ(controller->sidewaysSlipRR, c.reads);
    EXPECT_EQ(drift->isDrifting, c.sliding);
    EXPECT_EQ(drift->isDriftingTemp, c.sliding);
    // Speed reaches the scorer whether or not the car slides.
    EXPECT_EQ(drift->speed, 72);
}

// The limit itself is excluded: 0.25 is no slide and 0.2501 is one. The airborne case has a slip
// far above the limit, so only the ground check can hold it back.
INSTANTIATE_TEST_SUITE_P(CarController, DriftFeed, ::testing::Values(
    SlipCase{"ExactlyAQuarterIsNoSlide", 0.25f, true, false, 0.25f},
    SlipCase{"JustAboveSlides", 0.2501f, true, true, 0.2501f},
    SlipCase{"ToTheOtherSideCountsByItsSize", -0.3f, true, true, 0.3f},
    SlipCase{"WheelInTheAirReadsNoSlip", 0.9f, false, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCar, DriftEndsOneDriftTimeAfterTheSlideStops)
{
    car().SetWheelSidewaysSlip(Wheel::RearLeft, 0.9f); // only the rear-right wheel feeds the scorer
    car().SetWheelSidewaysSlip(Wheel::RearRight, 0.5f);
    scene.Seconds(0.5);
    // 0.1 is below the sliding limit, so the drift time starts to run out here. At 0.9 seconds the
    // drift still stands, and at 1.1 it is over.
    car().SetWheelSidewaysSlip(Wheel::RearRight, 0.1f);
    scene.Seconds(0.9);
    EXPECT_TRUE(drift->isDrifting);
    scene.Seconds(0.2);
    EXPECT_FALSE(drift->isDrifting);
}

TEST_F(PlayerCar, BurnsFuelWithTheRevsAndNeverBelowEmpty)
{
    car().SetEngineRpm(6000);
    car().SetFuelTank(10);
    scene.Seconds(1);
    // 6000 rpm / 10000 x rate 1 = 0.6 litres per second.
    EXPECT_NEAR(car().FuelTank(), 9.4f, 1e-3f);

    // At 0.6 litres a second one frame needs more than the 0.005 left. The tank must stop at
    // exactly zero, because the empty-tank handling reacts to that value and not to a small or
    // negative remainder.
    car().SetFuelTank(0.005f);
    scene.Frames(1);
    EXPECT_EQ(car().FuelTank(), 0.0f);

    car().SetFuelTank(80);
    scene.Frames(1);
    EXPECT_FLOAT_EQ(car().FuelTank(), 50) << "clamped to the tank's capacity";
}

// The brake has its own column because it depends on the speed too, while the other effects of an
// empty tank do not.
struct TankCase {
    const char* name;
    float litres;
    float speed;
    bool stopped;
    bool brakeHeld;
};

class EmptyTank : public PlayerCar, public ::testing::WithParamInterface<TankCase> {};

TEST_P(EmptyTank, OnlyExactlyZeroStopsTheCar)
{
    const TankCase& c = GetParam();
    // With the engine at 0 rpm the frame burns nothing, so 0.01 litres is still there when the
    // controller looks at the tank.
    car().SetEngineRpm(0);
    car().SetFuelTank(c.litres);
    car().SetSpeedKmh(c.speed);
    scene.Frames(1);
    // Engine, fuel cut and panel change together on an empty tank. The brake is held in addition
    // only while the car moves faster than 1 km/h: 1.01 holds it and 1.0 releases it.
    EXPECT_EQ(car().EngineRunning(), !c.stopped);
    EXPECT_EQ(car().FuelCut(), c.stopped);
    EXPECT_EQ(panel->ActiveSelf(), c.stopped);
    EXPECT_EQ(scene.kit.BrakeButtonHeld(), c.brakeHeld);
}

INSTANTIATE_TEST_SUITE_P(CarController, EmptyTank, ::testing::Values(
    TankCase{"LastDropStillRuns", 0.01f, 30, false, false},
    TankCase{"EmptyWhileMovingHoldsTheBrake", 0.0f, 30, true, true},
    TankCase{"EmptyAndAboveOneKmh", 0.0f, 1.01f, true, true},
    TankCase{"EmptyAtOneKmhLetsGo", 0.0f, 1.0f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCar, RefuellingGivesThePedalBack)
{
    car().SetFuelTank(0);
    car().SetSpeedKmh(20);
    scene.Frames(1);
    // A fatal check, because the release below would prove nothing if the fuel had not been cut
    // first.
    ASSERT_TRUE(car().FuelCut());
    car().SetFuelTank(10);
    scene.Frames(1);
    EXPECT_FALSE(car().FuelCut());
    EXPECT_FALSE(scene.kit.BrakeButtonHeld());
}

TEST_F(PlayerCar, WallHitClearsTheLiveScoreOnly)
{
    Collider* body = controller->gameObject().GetComponent<Collider>();
    drift->driftScore = 42;
    drift->isDrifting = true;
    // The road contact comes first as the counter-example: it goes the same way as the wall's and
    // differs in the tag, so the 42 points must survive it.
    scene.engine->physics.ReportContact(*body, *road->GetComponent<Collider>(), {}, {});
    scene.Frames(1);
    EXPECT_EQ(drift->driftScore, 42);
    scene.engine->physics.ReportContact(*body, *wall->GetComponent<Collider>(), {}, {});
    scene.Frames(1);
    EXPECT_EQ(drift->driftScore, 0);
    // The hit takes the points but does not end the drift, so scoring can carry on from zero.
    EXPECT_TRUE(drift->isDrifting);
}

TEST_F(PlayerCar, DrivingControlsFollowTheStoredChoices)
{
    scene.engine->Store().SetInt("GasType", 1);
    scene.engine->Store().SetInt("GearType", 3);
    // The stored choices reach the kit through this call, so it has to follow the two writes.
    RefreshDrivingControls(scene.engine->Store(), scene.kit);
    EXPECT_EQ(scene.kit.GasType(), 1);
    EXPECT_EQ(scene.kit.GearType(), 3);
}

TEST_F(PlayerCar, RemovingTheCarRemovesItsVehicle)
{
    scene.engine->Destroy(&controller->gameObject());
    // The vehicle is looked for a frame after the car is destroyed, and the kit must then hand out
    // null rather than a pointer to the removed one.
    scene.Frames(1);
    EXPECT_EQ(scene.kit.PlayerVehicle(), nullptr);
}

class Pump : public ::testing::Test {
protected:
    Pump()
        : scene([this](Scene& s) {
              GameObject* car = test::CarObject(s);
              car->AddComponent<CarController>()->design.fuelTankCapacity = 50;
              GameObject* zone = s.CreateObject("Pump");
              auto* trigger = zone->AddComponent<Collider>();
              trigger->isTrigger = true;
              // The box is centred on the zone's object, so it reaches 4 to the front and back of
              // the origin, far short of the 40 the car is later moved to.
              trigger->size = {6, 3, 8};
              pump = zone->AddComponent<FuelStation>();
              // Twelve litres is well below the tank's 50, so filling ends at the pump's target
              // and not at the tank's limit.
              pump->Gas = 12;
          })
    {
        // At 0 rpm the car burns nothing, so a change in the tank comes from the pump alone.
        scene.Car().SetEngineRpm(0);
    }

    // Declared before the scene for the same reason as in PlayerCar: the scene's constructor sets
    // it.
    FuelStation* pump = nullptr;
    test::VehicleScene scene;
};

TEST_F(Pump, FillsTheCarInTheZoneUpToTheTargetWhileSwitchedOn)
{
    ScriptedVehicle& car = scene.Car();
    EXPECT_EQ(pump->TargetVehicle(), &car);

    pump->SetEnabled(false);
    car.SetFuelTank(10);
    scene.Seconds(1);
    // The car stands in the zone for a whole second here, so an unchanged tank is due to the
    // switch.
    EXPECT_FLOAT_EQ(car.FuelTank(), 10) << "switched off";

    pump->SetEnabled(true);
    scene.Seconds(3);
    EXPECT_GT(car.FuelTank(), 12);
    // Filling goes on until the level is past the target, so it ends slightly above 12. The excess
    // may be one step's worth at about a litre per second, and the factor 1.01 leaves room for
    // rounding.
    EXPECT_LE(car.FuelTank(), 12 + kStep * 1.01f) << "stops on the first step past the target";

    car.Object()->SetPosition({0, 0, 40});
    scene.Frames(2);
    // Once the car has left the zone the pump must let go of it, or it would go on filling a car
    // that is elsewhere.
    EXPECT_EQ(pump->TargetVehicle(), nullptr);
}

} // namespace
} // namespace sg
