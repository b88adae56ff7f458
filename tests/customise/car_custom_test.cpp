/*
 * Checks how the car's dirt level becomes pictures, glass glow and a stored number, and how
 * washing, the dashboard lights, the reflection tint and the two interiors behave. The tests spawn
 * a car into the world or garage scene, set public fields or call methods, sometimes run frames,
 * and read the shared materials back. The level is stored under the spawned object's name, so the
 * key carries the \"(Clone)\" suffix. Values meant to be loaded must be in the store before Spawn.
 */
#include "customise/car_custom.h"

#include <gtest/gtest.h>

#include "backends/headless/test_vehicle_kit.h"
#include "customise/appearance_fixture.h"

namespace sg {
namespace {

using test::AppearanceFixture;

// One level and the look it gives from a clean car. The grey is used for red, green and blue of
// the glass emission, with alpha 1.
struct BandCase {
    float level;
    const char* body;
    const char* tyre;
    float grey;
};

// A band holds strictly between its bounds: 199 gives DirtBody1 and 201 gives DirtBody2, but 200
// itself matches neither and leaves the clean pictures. The tyre has fewer pictures than the body,
// so 351 changes the body to DirtBody5 while the tyre keeps the DirtLastic0 that Clean put on.
TEST(CarCustom, DirtBandsLieStrictlyBetweenTheirBounds)
{
    // From the clean look: a level on a bound, or at 130 or below, changes nothing but the store.
    const BandCase cases[] = {
        {100, "DirtBody0", "DirtLastic0", 0},   {130, "DirtBody0", "DirtLastic0", 0},   {130.5f, "DirtBody1", "DirtLastic0", 0.1f},
        {199, "DirtBody1", "DirtLastic0", 0.1f}, {200, "DirtBody0", "DirtLastic0", 0},  {201, "DirtBody2", "DirtLastic1", 0.2f},
        {250, "DirtBody0", "DirtLastic0", 0},   {275, "DirtBody3", "DirtLastic2", 0.3f}, {300, "DirtBody0", "DirtLastic0", 0},
        {349, "DirtBody4", "DirtLastic3", 0.4f}, {351, "DirtBody5", "DirtLastic0", 0.5f}, {390, "DirtBody0", "DirtLastic0", 0},
        {400, "DirtBody6", "DirtLastic4", 0.6f}, {450, "DirtBody7", "DirtLastic0", 0.7f}, {500, "DirtBody8", "DirtLastic0", 0.8f},
        {559, "DirtBody9", "DirtLastic0", 0.9f}, {560, "DirtBody0", "DirtLastic0", 0},  {561, "DirtBody10", "DirtLastic0", 1.0f},
    };
    AppearanceFixture f;
    f.Spawn();
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.level);
        // Clean comes first in each round, since a level on a bound leaves the pictures alone and
        // would otherwise show the previous case's band.
        f.car->Clean();
        f.car->DirtLvl = c.level;
        f.car->Dirt();
        EXPECT_EQ(AppearanceFixture::Picture(*f.materials.body, "_2Decal"), c.body);
        EXPECT_EQ(AppearanceFixture::Picture(*f.materials.tyre, "_2Decal"), c.tyre);
        EXPECT_EQ(f.materials.glass->GetColor("_EmissionColor"), (Color{c.grey, c.grey, c.grey, 1}));
        EXPECT_EQ(f.materials.glassIn->GetColor("_EmissionColor"), (Color{c.grey, c.grey, c.grey, 1}));
        EXPECT_FLOAT_EQ(f.game.store().GetFloat("DirtLvlCar_Test(Clone)"), c.level);
    }
}

// The counterpart without Clean in between: 240 applies DirtBody2 and DirtLastic1, then 250 lies
// on a bound, so both pictures stay while the stored level still moves to 250.
TEST(CarCustom, ABoundKeepsTheBandAppliedLast)
{
    AppearanceFixture f;
    f.Spawn();
    f.car->DirtLvl = 240;
    f.car->Dirt();
    f.car->DirtLvl = 250;
    f.car->Dirt();
    EXPECT_EQ(AppearanceFixture::Picture(*f.materials.body, "_2Decal"), "DirtBody2");
    EXPECT_EQ(AppearanceFixture::Picture(*f.materials.tyre, "_2Decal"), "DirtLastic1");
    EXPECT_FLOAT_EQ(f.game.store().GetFloat("DirtLvlCar_Test(Clone)"), 250);
}

TEST(CarCustom, DirtGrowsPerFrameWithTheTimeScaleAndStopsAt560)
{
    AppearanceFixture f;
    f.Spawn();
    const float start = f.car->DirtLvl;
    f.game.Frames(60);
    // 60 frames add 0.6, which is 0.01 a frame at time scale 1.
    EXPECT_NEAR(f.car->DirtLvl - start, 0.6f, 1e-3f);

    f.game.engine.clock.timeScale = 0;
    const float paused = f.car->DirtLvl;
    f.game.Frames(30);
    EXPECT_FLOAT_EQ(f.car->DirtLvl, paused);

    f.game.engine.clock.timeScale = 1;
    // Growth is checked before the step, not clamped after it: 559.985 goes to 559.995, then to
    // about 560.005, and there it stops. The level may therefore end slightly above 560, by less
    // than one step.
    f.car->DirtLvl = 559.985f;
    f.game.Frames(10);
    EXPECT_GE(f.car->DirtLvl, 560.0f);
    EXPECT_LT(f.car->DirtLvl, 560.01f);
}

// The level is loaded as 420, which would show DirtBody6 on the road, but the garage shows the
// clean pictures. Neither the field nor the stored value is lowered, so the dirt is kept for the
// next drive.
TEST(CarCustom, TheGarageShowsACleanCarAndStoresNoDirt)
{
    AppearanceFixture f;
    f.game.store().SetFloat("DirtLvlCar_Test(Clone)", 420);
    f.Spawn(test::kGarageScene, 60);
    EXPECT_EQ(AppearanceFixture::Picture(*f.materials.body, "_2Decal"), "DirtBody0");
    EXPECT_EQ(f.materials.glass->GetColor("_EmissionColor"), Color::Black());
    EXPECT_FLOAT_EQ(f.car->DirtLvl, 420);
    EXPECT_FLOAT_EQ(f.game.store().GetFloat("DirtLvlCar_Test(Clone)"), 420);
}

TEST(CarCustom, TheStoredLevelIsShownAtSpawn)
{
    struct Case {
        float stored;
        const char* body;
        float grey;
    };
    for (const Case& c : {Case{150, "DirtBody1", 0.1f}, Case{100, "DirtBody0", 0}}) {
        SCOPED_TRACE(c.stored);
        AppearanceFixture f;
        // The tyre gets a marked picture before the spawn, so the check below can tell an
        // untouched tyre from one that was reset to DirtLastic0.
        f.materials.tyre->SetTexture("_2Decal", CarPictures().dirtLastic[3]);
        f.game.store().SetFloat("DirtLvlCar_Test(Clone)", c.stored);
        f.Spawn();
        EXPECT_EQ(AppearanceFixture::Picture(*f.materials.body, "_2Decal"), c.body);
        EXPECT_EQ(AppearanceFixture::Picture(*f.materials.tyre, "_2Decal"), "DirtLastic3"); // left as it was
        EXPECT_NEAR(f.materials.glass->GetColor("_EmissionColor").r, c.grey, 1e-6f);
    }
}

// The wash takes 3 off per frame: 300.5 is 150.5 after 50 frames and about 0.5 after 100, which is
// below one and ends it. The narrow tolerance at the halfway point also shows that the 0.01 growth
// per frame does not run during the wash.
TEST(CarCustom, TheWashLowersTheLevelUntilBelowOneThenCleanResetsIt)
{
    AppearanceFixture f;
    f.Spawn();
    f.car->DirtLvl = 300.5f;
    f.car->IsCleaning = true;
    f.game.Frames(50);
    EXPECT_NEAR(f.car->DirtLvl, 150.5f, 1e-3f);
    EXPECT_TRUE(f.car->IsCleaning);
    f.game.Frames(50);
    EXPECT_LT(f.car->DirtLvl, 1.0f);
    EXPECT_FALSE(f.car->IsCleaning);

    f.car->DirtLvl = 420;
    f.car->Dirt();
    f.car->IsCleaning = true;
    // Clean puts the pictures, the glow and the stored level back at once but leaves IsCleaning
    // set. The flag goes in the next frame, where the level is already below one.
    f.car->Clean();
    EXPECT_EQ(AppearanceFixture::Picture(*f.materials.body, "_2Decal"), "DirtBody0");
    EXPECT_EQ(AppearanceFixture::Picture(*f.materials.tyre, "_2Decal"), "DirtLastic0");
    EXPECT_EQ(f.materials.glassIn->GetColor("_EmissionColor"), Color::Black());
    EXPECT_FLOAT_EQ(f.game.store().GetFloat("DirtLvlCar_Test(Clone)"), 0);
    EXPECT_TRUE(f.car->IsCleaning); // the next frame clears it
    f.game.Frames(1);
    EXPECT_FALSE(f.car->IsCleaning);
}

TEST(CarCustom, DashboardLightsTheWireAndSwapsTheGaugeAndSwitchPictures)
{
    AppearanceFixture f;
    f.Spawn();
    EXPECT_EQ(AppearanceFixture::Picture(*f.materials.killometer, "_MainTex"), "KillometrOff");
    f.car->DashOn();
    // The wire glows in its own base colour, so the expected value is read from the material and
    // not written as a constant.
    EXPECT_EQ(f.materials.lightWire->GetColor("_EmissionColor"), f.materials.lightWire->color());
    EXPECT_EQ(AppearanceFixture::Picture(*f.materials.killometer, "_MainTex"), "KillometrOn");
    EXPECT_EQ(AppearanceFixture::Picture(*f.materials.dashboardBtns, "_MainTex"), "DashboardOn");
    f.car->DashOff();
    EXPECT_EQ(f.materials.lightWire->GetColor("_EmissionColor"), Color::Black());
    EXPECT_EQ(AppearanceFixture::Picture(*f.materials.dashboardBtns, "_MainTex"), "DashboardOff");
}

TEST(CarCustom, CarStartTintsTheReflectionGreyOutsideTheGarageAndWhiteInIt)
{
    AppearanceFixture f;
    f.Spawn(test::kWorldScene);
    EXPECT_EQ(f.materials.body->GetColor("_ReflectionColor"), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The second Spawn uses the same material objects, so white here proves that the garage
    // overwrote the grey from the world scene.
    f.Spawn(test::kGarageScene);
    EXPECT_EQ(f.materials.body->GetColor("_ReflectionColor"), Color::White());
}

} // namespace
} // namespace sg

namespace sg {
namespace {

// The detailed interior needs both conditions at once: the cockpit view, and this car being the
// player's vehicle. In the other combinations the low one is shown, so exactly one of the two is
// active after each frame.
TEST(CarCustom, TheDrivingScenesCockpitViewShowsTheDetailedInteriorOfThePlayersCarOnly)
{
    // The kit is declared before the fixture, so it is destroyed after the engine that holds a
    // pointer to it. It is also handed over before Spawn.
    TestVehicleKit kit;
    AppearanceFixture f;
    f.game.engine.services.vehicles = &kit;
    f.Spawn(test::kWorldScene);
    Scene& scene = *f.game.engine.ActiveScene();
    GameObject* root = &f.car->gameObject();
    f.car->Interior = scene.CreateObject("InteriorDetail", root);
    f.car->InteriorLow = scene.CreateObject("Interior", root);
    f.car->InteriorOff();
    VehicleController& drive = kit.CreateVehicle(*root, {});
    // Cockpit comes up twice so that the switch is tested both on the way in and when returning
    // from the hood view.
    for (ChaseCameraMode mode : {ChaseCameraMode::Cockpit, ChaseCameraMode::Hood, ChaseCameraMode::Cockpit, ChaseCameraMode::ThirdPerson}) {
        kit.SetCameraMode(mode);
        for (bool driven : {false, true}) {
            SCOPED_TRACE(int(mode) * 10 + int(driven));
            kit.SetPlayerVehicle(driven ? &drive : nullptr);
            f.game.Frames(1);
            const bool inside = driven && mode == ChaseCameraMode::Cockpit;
            EXPECT_EQ(f.car->Interior->ActiveSelf(), inside);
            EXPECT_EQ(f.car->InteriorLow->ActiveSelf(), !inside);
        }
    }
}

} // namespace
} // namespace sg
