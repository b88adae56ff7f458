/*
 * Checks touch input in the garage: dragging on the touch area turns the orbit camera, and a
 * button in the 3D scene reacts to a release over it. Each simulated pointer step sets the input
 * and then runs one frame, so a drag needs at least two steps: one to press and one to move.
 */
#include <gtest/gtest.h>

#include "customise/button3d.h"
#include "customise/cine_touch.h"
#include "customise/touch_field.h"
#include "platform/engine.h"
#include "platform/kits/orbit_rig.h"
#include "platform/physics.h"

namespace sg {
namespace {

constexpr float kFrame = 1.0f / 60;

struct TouchFixture : ::testing::Test {
    Engine engine;
    TouchField* touch = nullptr;
    OrbitRig* orbit = nullptr;
    void SetUp() override
    {
        engine.Scenes().Register(0, "Garage", [this](Scene& s) {
            touch = s.CreateObject("TouchField")->AddComponent<TouchField>();
            // The area starts at y = 80, so the presses at y = 40 and 60 fall on the strip above
            // it.
            touch->rect = {0, 80, 1280, 640};
            GameObject* cam = s.CreateObject("Orbit");
            cam->AddComponent<Camera>();
            orbit = cam->AddComponent<OrbitRig>();
            auto* turn = cam->AddComponent<CineTouch>();
            turn->cineCam = orbit;
            turn->touchField = touch;
        });
        engine.LoadSceneNow(0);
        // One frame lets the new components start before a test reads the axes or moves the
        // pointer.
        engine.Frame(kFrame);
    }
    void Pointer(Vec2 at, bool held, bool overControl = false)
    {
        engine.input.SetPointer(at, held);
        // The flag has to be set before the frame, because the touch area reads the pointer during
        // it.
        engine.input.pointer.overControl = overControl;
        engine.Frame(kFrame);
    }
};

TEST_F(TouchFixture, ADragOnTheAreaTurnsTheOrbitAndNothingElseDoes)
{
    const float h0 = orbit->HorizontalAxis(), v0 = orbit->VerticalAxis();
    // Moving without a press, and a press that a control over the area takes, turn nothing.
    Pointer({600, 400}, false);
    Pointer({700, 420}, false);
    Pointer({700, 420}, true, true);
    Pointer({760, 440}, true, true);
    EXPECT_FLOAT_EQ(orbit->HorizontalAxis(), h0);
    EXPECT_FLOAT_EQ(orbit->VerticalAxis(), v0);
    // Releasing ends each refused press, so the next attempt begins as a new press and not as a
    // continued one.
    Pointer({760, 440}, false);

    // A press above the area (on the header) is not the area's either.
    Pointer({600, 40}, true);
    Pointer({650, 60}, true);
    EXPECT_FLOAT_EQ(orbit->HorizontalAxis(), h0);
    Pointer({650, 60}, false);

    // The pointer jumps here from the header to the area, yet this frame turns nothing: the press
    // only sets the starting point, and the distance counts from the next frame.
    Pointer({600, 400}, true);
    Pointer({610, 404}, true);
    EXPECT_NEAR(touch->TouchDist.x, 10, 1e-4f);
    // Horizontal: distance x 200 x sensitivity x frame time; vertical without the 200.
    EXPECT_NEAR(orbit->HorizontalAxis(), h0 + 10 * 200 * 2 * kFrame, 1e-3f);
    EXPECT_NEAR(orbit->VerticalAxis(), v0 + 4 * 2 * kFrame, 1e-4f);
    Pointer({610, 404}, false);
    EXPECT_FALSE(touch->Pressed);
    EXPECT_EQ(touch->TouchDist.x, 0);
}

TEST_F(TouchFixture, AThreeDButtonRunsOnceWhenThePointerIsReleasedOverIt)
{
    Scene& s = *engine.ActiveScene();
    GameObject* eye = s.CreateObject("Main Camera");
    eye->AddComponent<Camera>()->depth = 5;
    GameObject* target = s.CreateObject("Button");
    // The eye stays at the origin and the box stands 6 units ahead of it, so {640, 360} in the
    // middle of the view hits it and {100, 100} misses.
    target->localPosition = {0, 0, 6};
    target->AddComponent<Collider>()->size = {1, 1, 1};
    int presses = 0;
    auto* button = target->AddComponent<Button3d>();
    button->pressActions.push_back([&presses] { ++presses; });
    engine.Frame(kFrame);

    Pointer({640, 360}, true);
    Pointer({640, 360}, true);
    EXPECT_EQ(presses, 0) << "pressing alone does nothing";
    Pointer({640, 360}, false);
    EXPECT_EQ(presses, 1);
    Pointer({100, 100}, true);
    Pointer({100, 100}, false);
    EXPECT_EQ(presses, 1) << "released elsewhere";
}

} // namespace
} // namespace sg
