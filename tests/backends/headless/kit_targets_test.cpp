// Kits outlive every scene, so what they follow must read as none once a scene load (or a removal)
// has destroyed it, and a new object at the old address must not inherit its state.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/headless/fake_minimap.h"
#include "backends/headless/fake_orbit_camera.h"
#include "backends/headless/fake_racing_ai.h"
#include "backends/headless/fake_traffic.h"
#include "backends/headless/test_vehicle_kit.h"
#include "platform/engine.h"

namespace sg {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Scenes {
    Engine engine;
    Scenes()
    {
        engine.Scenes().Register(0, "Empty", [](Scene&) {});
        engine.LoadSceneNow(0);
    }
    GameObject* Make(const std::string& name) { return engine.ActiveScene()->CreateObject(name); }
    /// Loads the scene again: everything made so far is destroyed.
    void Reload()
    {
        engine.LoadSceneNow(0);
        engine.Frame(kFrame);
    }
};

struct FollowCase {
    const char* kit;
    std::function<void(GameObject*)> follow;
    std::function<GameObject*()> followed;
};

TEST(KitTargets, ReadAsNoneOnceTheSceneLoadDestroyedThem)
{
    FakeMinimap minimap;
    FakeCompass compass;
    FakeOrbitCamera orbit;
    FakeTraffic traffic;
    const std::vector<FollowCase> cases{
        {"minimap", [&](GameObject* o) { minimap.SetTarget(o); }, [&] { return minimap.Target(); }},
        {"compass", [&](GameObject* o) { compass.SetTarget(o); }, [&] { return compass.Target(); }},
        {"orbit follow", [&](GameObject* o) { orbit.SetFollow(o); }, [&] { return orbit.Follow(); }},
        {"orbit look-at", [&](GameObject* o) { orbit.SetLookAt(o); }, [&] { return orbit.LookAt(); }},
        {"traffic holder", [&](GameObject* o) { traffic.SetHolder(o); }, [&] { return traffic.Holder(); }},
    };
    Scenes scenes;
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.kit);
        GameObject* car = scenes.Make("Car_Rook(Clone)");
        c.follow(car);
        EXPECT_EQ(c.followed(), car);
        scenes.Reload();
        EXPECT_EQ(c.followed(), nullptr);
    }
}

// The allocator usually hands a freed object's memory to the next object of the same size; a kit
// keyed by address would then see the new object as the old one.
template <class Check> void ForReusedAddress(Scenes& scenes, const GameObject* old, Check check)
{
    for (int i = 0; i < 16; ++i) {
        GameObject* fresh = scenes.Make("fresh");
        if (fresh == old) return check(*fresh);
    }
}

TEST(KitTargets, ANewObjectAtADestroyedOnesAddressStartsClean)
{
    Scenes scenes;
    FakeRacingAi ai;
    GameObject* opponent = scenes.Make("Opponent");
    ai.SetAiInputEnabled(*opponent, true);
    EXPECT_TRUE(ai.AiInputEnabled(*opponent));
    const GameObject* old = opponent;
    scenes.Reload();
    ForReusedAddress(scenes, old, [&](GameObject& fresh) { EXPECT_FALSE(ai.AiInputEnabled(fresh)) << "racing AI"; });

    TestVehicleKit kit;
    GameObject* siren = scenes.Make("SirenRoof");
    kit.SetSiren(*siren, true);
    EXPECT_TRUE(kit.SirenOn(*siren));
    old = siren;
    scenes.Reload();
    ForReusedAddress(scenes, old, [&](GameObject& fresh) { EXPECT_FALSE(kit.SirenOn(fresh)) << "siren"; });
}

TEST(KitTargets, AVehicleOfADestroyedCarHasNoObject)
{
    Scenes scenes;
    GameObject* car = scenes.Make("Car_Rook(Clone)");
    ScriptedVehicle vehicle("Car_Rook(Clone)", {}, car);
    EXPECT_EQ(vehicle.Object(), car);
    scenes.Reload();
    EXPECT_EQ(vehicle.Object(), nullptr);
}

} // namespace
} // namespace sg
