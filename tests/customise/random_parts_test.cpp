/*
 * Checks the random look of traffic cars and the speed they get when they return to the road. The
 * first test builds many cars one after another and collects what was drawn; the second calls
 * BroughtBack with and without a player vehicle and reads the speed passed to the fake traffic
 * kit.
 */
#include "customise/random_parts.h"

#include <gtest/gtest.h>

#include <set>

#include "backends/headless/fake_traffic.h"
#include "backends/headless/scripted_vehicle.h"
#include "backends/headless/seeded_random.h"
#include "backends/headless/test_vehicle_kit.h"
#include "platform/engine.h"

namespace sg {
namespace {

TEST(RandomParts, DrawsPartsFromTheListsAndNeverTheLastColour)
{
    // A fixed seed makes the 60 draws the same in every run, so the test cannot fail by chance.
    SeededRandom random(7);
    Services services;
    services.random = &random;
    Engine engine(services);
    engine.resources.RegisterPrefab("RoofA", [](GameObject&) {});
    engine.resources.RegisterPrefab("RoofB", [](GameObject&) {});
    engine.Scenes().Register(0, "Street", [](Scene&) {});
    engine.LoadSceneNow(0);
    std::set<std::string> roofs;
    std::set<int> colours;
    auto paint = std::make_shared<Material>("Body");
    for (int run = 0; run < 60; ++run) {
        GameObject* car = engine.ActiveScene()->CreateObject("Traffic");
        GameObject* roof = engine.ActiveScene()->CreateObject("RoofPos", car);
        auto* look = car->AddComponent<RandomParts>();
        look->_roofSpawnPos = roof;
        look->_roofs = {"RoofA", "RoofB"};
        look->_bodyColor = paint;
        look->colors = {Color::Red(), Color::Green(), Color::White()};
        engine.Frame(1.0f / 60);
        // Exactly one roof must be spawned under the holder; the assertion also guards the read of
        // the first child on the next line.
        ASSERT_EQ(roof->Children().size(), 1u);
        roofs.insert(roof->Children()[0]->name);
        const Color c = paint->color();
        // Sorts the painted colour into 0 for red, 1 for green and 2 for anything else. White, the
        // last in the list, would give 2, which the final check excludes.
        colours.insert(c.r == 1 && c.g == 0 ? 0 : c.g == 1 && c.r == 0 ? 1 : 2);
        // Each car is removed before the next one; the paint material is shared and simply
        // repainted.
        engine.Destroy(car);
    }
    EXPECT_EQ(roofs, (std::set<std::string>{"RoofA(Clone)", "RoofB(Clone)"}));
    EXPECT_EQ(colours, (std::set<int>{0, 1}));
}

TEST(RandomParts, ABroughtBackTrafficCarTakesThePlayersSpeedPlus30)
{
    TestVehicleKit vehicles;
    FakeTraffic traffic;
    Services services;
    services.vehicles = &vehicles;
    services.traffic = &traffic;
    Engine engine(services);
    engine.Scenes().Register(0, "Street", [](Scene&) {});
    engine.LoadSceneNow(0);
    Scene& scene = *engine.ActiveScene();
    GameObject* holder = scene.CreateObject("TrafficHolder");
    traffic.SetHolder(holder);
    GameObject* player = scene.CreateObject("Player");
    auto& drive = static_cast<ScriptedVehicle&>(vehicles.CreateVehicle(*player, {}));
    drive.SetSpeedKmh(42);
    GameObject* car = scene.CreateObject("Traffic", holder);
    auto* look = car->AddComponent<RandomParts>();
    look->carController = car;

    // Created with the city's traffic, or brought back with no player vehicle: the kit's own speed.
    engine.Frame(1.0f / 60);
    look->BroughtBack();
    // The vehicle exists but has not been made the player's yet, so -1 is passed, which leaves the
    // speed to the kit.
    EXPECT_EQ(traffic.lastSpeedKmh, -1);

    vehicles.SetPlayerVehicle(&drive);
    look->BroughtBack();
    // The player drives at 42, so the car gets 42 + 30 = 72.
    EXPECT_FLOAT_EQ(traffic.lastSpeedKmh, 72);
}

} // namespace
} // namespace sg
