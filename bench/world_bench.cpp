// One frame of the free-roam world (logic and physics): the player's car on the Bullet kit, the
// traffic on its lanes (32 cars with near-miss zones and bodies), the speed cameras, the drift
// scorer, and a running delivery with its police group chasing the player and its countdown.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "backends/bullet/bullet_vehicle_kit.h"
#include "backends/headless/seeded_random.h"
#include "backends/traffic/lane_traffic.h"
#include "modes/levels.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "scenes/game.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct World {
    sg::BulletVehicleKit vehicles; // the kits outlive the engine
    sg::LaneTraffic traffic;
    sg::SeededRandom random{1};
    std::unique_ptr<sg::Engine> engine;

    World()
    {
        sg::Services services;
        services.vehicles = &vehicles;
        services.traffic = &traffic;
        services.random = &random;
        engine = std::make_unique<sg::Engine>(services);
        vehicles.Attach(*engine);
        traffic.Attach(*engine);
        engine->clock.fixedDeltaTime = kFrame;
        engine->resources.SetAssetRoot((std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string());
        sg::RegisterGame(*engine);
        engine->Store().SetInt("CarN", 1);
        engine->LoadSceneNow(2);
        for (int i = 0; i < 120; ++i) engine->Frame(kFrame);
        if (auto* levels = engine->FindObjectOfType<sg::Levels>()) levels->StartLevel();
        engine->input.SetAxis("throttle", 0.4f);
        for (int i = 0; i < 60; ++i) engine->Frame(kFrame);
    }
};

void BM_WorldFrame(benchmark::State& state)
{
    World world;
    for (auto _ : state) world.engine->Frame(kFrame);
    state.counters["traffic"] = double(world.traffic.CarCount());
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
