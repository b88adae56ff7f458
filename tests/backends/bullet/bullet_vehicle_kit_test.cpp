/*
 * Drives cars of the Bullet vehicle kit through whole engine frames and judges them by speed,
 * position, contacts and settings. The fixture ties kit and engine together and registers three
 * scenes; a test calls Spawn first, because Drive and TimeTo steer whichever vehicle the kit holds
 * as the player's. Game code's side is played by changing objects between frames, and the next
 * frames must carry the change into the physics. Contacts are collected by log components on the
 * objects and counted afterwards.
 */
#include "backends/bullet/bullet_vehicle_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/vehicle_keys.h"
#include "platform/kits/vehicle_settings.h"
#include "platform/physics.h"
#include "platform/save_store.h"

namespace sg {
namespace {

// Serves as both the engine's fixed step and the time passed to each frame, so frame counts
// convert directly to simulated time: 60 frames are one second.
constexpr float kStep = 1.0f / 60.0f;

// Hears the contacts of the object it sits on.
class ContactLog : public Component {
    SG_COMPONENT(ContactLog)
public:
    // Tags in order of arrival, repeats kept, so a test can count how often a contact began and
    // not just whether it did.
    std::vector<std::string> hits, triggers;
    void OnCollisionEnter(const Collision& c) override { hits.push_back(c.Tag()); }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.Tag()); }
};

// `center` goes into the local position. A box that is parented afterwards with SetParent(parent,
// false) therefore has its centre read relative to that parent.
GameObject* Box(Scene& scene, const char* name, const char* tag, Vec3 center, Vec3 size, bool trigger = false)
{
    GameObject* o = scene.CreateObject(name);
    o->tag = tag;
    o->localPosition = center;
    auto* c = o->AddComponent<Collider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

// A long flat road with a wall across it 400 m ahead, and a trigger marker 50 m ahead.
void Road(Scene& scene)
{
    // Centred half a metre down and one metre thick, so the surface lies at y = 0, the height the
    // cars are checked against. Along z it runs from 900 - 1000 = -100 to 1900.
    Box(scene, "Road", "Road", {0, -0.5f, 900}, {200, 1, 2000});
    Box(scene, "Wall", "Wall", {0, 1, 400}, {200, 2, 1});
    // The marker carries its own log, so the trigger can be checked from its side as well as from
    // the car's.
    Box(scene, "Marker", "Marker", {0, 1, 50}, {20, 2, 2}, true)->AddComponent<ContactLog>();
}

class Track : public ::testing::Test {
protected:
    Track()
    {
        Services services;
        // The engine learns of the kit through its services and the kit of the engine through
        // Attach; both links are in place before a scene is loaded.
        services.vehicles = &kit;
        engine = std::make_unique<Engine>(services);
        engine->clock.fixedDeltaTime = kStep;
        kit.Attach(*engine);
        engine->Scenes().Register(0, "Road", Road);
        engine->Scenes().Register(1, "Empty", [](Scene&) {});
        // Without a wall and reaching to z = 2900 + 3000 = 5900, this leaves room for the top
        // speed runs: 50 s at 200 km/h (55.6 m/s) cover less than 2800 m.
        engine->Scenes().Register(2, "Long road", [](Scene& scene) { Box(scene, "Road", "Road", {0, -0.5f, 2900}, {50, 1, 6000}); });
    }

    // Loads the scene, builds a car in it and makes that the player's vehicle. A second call in
    // the same test moves `car` and `log` to the new car, so a test finishes with one vehicle
    // before it spawns the next.
    VehicleController& Spawn(int scene = 0, const VehicleDesign& design = {})
    {
        engine->LoadSceneNow(scene);
        car = engine->ActiveScene()->CreateObject("Reference(Clone)");
        car->tag = "Player";
        car->AddComponent<Rigidbody>();
        auto* body = car->AddComponent<Collider>();
        // One metre high around 0.8, the body spans 0.3 to 1.3 above the car's origin and so
        // clears the road while the wheels carry it.
        body->center = {0, 0.8f, 0};
        body->size = {1.8f, 1.0f, 4.3f};
        log = car->AddComponent<ContactLog>();
        VehicleController& v = kit.CreateVehicle(*car, design);
        kit.SetPlayerVehicle(&v);
        return v;
    }

    // Sets the input once and runs the frames. The input stays in force after the return, so
    // frames a test then runs by itself continue with the same pedals.
    void Drive(float seconds, const DriverInput& input)
    {
        kit.PlayerVehicle()->SetDriverInput(input);
        // Rounded rather than cut off, because a quotient such as 0.1 / (1/60) may land just below
        // 6 in floating point and would lose a frame.
        for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) engine->Frame(kStep);
    }

    // Seconds until the car reaches `kmh`, or -1 within `limit` seconds.
    float TimeTo(float kmh, const DriverInput& input, float limit)
    {
        kit.PlayerVehicle()->SetDriverInput(input);
        for (int i = 0; i < int(limit / kStep); ++i) {
            engine->Frame(kStep);
            // Counts the frame just finished, so a speed reached in the first frame gives 1/60 s
            // and not 0. Callers can then take a result above 0 as success.
            if (kit.PlayerVehicle()->SpeedKmh() >= kmh) return float(i + 1) * kStep;
        }
        return -1;
    }

    // Members are destroyed in reverse order of declaration, so its place above `engine` is what
    // makes the kit go last.
    BulletVehicleKit kit;  // outlives the engine, as in the program
    std::unique_ptr<Engine> engine;
    // Null until Spawn has run, as is the log below.
    GameObject* car = nullptr;
    ContactLog* log = nullptr;
};

DriverInput Throttle(float t = 1)
{
    DriverInput in;
    in.throttle = t;
    return in;
}

TEST_F(Track, StandsStillAndLevelOnTheRoad)
{
    VehicleController& v = Spawn();
    Drive(5, {});
    EXPECT_LT(v.SpeedKmh(), 0.5f);
    EXPECT_NEAR(car->Position().y, 0, 0.05f) << "rides on its springs at its design height";
    EXPECT_GT(car->Up().y, 0.999f);
    WheelHit hit;
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(w);
        // ASSERT, because the lines after it read the hit, which means nothing for a wheel in the
        // air.
        ASSERT_TRUE(v.GetGroundHit(static_cast<Wheel>(w), hit));
        // Each wheel should carry about a quarter of the weight of 1350 kg: 13243.5 / 4 = 3311 N.
        // The 30% margin leaves room for uneven axle loads, from about 2318 to 4304 N.
        EXPECT_NEAR(hit.force, 1350 * 9.81f / 4, 1350 * 9.81f / 4 * 0.3f);
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->Tag(), "Road");
    }
    EXPECT_EQ(kit.StaticBodyCount(), 2) << "road and wall; the trigger stays with the engine";
    EXPECT_FALSE(kit.GroundPlaneInUse());
}

TEST_F(Track, APlaneStandsInForAnEmptyScene)
{
    // This scene has no colliders, so the car can only come to rest at height 0 on ground that the
    // kit supplies.
    VehicleController& v = Spawn(1);
    Drive(3, {});
    EXPECT_TRUE(kit.GroundPlaneInUse());
    EXPECT_NEAR(car->Position().y, 0, 0.05f);
    EXPECT_LT(v.SpeedKmh(), 0.5f);
}

TEST_F(Track, ReferenceCarReachesHundredInFourToTenSeconds)
{
    Spawn();
    // A car that misses 100 km/h within 15 s yields -1, which fails the lower bound instead of
    // passing as a very quick one.
    float t = TimeTo(100, Throttle(), 15);
    EXPECT_GE(t, 4);
    EXPECT_LE(t, 10);
}

// The parameter is the design's maximum speed in km/h.
class TopSpeed : public Track, public ::testing::WithParamInterface<float> {};

TEST_P(TopSpeed, IsReachedAndKept)
{
    VehicleDesign design;
    design.settings.maximumSpeed = GetParam();
    VehicleController& v = Spawn(2, design);
    Drive(45, Throttle());
    // After 45 s of full throttle the speed is watched for 300 frames, 5 s, so a limiter that
    // swings around its target fails too. For a limit of 120 the whole stretch must lie between
    // 116.4 and 121.
    float low = 1e9f, high = 0;
    for (int i = 0; i < 300; ++i) {
        engine->Frame(kStep);
        low = std::min(low, v.SpeedKmh());
        high = std::max(high, v.SpeedKmh());
    }
    EXPECT_GT(low, GetParam() * 0.97f);
    EXPECT_LT(high, GetParam() + 1);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, TopSpeed, ::testing::Values(120.0f, 200.0f));

TEST_F(Track, DriftsWithSteeringAndHandbrakeAtSpeed)
{
    VehicleController& v = Spawn();
    ASSERT_GT(TimeTo(100, Throttle(), 12), 0);
    DriverInput drift = Throttle();
    drift.steer = 1;
    drift.handbrake = 1;
    v.SetDriverInput(drift);
    float most = 0;
    for (int i = 0; i < 90; ++i) {
        engine->Frame(kStep);
        // The peak over 90 frames (1.5 s) counts, since a slide builds up and fades. The absolute
        // value makes the test independent of which side the slip is counted towards.
        most = std::max(most, std::abs(v.WheelSidewaysSlip(Wheel::RearRight)));
    }
    EXPECT_GT(most, 0.35f);
    // An up vector with y = 0.9 means a tilt of about 26 degrees.
    EXPECT_GT(car->Up().y, 0.9f) << "slides, does not roll over";
}

TEST_F(Track, HeldBrakeStopsWithoutReversingAndAFreshPressReverses)
{
    VehicleController& v = Spawn();
    ASSERT_GT(TimeTo(80, Throttle(), 10), 0);
    DriverInput brake;
    brake.brake = 1;
    // Six seconds last well past the standstill, so the pedal is still down when the car has
    // stopped; the direction must stay forward all the same.
    Drive(6, brake);
    EXPECT_LT(v.SpeedKmh(), 1);
    EXPECT_EQ(v.Direction(), 1);

    // Twelve frames with the pedal released turn the next press into a fresh one, and that one
    // selects reverse.
    Drive(0.2f, {});
    Drive(3, brake);
    EXPECT_EQ(v.Direction(), -1);
    // The speed reads positive in reverse as well; Direction alone tells which way the car goes.
    EXPECT_GT(v.SpeedKmh(), 5);
    EXPECT_LT(car->Position().z, 0 + 150) << "went backwards";
}

TEST_F(Track, KitBrakeControlAndFuelCutHoldTheCar)
{
    VehicleController& v = Spawn();
    ASSERT_GT(TimeTo(60, Throttle(), 10), 0);
    // The kit's control is separate from the driver input. Drive sets full throttle after it, and
    // that must not cancel the brake.
    kit.SetBrakeButtonHeld(true);
    Drive(4, Throttle());
    EXPECT_LT(v.SpeedKmh(), 1) << "the held control brakes even against the throttle";
    EXPECT_EQ(v.Direction(), 1);
    kit.SetBrakeButtonHeld(false);

    v.SetFuelCut(true);
    // Stopping the engine alone would not hold the car, because the throttle restarts it while
    // there is fuel. The cut has to be on for the engine to stay off.
    v.SetEngineRunning(false);
    Drive(3, Throttle());
    EXPECT_LT(v.SpeedKmh(), 1);
    EXPECT_FALSE(v.EngineRunning());
    v.SetFuelCut(false);
    Drive(2, Throttle());
    EXPECT_TRUE(v.EngineRunning()) << "the pedal starts the engine once there is fuel";
    EXPECT_GT(v.SpeedKmh(), 10);
}

TEST_F(Track, ContactsReachTheEngineCallbacksWithTheOtherTag)
{
    VehicleController& v = Spawn();
    auto* marker = engine->Find("Marker")->GetComponent<ContactLog>();
    // Long enough to pass the marker at 50 m and reach the wall. The wall's near face is at z =
    // 399.5 and the car's body reaches 2.15 m ahead of its origin, so the origin should stop short
    // of 400.
    Drive(20, Throttle());
    EXPECT_EQ(std::count(marker->triggers.begin(), marker->triggers.end(), "Player"), 1);
    // The same contact seen from the car: each side is told the tag of the other.
    EXPECT_EQ(std::count(log->triggers.begin(), log->triggers.end(), "Marker"), 1);
    EXPECT_GE(std::count(log->hits.begin(), log->hits.end(), "Wall"), 1) << "(the throttle held, it may bounce back in)";
    EXPECT_GE(std::count(log->hits.begin(), log->hits.end(), "Road"), 1) << "the wheels stand on the road";
    EXPECT_LT(car->Position().z, 400) << "the wall stops the car";
    EXPECT_GT(v.Damage(), 0);
    v.Repair();
    EXPECT_EQ(v.Damage(), 0);
}

// Bodies of the scene share the kit's world: a car that runs into a parked car-sized body at speed
// loses speed and shoves it down the road, and the body's trigger zone sees the car come.
TEST_F(Track, ACarDrivenIntoABodyLosesSpeedAndShovesIt)
{
    VehicleController& v = Spawn();
    GameObject* parked = engine->ActiveScene()->CreateObject("Parked");
    parked->localPosition = {0, 0, 150};
    auto* rb = parked->AddComponent<Rigidbody>();
    rb->mass = 1200;
    // Planar keeps the body at its height without wheels or springs: its shell spans y 0.1 to 1.5
    // and never rests on the road.
    rb->planar = true;
    GameObject* shell = Box(*engine->ActiveScene(), "Body", "Traffic", {0, 0.8f, 0}, {1.9f, 1.4f, 4.3f});
    // The rigidbody sits on the parent and the colliders on children, so a contact has to reach
    // the log beside the collider that was touched.
    shell->SetParent(parked, false);
    auto* bodyLog = shell->AddComponent<ContactLog>();
    // The zone reaches 4 m from the centre and the shell 2.15 m, so the car enters the zone 1.85 m
    // before it hits the shell.
    GameObject* zone = Box(*engine->ActiveScene(), "Zone", "Zone", {0, 1.25f, 0}, {7, 2, 8}, true);
    zone->SetParent(parked, false);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    v.SetDriverInput(Throttle());
    float fastest = 0;
    // Half a metre of movement marks the hit. The limit of 1200 frames, 20 s, ends the loop should
    // the car never arrive, and the checks below then fail.
    for (int i = 0; i < 60 * 20 && parked->Position().z < 150.5f; ++i) {
        engine->Frame(kStep);
        fastest = std::max(fastest, v.SpeedKmh());
    }
    ASSERT_GT(fastest, 80) << "the car reached the parked body at speed";
    Drive(0.5, DriverInput{});
    EXPECT_LT(v.SpeedKmh(), fastest - 25) << "the hit took speed off the car";
    Drive(1.0, DriverInput{});
    EXPECT_GT(parked->Position().z, 155) << "and shoved the body down the road";
    // Two bodies 4.3 m long have their centres 4.3 m apart when they touch end to end; under 3 m
    // they would be deep inside each other.
    EXPECT_LT(car->Position().z, parked->Position().z - 3) << "without passing through it";
    EXPECT_NEAR(parked->Position().y, 0, 1e-4f) << "a planar body keeps its height";
    EXPECT_EQ(std::count(bodyLog->hits.begin(), bodyLog->hits.end(), "Player"), 1);
    EXPECT_EQ(std::count(zoneLog->triggers.begin(), zoneLog->triggers.end(), "Player"), 1);
    EXPECT_TRUE(bodyLog->triggers.empty()) << "the body's own zone is no contact of it";
}

TEST_F(Track, FrozenCarStaysPutAndReleases)
{
    VehicleController& v = Spawn();
    v.SetFrozen(true);
    Drive(2, Throttle());
    // Full throttle for 2 s may not move it by a centimetre, while the same throttle after the
    // release has to bring it above 10 km/h.
    EXPECT_LT(std::abs(car->Position().z), 0.01f);
    v.SetFrozen(false);
    Drive(2, Throttle());
    EXPECT_GT(v.SpeedKmh(), 10);
}

TEST_F(Track, FollowsItsObjectWhenGameCodeMovesIt)
{
    VehicleController& v = Spawn();
    Drive(1, {});
    // A turntable turns the frozen car...
    v.SetFrozen(true);
    // Turned through the object, not the vehicle: the physics must take over this pose instead of
    // writing its own back. A yaw of 90 degrees points the car along +x.
    car->SetRotation(Quat::Euler(0, 90, 0));
    Drive(1, {});
    EXPECT_GT(car->Forward().x, 0.999f);
    // ...which then drives off the way it faces.
    v.SetFrozen(false);
    Drive(3, Throttle());
    EXPECT_GT(car->Position().x, 5);
    EXPECT_LT(std::abs(car->Position().z), 0.5f);

    // A car wash puts the moving car somewhere else.
    car->SetPosition({0, 0, 200});
    // Six frames suffice to show whether the old position comes back. The car was driving along x,
    // so its own motion hardly changes z and the 1 m margin measures the move alone.
    Drive(0.1f, {});
    EXPECT_NEAR(car->Position().z, 200, 1);
}

// Fixed colliders are looked at again only when the engine notes a change on them or an
// ancestor: each kind of change game code makes must reach the kit before the next step.
TEST_F(Track, FixedCollidersFollowWhatGameCodeDoesToThem)
{
    Spawn();
    Drive(0.5f, {});
    // The baseline already holds the road and the wall; what follows compares against it, so only
    // the block's comings and goings show.
    const int before = kit.StaticBodyCount();
    GameObject* stand = engine->ActiveScene()->CreateObject("Stand");
    stand->localPosition = {0, 0, 30};
    GameObject* block = Box(*engine->ActiveScene(), "Block", "Block", {0, 1, 0}, {3, 2, 1});
    block->SetParent(stand, false);
    auto* collider = block->GetComponent<Collider>();
    Drive(0.1f, {});
    EXPECT_EQ(kit.StaticBodyCount(), before + 1);
    EXPECT_EQ(std::count(log->hits.begin(), log->hits.end(), "Block"), 0);

    stand->localPosition = {0, 0, 0.5f}; // written directly, on the parent: the block lands on the car
    Drive(0.1f, {});
    EXPECT_GE(std::count(log->hits.begin(), log->hits.end(), "Block"), 1);
    // Back to z = 30.5, clear of the car, so that the block can vanish and return below without
    // landing on it.
    stand->localPosition += Vec3{0, 0, 30};
    Drive(0.1f, {});

    struct Case {
        const char* what;
        // `out` takes the block from the physics and `in` brings it back, leaving the block ready
        // for the next case.
        std::function<void()> out, in;
    };
    const Case cases[] = {
        {"parent hidden", [&] { stand->SetActive(false); }, [&] { stand->SetActive(true); }},
        {"self hidden", [&] { block->SetActive(false); }, [&] { block->SetActive(true); }},
        {"collider disabled", [&] { collider->SetEnabled(false); }, [&] { collider->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.out();
        // A single frame, so a change that reaches the kit a step late fails.
        engine->Frame(kStep);
        EXPECT_EQ(kit.StaticBodyCount(), before);
        c.in();
        engine->Frame(kStep);
        EXPECT_EQ(kit.StaticBodyCount(), before + 1);
    }
    // Destroying the parent must take the child's collider out of the world too.
    engine->Destroy(stand);
    engine->Frame(kStep);
    EXPECT_EQ(kit.StaticBodyCount(), before);
}

TEST_F(Track, InactiveCarSitsOutUntilShownAgain)
{
    VehicleController& v = Spawn();
    Drive(1, {});
    car->SetActive(false);
    v.SetDriverInput(Throttle());
    // Two seconds of throttle carry a visible car past z = 2, as the last check shows; the hidden
    // one must not use them.
    for (int i = 0; i < 120; ++i) engine->Frame(kStep);
    EXPECT_LT(std::abs(car->Position().z), 0.01f);
    car->SetActive(true);
    Drive(2, Throttle());
    EXPECT_GT(car->Position().z, 2);
}

TEST_F(Track, RemovedCarObjectTakesItsVehicleAlong)
{
    Spawn();
    engine->Destroy(car);
    engine->Frame(kStep);
    engine->Frame(kStep);
    EXPECT_EQ(kit.VehicleCount(), 0);
    // A null player vehicle also means that Drive and TimeTo can't be called from here on, as both
    // dereference it.
    EXPECT_EQ(kit.PlayerVehicle(), nullptr);
}

TEST_F(Track, WheelTravelStepKeepsItsLimitsOnEveryRearWheel)
{
    VehicleDesign design;
    design.extraRearWheels = 2;
    VehicleController& v = Spawn(0, design);
    struct Case {
        Wheel wheel;
        float start, step, expected;
    };
    // Steps past a limit end on it: 0.9 + 0.1 gives 0.8 at the front, 0.1 - 0.1 gives 0.05 at the
    // front but 0.1 at the rear. A step within the limits is kept as it is, 0.3 + 0.1 = 0.4.
    for (const Case& c : {Case{Wheel::FrontRight, 0.9f, 0.1f, 0.8f}, Case{Wheel::FrontLeft, 0.1f, -0.1f, 0.05f},
                          Case{Wheel::RearLeft, 0.1f, -0.1f, 0.1f}, Case{Wheel::RearRight, 0.85f, 0.2f, 0.8f},
                          Case{Wheel::RearRight, 0.3f, 0.1f, 0.4f}}) {
        SCOPED_TRACE(testing::Message() << int(c.wheel) << " from " << c.start << " by " << c.step);
        v.SetSuspensionDistance(c.wheel, c.start);
        v.SetWheelTravel(c.wheel, v.SuspensionDistance(c.wheel) + c.step);
        EXPECT_FLOAT_EQ(v.SuspensionDistance(c.wheel), c.expected);
        // Changing either rear wheel sets the extra ones to the same travel; front wheels leave
        // them out of the check.
        if (!IsFrontWheel(c.wheel)) {
            EXPECT_FLOAT_EQ(v.SuspensionDistance(ExtraRearWheel(0)), c.expected);
            EXPECT_FLOAT_EQ(v.SuspensionDistance(ExtraRearWheel(1)), c.expected);
        }
    }
}

TEST_F(Track, LongerTravelLiftsTheBody)
{
    VehicleController& v = Spawn();
    Drive(3, {});
    const float low = car->Position().y;
    // Both axles are lengthened and given 3 s to settle, so the two heights compare cars at rest.
    v.SetAxleSuspensionDistance(Axle::Front, 0.5f);
    v.SetAxleSuspensionDistance(Axle::Rear, 0.5f);
    Drive(3, {});
    EXPECT_GT(car->Position().y, low + 0.1f);
}

TEST_F(Track, StoredSettingsRoundTripThroughTheBulletVehicle)
{
    VehicleSettings tuned;
    tuned.frontCamber = -3;
    tuned.rearCamber = -1.5f;
    tuned.frontSuspensionDistance = 0.3f;
    tuned.rearSuspensionDistance = 0.25f;
    tuned.frontSpring = 65000;
    tuned.rearSpring = 70000;
    tuned.frontDamper = 4000;
    tuned.rearDamper = 4500;
    tuned.maximumSpeed = 240;
    tuned.maximumBrake = 2600;
    tuned.maximumTorque = 500;
    tuned.gearShiftingThreshold = 0.9f;
    tuned.clutchThreshold = 0.2f;
    tuned.engineInertia = 0.3f;
    tuned.maxEngineRpm = 8000;
    tuned.drivetrain = DrivetrainMode::Biased;
    tuned.counterSteering = tuned.abs = tuned.esp = tuned.tcs = tuned.steeringHelper = false;
    tuned.nos = tuned.turbo = tuned.exhaustFlame = true;
    tuned.revLimiter = false;
    tuned.headlightsColor = {0.9f, 0.8f, 0.1f, 1};
    tuned.daylightsColor = {0.2f, 0.4f, 1, 0.5f};
    tuned.wheelsSmokeColor = {1, 0, 1, 1};

    SaveStore store;
    VehicleController& garage = Spawn();
    garage.ApplySettings(tuned);
    // Entries are stored under the car's name. Spawn gives each car the same one, which is why the
    // cars spawned below find what this one saved.
    SaveVehicleSettings(store, garage);

    VehicleController& whole = Spawn();
    LoadVehicleSettings(store, whole, SettingsPart::Whole);
    EXPECT_EQ(whole.CaptureSettings(), tuned);

    VehicleController& stance = Spawn();
    // Starts from the fresh car's own settings and then takes over just the eight stance values,
    // so anything else loaded by mistake shows up as a difference.
    VehicleSettings expected = stance.CaptureSettings();
    LoadVehicleSettings(store, stance, SettingsPart::Stance);
    expected.frontCamber = tuned.frontCamber;
    expected.rearCamber = tuned.rearCamber;
    expected.frontSuspensionDistance = tuned.frontSuspensionDistance;
    expected.rearSuspensionDistance = tuned.rearSuspensionDistance;
    expected.frontSpring = tuned.frontSpring;
    expected.rearSpring = tuned.rearSpring;
    expected.frontDamper = tuned.frontDamper;
    expected.rearDamper = tuned.rearDamper;
    EXPECT_EQ(stance.CaptureSettings(), expected);

    // An absent entry keeps what the car has.
    SaveStore sparse;
    // With one entry in the store, the torque must become 420 and the rest must stay as tuned.
    sparse.SetFloat(vehicle_keys::Key(car->name, vehicle_keys::kMaximumTorque), 420);
    VehicleController& kept = Spawn();
    kept.ApplySettings(tuned);
    LoadVehicleSettings(sparse, kept, SettingsPart::Whole);
    expected = tuned;
    expected.maximumTorque = 420;
    EXPECT_EQ(kept.CaptureSettings(), expected);
}

TEST_F(Track, KitSettingsIgnoreWhatIsOutOfRange)
{
    VehicleController& v = Spawn();
    // A valid value goes in first, so a refused one can be seen to leave it alone: 3 stays after 4
    // is tried. The preset and the wheels below are tested the same way.
    kit.SetSteeringControlType(3);
    kit.SetSteeringControlType(4);
    EXPECT_EQ(kit.SteeringControlType(), 3);
    kit.SetBehaviourPreset(1);
    kit.SetBehaviourPreset(99);
    EXPECT_EQ(kit.BehaviourPreset(), 1);
    kit.ChangeWheels(v, 2);
    // Used as an index, the count is one past the last wheel set, the smallest value that has to
    // be refused.
    kit.ChangeWheels(v, kit.ChangeableWheelCount());
    EXPECT_EQ(kit.FittedWheels(v), 2);

    VehicleSettings first, second;
    first.maximumSpeed = 111;
    second.maximumSpeed = 222;
    // The selection counts from 0, so 1 picks `second` and its 222.
    kit.SetReferenceVehicles({first, second}, 1);
    kit.ResetToReference(v);
    EXPECT_EQ(v.MaximumSpeed(), 222);
    kit.SetReferenceVehicles({first, second}, 7);
    kit.ResetToReference(v);
    EXPECT_EQ(v.MaximumSpeed(), 111) << "a selection outside the list takes the first";
}

} // namespace
} // namespace sg
