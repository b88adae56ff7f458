/*
 * Checks what surrounds the car in the city, mostly inside a whole game world: weather and light
 * presets, traffic, drops on the screen, flashing lights, the sea and the physics rate. World
 * writes the settings to the store, loads the scene and lets it run, so the scene starts with them
 * in place. To change a setting later, a test writes the store again and calls SetDayNight or
 * SetTraffic. Car speed is scripted, and some handlers are called directly instead of waiting for
 * the engine to do it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "backends/traffic/lane_traffic.h"
#include "core/keys.h"
#include "garage/garage_fixture.h"
#include "garage/loadplayer.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scenes/car_models.h"
#include "world/day_night.h"
#include "world/flasher.h"
#include "world/physics_update_rate.h"
#include "world/rain.h"
#include "world/sea.h"
#include "world/turbo_neddle.h"

namespace sg {
namespace {

// A base class, not a member of World: bases are built in the order listed and destroyed in
// reverse, after World's own members. As a member, the traffic would be gone before the fixture's
// engine.
struct TrafficFirst {
    LaneTraffic traffic; // outlives the fixture's engine
};

struct World : TrafficFirst, test::GarageFixture {
    explicit World(int preset = 0, int trafficSetting = 0)
    {
        // The traffic service and the stored settings have to be in place before LoadSceneNow,
        // because the scene is built from them.
        game.engine.services.traffic = &traffic;
        traffic.Attach(game.engine);
        store().SetInt(keys::CarN(store()), 1);
        store().SetInt(keys::kDayNight, preset);
        store().SetInt(keys::kTSetting, trafficSetting);
        game.engine.LoadSceneNow(2);
        game.Seconds(2.5);
    }
    DayNight& day() { return Get<DayNight>(); }
    // Dereferences both the loaded car and the kit's answer, so it may be called only once the
    // player's car is in the scene.
    ScriptedVehicle& vehicle() { return *kit.ScriptedVehicleOf(*Get<Loadplayer>().CarLoaded); }
    RenderSettings& render() { return game.engine.ActiveScene()->renderSettings; }
};

TEST(DayNight, EachStoredPresetSetsItsSkyLightTexturesAndWeather)
{
    struct Case {
        int preset;
        const char* texture; // of city material 0
        bool flares, sun, rain, snow, glow;
    };
    for (const Case& c : {Case{0, "Facade Day 0", false, true, false, false, false}, Case{1, "Facade Night 0", true, false, false, false, true},
                          Case{2, "Facade Noon 0", false, true, false, false, false},
                          Case{3, "Facade Afternoon 0", false, true, false, false, false},
                          Case{4, "Facade Rain 0", false, false, true, false, false}, Case{5, "Facade Snow 0", false, false, false, true, false}}) {
        SCOPED_TRACE(c.preset);
        // A new world for each preset, so every case is reached by loading the scene; switching
        // within a running scene is tested separately below.
        World world(c.preset);
        DayNight& d = world.day();
        // Both arrays follow the order of the stored preset numbers, as do d.Reflects and the
        // grass names below: preset 3 picks SkyAfterNoon, AfterNoonLight and "Grass Afternoon".
        const MaterialPtr skies[] = {d.SkyDay, d.SkyNight, d.SkyNoon, d.SkyAfterNoon, d.SkyRain, d.SkySnow};
        const MaterialPtr lights[] = {d.DayLight, d.NightLight, d.NoonLight, d.AfterNoonLight, d.RainLight, d.SnowLight};
        EXPECT_EQ(world.render().skyTop, skies[c.preset]->GetColor("_SkyTop"));
        EXPECT_EQ(d.ZoneLigth->color, lights[c.preset]->color());
        EXPECT_EQ(world.render().reflectionCube, d.Reflects[std::size_t(c.preset)]);
        ASSERT_TRUE(d.CityMaterials[0]->mainTexture());
        EXPECT_EQ(d.CityMaterials[0]->mainTexture()->name, c.texture);
        EXPECT_EQ(d._nightFlare->ActiveSelf(), c.flares);
        EXPECT_EQ(d.ZoneLigth->gameObject().ActiveSelf(), c.sun);
        EXPECT_EQ(d._rain->ActiveSelf(), c.rain);
        EXPECT_EQ(d._snow->ActiveSelf(), c.snow);
        EXPECT_EQ(d.CityMaterials[1]->GetColor("_EmissionColor"), c.glow ? Color::White() : Color::Black());
        // The headlights' pool on the road shows only at night: by day it would pale the road.
        EXPECT_EQ(CarHeadlightPool()->color().a > 0, c.glow);
        EXPECT_EQ(d.GroundMaterials[0]->GetFloat("_Metallic"), c.preset == 4 ? DayNight::kWetMetallic : 0.0f);
        // The grass is a city material too: its picture follows the preset (white in snow).
        const char* names[] = {"Day", "Night", "Noon", "Afternoon", "Rain", "Snow"};
        // Looked up by name, so the test does not depend on where the grass stands in the list.
        auto grass = std::find_if(d.CityMaterials.begin(), d.CityMaterials.end(), [](const MaterialPtr& m) { return m->name == "Grass"; });
        ASSERT_NE(grass, d.CityMaterials.end());
        ASSERT_TRUE((*grass)->mainTexture());
        EXPECT_EQ((*grass)->mainTexture()->name, std::string("Grass ") + names[c.preset]);
    }
    // The pools' material is shared with the garage's cars, where no night follows them.
    {
        // The inner block destroys the night world before the last check. The assertion inside
        // makes sure the pool was lit first; without it, a pool that never lit up would pass too.
        World night(1);
        ASSERT_GT(CarHeadlightPool()->color().a, 0);
    }
    EXPECT_EQ(CarHeadlightPool()->color().a, 0);
}

TEST(DayNight, FromRainToDayTheGroundStaysWetAndAnUnknownValueChangesNothing)
{
    World world(4);
    DayNight& d = world.day();
    world.store().SetInt(keys::kDayNight, 0);
    // Switches the running scene: SetDayNight reads the stored preset again. Textures, sky and
    // rain follow it, but the ground's metallic value stays at the wet level that preset 4 gave
    // it.
    d.SetDayNight();
    EXPECT_EQ(d.CityMaterials[0]->mainTexture()->name, "Facade Day 0");
    EXPECT_EQ(world.render().skyTop, d.SkyDay->GetColor("_SkyTop"));
    EXPECT_FALSE(d._rain->ActiveSelf());
    EXPECT_EQ(d.GroundMaterials[0]->GetFloat("_Metallic"), DayNight::kWetMetallic);
    const Color sky = world.render().skyTop;
    // No preset has the number 9, so the sky set by the call before has to remain.
    world.store().SetInt(keys::kDayNight, 9);
    d.SetDayNight();
    EXPECT_EQ(world.render().skyTop, sky);
}

TEST(DayNight, AnyTrafficSettingButZeroHidesTheTraffic)
{
    // The 2 shows that the test is for zero, not for one particular "off" value.
    for (int setting : {0, 1, 2}) {
        SCOPED_TRACE(setting);
        World world(0, setting);
        ASSERT_NE(world.traffic.Holder(), nullptr);
        EXPECT_EQ(world.traffic.Holder()->ActiveSelf(), setting == 0);
    }
    // Switched back on from the settings: the hidden holder is found again.
    World world(0, 1);
    // The world was loaded with traffic hidden, so SetTraffic has to reach a holder that is
    // inactive at that moment.
    world.store().SetInt(keys::kTSetting, 0);
    world.day().SetTraffic();
    EXPECT_TRUE(world.traffic.Holder()->ActiveSelf());
}

TEST(Rain, DropsShowOnlyBelowThreeKmh)
{
    World world(4);
    Rain& rain = world.Get<Rain>();
    // 2.9 and 3.0 stand on either side of the limit, which is exclusive: at exactly 3 km/h the
    // drops are already hidden.
    for (float kmh : {0.0f, 2.9f, 3.0f, 50.0f}) {
        world.vehicle().SetSpeedKmh(kmh);
        world.game.Frames(1);
        EXPECT_EQ(rain._rainDrop->ActiveSelf(), kmh < 3) << kmh;
    }
    // Standing still brings the drops back first; at the loop's last speed, 50 km/h, they would be
    // hidden anyway and the check below would prove nothing.
    world.vehicle().SetSpeedKmh(0);
    world.game.Frames(1);
    // The weather turns dry: no drops are left behind on the screen.
    world.store().SetInt(keys::kDayNight, 0);
    // No frame runs between this call and the check, so SetDayNight itself has to take the drops
    // away.
    world.day().SetDayNight();
    EXPECT_FALSE(rain._rainDrop->ActiveSelf());
}

TEST(TurboNeddle, NeedlesTurnByTheirReading)
{
    // The needles turn in the negative direction. A boost reading of 30 gives the 270 degree
    // sweep, a nos reading of 50 half of that, and zero leaves the needle at rest.
    EXPECT_FLOAT_EQ(TurboNeddle::Angle(30, TurboNeddle::kFullBoost), -270);
    EXPECT_FLOAT_EQ(TurboNeddle::Angle(50, TurboNeddle::kFullNos), -135);
    EXPECT_FLOAT_EQ(TurboNeddle::Angle(0, TurboNeddle::kFullBoost), 0);
}

TEST(Flasher, BlinksInFiftyMillisecondTicksAndFadesWhenOff)
{
    World world;
    Scene& scene = *world.game.engine.ActiveScene();
    GameObject* car = scene.CreateObject("FlashCar");
    GameObject* left = scene.CreateObject("HeadLight (L)", car);
    GameObject* right = scene.CreateObject("HeadLight (R)", car);
    left->AddComponent<Light>();
    right->AddComponent<Light>();
    auto* f = car->AddComponent<Flasher>();
    // The lights exist under these names before the Flasher is added, and one frame is enough for
    // it to have found them.
    world.game.Frames(1);
    ASSERT_NE(f->LeftLight, nullptr);
    // Watch one even and one odd second: in the even one the left light blinks off on every
    // third tick; in the odd one the right light does.
    int leftOff = 0, rightOff = 0;
    for (int i = 0; i < 120; ++i) {
        world.game.Frames(1);
        // Adds 1 for each frame in which the light is fully off; the exact number is left open and
        // only has to be above zero.
        leftOff += f->LeftLight->intensity == 0;
        rightOff += f->RightLight->intensity == 0;
    }
    EXPECT_GT(leftOff, 0);
    EXPECT_GT(rightOff, 0);
    f->SetSiren(0);
    // Sets a known starting point, as the blinking may have left either light at 0. Each frame
    // then leaves about a sixth: 1, 0.167, 0.028, 0.005, 0.0008. Ten more frames are therefore
    // plenty to get below 0.001.
    f->LeftLight->intensity = f->RightLight->intensity = 1;
    world.game.Frames(1);
    EXPECT_LT(f->LeftLight->intensity, 0.25f) << "1 - 50/60 of the way at once";
    world.game.Frames(10);
    EXPECT_LT(f->RightLight->intensity, 1e-3f);
}

TEST(Flasher, ShowsTheHeadlightsWhileFlashingAndGivesThemBackWhenSwitchedOff)
{
    // The lamps are the car's headlights, hidden while the headlights are off: flashing shows
    // them, switching the flasher off hides them again at full strength for the next time.
    World world;
    Scene& scene = *world.game.engine.ActiveScene();
    GameObject* car = scene.CreateObject("FlashCar");
    GameObject* lamps = scene.CreateObject(std::string(kHeadlightsObjectName), car);
    for (const char* name : {"HeadLight (L)", "HeadLight (R)"}) scene.CreateObject(name, lamps)->AddComponent<Light>();
    // Hidden before the Flasher is added, so it has to find its lights below an inactive parent.
    lamps->SetActive(false);
    auto* f = car->AddComponent<Flasher>();
    world.game.Frames(30);
    EXPECT_TRUE(lamps->ActiveSelf());
    // Takes effect within the call: no frame runs before the lamps and their strength are checked.
    f->SetEnabled(false);
    EXPECT_FALSE(lamps->ActiveSelf());
    EXPECT_EQ(f->LeftLight->intensity, 1);
    EXPECT_EQ(f->RightLight->intensity, 1);
}

TEST(Sea, PutsTheCarBackAtTheSpawn)
{
    World world;
    Sea& sea = world.Get<Sea>();
    std::vector<Collider*> colliders;
    world.Get<Loadplayer>().CarLoaded->GetComponentsInChildren(colliders, true);
    Collider* player = nullptr;
    // A car has several colliders, and the one tagged "Player" is handed to the sea; if more than
    // one has the tag, the last is used.
    for (Collider* c : colliders)
        if (c->Tag() == "Player") player = c;
    ASSERT_NE(player, nullptr);
    // Calls the handler directly, with no need to drive into the water. The car must also end up
    // unfrozen, or the player could not drive on from the spawn.
    sea.OnTriggerEnter(*player);
    EXPECT_EQ(world.vehicle().TeleportPosition(), sea._spawnPos->Position());
    EXPECT_FALSE(world.vehicle().IsFrozen());
}

TEST(PhysicsUpdateRate, SetsTheFixedStep)
{
    World world;
    auto& rate = world.Get<PhysicsUpdateRate>();
    rate.updatesPerSecond = 50;
    rate.Start();
    EXPECT_FLOAT_EQ(world.game.engine.clock.fixedDeltaTime, 1.0f / 50);
    // A rate of zero has no step length, so Start must leave the 1/50 from the call before in
    // place.
    rate.updatesPerSecond = 0;
    rate.Start();
    EXPECT_FLOAT_EQ(world.game.engine.clock.fixedDeltaTime, 1.0f / 50);
    world.game.engine.clock.fixedDeltaTime = 1.0f / 60;
}

} // namespace
} // namespace sg
