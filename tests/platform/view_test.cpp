/*
 * Checks view helpers against geometry that can be worked out by hand: rays meeting the boxes of
 * mesh renderers, canvas points turned into world rays and back, and a camera rig circling a
 * target. The fixture loads an empty scene and the tests fill it with their own objects. Rays and
 * projections answer at once, while the orbit moves on Snap or as engine frames run.
 */
#include "platform/view.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/kits/orbit_rig.h"

namespace sg {
namespace {

struct ViewFixture : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override
    {
        engine.Scenes().Register(0, "View", [](Scene&) {});
        engine.LoadSceneNow(0);
        scene = engine.ActiveScene();
    }
    // The position is the box's middle: a 2 m box at z = 5 has its near face at 4. The size goes
    // into the mesh and not the scale, so a test can add its own turn and scale on top.
    GameObject* Box(const char* name, Vec3 at, Vec3 size, int layer)
    {
        GameObject* o = scene->CreateObject(name);
        o->localPosition = at;
        o->layer = layer;
        o->AddComponent<MeshRenderer>()->mesh.size = size;
        return o;
    }
};

TEST_F(ViewFixture, ARayMeetsTheNearestBoxOfItsLayersWithTheFacesNormal)
{
    Box("Near", {0, 0, 5}, {2, 2, 2}, 8);
    // Its near face at z = 1.9 would win if the layer mask were ignored.
    Box("Nearer on another layer", {0, 0, 2}, {2, 2, 0.2f}, 9);
    GameObject* turned = Box("Turned", {0, 0, 10}, {2, 2, 2}, 10);
    turned->localRotation = Quat::Euler(0, 90, 0);
    turned->localScale = {2, 1, 1};

    SurfaceHit hit;
    ASSERT_TRUE(RaycastSurfaces(engine, {0, 0, 0}, {0, 0, 1}, 100, 1u << 8, hit));
    EXPECT_EQ(hit.object->name, "Near");
    EXPECT_NEAR(hit.point.z, 4, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_FALSE(RaycastSurfaces(engine, {0, 0, 0}, {0, 0, 1}, 3.5f, 1u << 8, hit)) << "beyond the reach";
    EXPECT_FALSE(RaycastSurfaces(engine, {0, 3, 0}, {0, 0, 1}, 100, 1u << 8, hit)) << "passes above";
    // Scaled along its own x, which the turn lays along the world's z: 2 m deep each side.
    ASSERT_TRUE(RaycastSurfaces(engine, {0, 0, 0}, {0, 0, 1}, 100, 1u << 10, hit));
    // 2 m scaled by 2 is 4 m deep, so the near face is at 10 - 2 = 8; scaled along the world's x
    // instead, it would be at 9.
    EXPECT_NEAR(hit.point.z, 8, 1e-4f);
}

TEST_F(ViewFixture, ACanvasPointAndItsRayAgree)
{
    GameObject* eye = scene->CreateObject("Eye");
    eye->localPosition = {1, 2, -3};
    eye->localRotation = Quat::Euler(10, 30, 0);
    auto* camera = eye->AddComponent<Camera>();
    for (Vec2 p : {Vec2{640, 360}, Vec2{100, 50}, Vec2{1200, 700}}) {
        Vec3 origin, direction;
        CanvasRay(*camera, p, origin, direction);
        Vec2 back;
        // The 7 is arbitrary: every point along the ray in front of the camera must land on the
        // same canvas point.
        ASSERT_TRUE(WorldToCanvas(*camera, origin + direction * 7, back));
        EXPECT_NEAR(back.x, p.x, 0.01f);
        EXPECT_NEAR(back.y, p.y, 0.01f);
    }
    Vec2 behind;
    EXPECT_FALSE(WorldToCanvas(*camera, eye->Position() - eye->Forward(), behind));
    EXPECT_EQ(MainCamera(engine), camera);
}

TEST_F(ViewFixture, TheOrbitCirclesItsTargetWithinItsLimitsAndEasesToTheAxes)
{
    GameObject* car = scene->CreateObject("Car");
    GameObject* o = scene->CreateObject("Orbit");
    o->AddComponent<Camera>();
    auto* orbit = o->AddComponent<OrbitRig>();
    orbit->distance = 5;
    orbit->SetFollow(car);
    orbit->SetLookAt(car);
    orbit->SetVerticalAxis(7);
    EXPECT_EQ(orbit->VerticalAxis(), 1);
    orbit->SetHorizontalAxis(-90);
    EXPECT_EQ(orbit->HorizontalAxis(), 270);
    orbit->Snap();
    // A turn of 270 puts the camera at x = -5 and a turn of 0 at z = -5. Height comes on top: x
    // keeps the full distance of 5 even at maxHeight.
    EXPECT_NEAR(o->Position().x, -5, 1e-4f);
    EXPECT_NEAR(o->Position().y, orbit->maxHeight, 1e-4f);

    orbit->SetHorizontalAxis(0);
    engine.Frame(1.0f / 60);
    EXPECT_LT(o->Position().x, 0) << "eased, not jumped";
    // Four seconds of frames, enough for the easing to settle within a centimetre.
    for (int i = 0; i < 240; ++i) engine.Frame(1.0f / 60);
    EXPECT_NEAR(o->Position().x, 0, 0.01f);
    EXPECT_NEAR(o->Position().z, -5, 0.01f);
    EXPECT_GT(o->Forward().z, 0.5f) << "looks at the car";

    // A destroyed target leaves the camera where it stands.
    const Vec3 at = o->Position();
    engine.Destroy(car);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(orbit->Follow(), nullptr);
    EXPECT_EQ(o->Position(), at);
}

} // namespace
} // namespace sg
