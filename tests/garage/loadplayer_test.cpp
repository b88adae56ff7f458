/*
 * Runs the free-roam scene, number 2, against values stored beforehand and checks how the player's
 * car comes up and reacts. The tests write keys, load the scene, let game time pass, then read the
 * live vehicle, the brake state and the buttons. The keys must be in place before the load, since
 * the car is chosen and restored from them. After a change of speed, tank or hold mode, a frame
 * has to run before its effect on the brake can be read.
 */
#include <gtest/gtest.h>

#include "core/keys.h"
#include "garage/item_property.h"
#include "garage/loadplayer.h"
#include "garage/smoke_emitter.h"
#include "garage_fixture.h"
#include "platform/kits/vehicle_keys.h"
#include "platform/widgets.h"

namespace sg {
namespace {

using test::GarageFixture;

/// The free-roam world with car `car` chosen, 2.5 s in (the car restored, its equipment shown).
struct WorldFixture : GarageFixture {
    // The index is stored before the scene loads because the loader picks its car from it. The 2.5
    // s then cover both delayed steps that the first test times: the restore at about 1 s and the
    // after-market levels at 2 s.
    explicit WorldFixture(int car = 1)
    {
        store().SetInt(keys::CarN(store()), car);
        game.engine.LoadSceneNow(2);
        game.Seconds(2.5);
    }
    Loadplayer& loader() { return Get<Loadplayer>(); }
    ScriptedVehicle& vehicle() { return *kit.ScriptedVehicleOf(*loader().CarLoaded); }
};

TEST(Loadplayer, RestoresTheWholeStoredSetInstallsAndFuelOneSecondIn)
{
    GarageFixture hub;
    const std::string car = "Car_Vigil(Clone)";
    hub.store().SetInt(keys::CarN(hub.store()), 14);
    // Vehicle values are keyed by the spawned object's name, `(Clone)` included, while the headers
    // level below goes by the plain `Vigil`. 777 is far from the design torque of 460, so a
    // restore that did not happen would show.
    hub.store().SetFloat(vehicle_keys::Key(car, vehicle_keys::kMaximumTorque), 777);
    hub.store().SetFloat(vehicle_keys::Key(car, vehicle_keys::kMaximumSpeed), 250);
    hub.store().SetFloat(vehicle_keys::Key(car, vehicle_keys::kFuelTank), 12.5f);
    hub.store().SetInt(vehicle_keys::Key(car, vehicle_keys::kNos), 1);
    hub.store().SetInt(keys::HeadersLevel("Vigil"), 4);
    hub.game.engine.LoadSceneNow(2);
    Loadplayer& loader = hub.Get<Loadplayer>();
    hub.game.Frames(1);
    ScriptedVehicle& v = *hub.kit.ScriptedVehicleOf(*loader.CarLoaded);
    EXPECT_EQ(loader.CarLoaded->name, car);
    EXPECT_EQ(hub.kit.PlayerVehicle(), &v);
    EXPECT_FLOAT_EQ(v.MaxEngineTorque(), 460) << "the design value until the restore";
    EXPECT_TRUE(hub.kit.DashboardLights() == false);
    // With the frame already run this lands just past 1 s and well short of 2 s, so the speed
    // still reads 250, without the 4 that the headers add later.
    hub.game.Seconds(1.05);
    EXPECT_FLOAT_EQ(v.MaxEngineTorque(), 777);
    EXPECT_FLOAT_EQ(v.MaximumSpeed(), 250);
    EXPECT_NEAR(v.FuelTank(), 12.5f, 0.05f) << "restored, then burning at idle";
    EXPECT_TRUE(v.Nos());
    EXPECT_FLOAT_EQ(loader.FuelSlider->maxValue, v.FuelTankCapacity());
    EXPECT_EQ(loader.SirenBtn->ActiveSelf(), true);
    EXPECT_EQ(loader.RoofSirenBtn->ActiveSelf(), true);
    EXPECT_EQ(loader.SmokeBtn->ActiveSelf(), false);
    EXPECT_EQ(loader.CarLoaded->Parent(), nullptr) << "detached from the spawn point";
    // The after-market levels come on top of the restored speed at the car's start + 2 s.
    hub.game.Seconds(1.0);
    EXPECT_FLOAT_EQ(v.MaximumSpeed(), 254);
}

TEST(Loadplayer, TakesTheStoredIndexUnchangedZeroIncluded)
{
    WorldFixture world(0);
    EXPECT_EQ(world.loader().carsnumber, 0);
    EXPECT_EQ(world.loader().CarLoaded->name, "Car_RookShowroom(Clone)");
}

TEST(Loadplayer, HoldModeBrakesExactlyWhileFasterThanTwoKmh)
{
    WorldFixture world;
    ScriptedVehicle& v = world.vehicle();
    v.SetSpeedKmh(30);
    world.game.Frames(1);
    EXPECT_FALSE(world.kit.BrakeButtonHeld()) << "not held without the hold mode";
    world.loader().Stopcar(1);
    world.game.Frames(1);
    EXPECT_TRUE(world.kit.BrakeButtonHeld());
    v.SetSpeedKmh(2.01f);
    world.game.Frames(1);
    EXPECT_TRUE(world.kit.BrakeButtonHeld());
    // The limit is strict: 2.01 still brakes, exactly 2 does not.
    v.SetSpeedKmh(2);
    world.game.Frames(1);
    EXPECT_FALSE(world.kit.BrakeButtonHeld());
}

// Switching the hold off while it brakes lets go of the brake, or the car could never move again;
// an empty tank still holds it through its own rule.
TEST(Loadplayer, HoldOffLetsGoOfTheBrakeUnlessTheTankIsEmpty)
{
    WorldFixture world;
    ScriptedVehicle& v = world.vehicle();
    v.SetSpeedKmh(30);
    world.loader().Stopcar(1);
    world.game.Frames(1);
    ASSERT_TRUE(world.kit.BrakeButtonHeld());
    world.loader().Stopcar(0);
    world.game.Frames(2);
    EXPECT_FALSE(world.kit.BrakeButtonHeld());
    EXPECT_FALSE(world.loader()._gasOpen);

    world.loader().Stopcar(1);
    world.game.Frames(1);
    // Now the brake has two causes, the hold and the empty tank; switching off the hold must
    // remove just one of them.
    v.SetFuelTank(0);
    world.game.Frames(1);
    world.loader().Stopcar(0);
    world.game.Frames(2);
    EXPECT_TRUE(world.kit.BrakeButtonHeld()) << "the empty-tank rule holds it";
}

TEST(Loadplayer, SmokeOffKeepsTheEmitterShownWithNoParticles)
{
    WorldFixture world;
    GameObject* smoke = world.loader().CarLoaded->FindDescendant("Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_FALSE(smoke->ActiveSelf());
    world.loader().SmokeOn(0);
    EXPECT_FALSE(smoke->ActiveSelf()) << "off does not show it";
    world.loader().SmokeOn(1);
    EXPECT_TRUE(smoke->ActiveSelf());
    EXPECT_EQ(smoke->GetComponent<SmokeEmitter>()->maxParticles, Loadplayer::kSmokeParticles);
    world.loader().SmokeOn(0);
    EXPECT_TRUE(smoke->ActiveSelf());
    EXPECT_EQ(smoke->GetComponent<SmokeEmitter>()->maxParticles, 0);
}

TEST(Loadplayer, EquipmentControlsAreShownNeverHidden)
{
    WorldFixture world(25);
    Loadplayer& loader = world.loader();
    EXPECT_TRUE(loader.SmokeBtn->ActiveSelf());
    EXPECT_TRUE(loader.PenumaticBtn->ActiveSelf());
    // With the kit gone from the record, a second pass still leaves the button up: LoadCarStuff
    // turns the control on but does not turn it off.
    loader.Record()->Smoke = false;
    loader.LoadCarStuff();
    EXPECT_TRUE(loader.SmokeBtn->ActiveSelf());
}

} // namespace
} // namespace sg
