#include "backends/headless/fake_minimap.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace sg {
namespace {

// Found by fuzzing the script runner: loading the world twice left the map following the first
// world's destroyed car until the new car had spawned.
TEST(FakeMinimap, ForgetsATargetThatASceneLoadDestroyed)
{
    Engine engine{Services{}};
    engine.Scenes().Register(0, "A", [](Scene& s) { s.CreateObject("Car(Clone)"); });
    engine.Scenes().Register(1, "B", [](Scene&) {});
    engine.LoadSceneNow(0);
    FakeMinimap map;
    FakeCompass compass;
    GameObject* car = engine.ActiveScene()->Find("Car(Clone)");
    map.SetTarget(car);
    compass.SetTarget(car);
    EXPECT_EQ(map.Target(), car);
    engine.LoadSceneNow(1);
    EXPECT_EQ(map.Target(), nullptr);
    EXPECT_EQ(compass.Target(), nullptr);
}

} // namespace
} // namespace sg
