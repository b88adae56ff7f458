// One frame of the free-roam world (logic and physics): the player's car on the Bullet kit, the
// traffic on its roads (as many cars as the argument, each with its near-miss zone and body), the
// speed cameras, the drift scorer, and a running delivery with its police group chasing the player
// and its countdown. Allocations are counted over the timed frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "backends/bullet/bullet_vehicle_kit.h"
#include "backends/headless/seeded_random.h"
#include "backends/parking/course_judge.h"
#include "backends/racing/waypoint_racer.h"
#include "backends/traffic/lane_traffic.h"
#include "modes/levels.h"
#include "modes/street_race_manager.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "scenes/game.h"

namespace {
std::atomic<long long> g_allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
long long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct World {
    sg::BulletVehicleKit vehicles; // the kits outlive the engine
    sg::LaneTraffic traffic;
    sg::SeededRandom random{1};
    std::unique_ptr<sg::Engine> engine;

    /// `blocks` other than the designed 8 builds a city of that many blocks a side.
    /// Colliders in the loaded world, fixed and moving.
    double Colliders() const
    {
        std::vector<sg::Collider*> all;
        engine->ActiveScene()->FindObjectsOfType(all, true);
        engine->Persistent().FindObjectsOfType(all, true);
        return double(all.size());
    }

    explicit World(int cars, int blocks = 8)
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
        if (blocks != 8) {
            std::string city = *engine->resources.LoadText("world.json");
            const std::string designed = "\"blocks\": 8,";
            city.replace(city.find(designed), designed.size(), "\"blocks\": " + std::to_string(blocks) + ",");
            engine->resources.RegisterText("world.json", city);
        }
        sg::RegisterGame(*engine);
        engine->resources.RegisterText("TrafficSetup", "{\"prefab\": \"TrafficCar\", \"count\": " + std::to_string(cars) +
                                                           ", \"minKmh\": 30, \"maxKmh\": 55}");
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
    World world(int(state.range(0)));
    const long long before = g_allocations.load();
    for (auto _ : state) world.engine->Frame(kFrame);
    state.counters["traffic"] = double(world.traffic.CarCount());
    state.counters["colliders"] = world.Colliders();
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_WorldFrame)->Arg(32)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame in a bigger city (the argument: blocks a side; 8 is the designed city, 25 about
// ten times its area, 80 a hundred times) with the designed 32 cars: what grows with the city
// alone (buildings, lanes, the police's way finding, ray casts) must not show.
void BM_WorldCityFrame(benchmark::State& state)
{
    World world(32, int(state.range(0)));
    const long long before = g_allocations.load();
    for (auto _ : state) world.engine->Frame(kFrame);
    state.counters["traffic"] = double(world.traffic.CarCount());
    state.counters["colliders"] = world.Colliders();
    const sg::PhysicsWorld::GridLayout grid = world.engine->physics.RayGridLayout();
    state.counters["ray_cells"] = double(grid.cellsX) * grid.cellsZ;
    state.counters["ray_cell_m"] = grid.cell;
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_WorldCityFrame)->Arg(8)->Arg(25)->Arg(80)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(3)->ReportAggregatesOnly(true);

// A street race under way in the rain: the player's car and two opponents on the racing-AI kit, the
// traffic, the weather falling around the camera, the parking judge attached.
struct RaceWorld {
    sg::BulletVehicleKit vehicles; // the kits outlive the engine
    sg::LaneTraffic traffic;
    sg::WaypointRacer racing;
    sg::CourseJudge judge;
    sg::SeededRandom random{1};
    std::unique_ptr<sg::Engine> engine;

    RaceWorld()
    {
        sg::Services services;
        services.vehicles = &vehicles;
        services.traffic = &traffic;
        services.racingAi = &racing;
        services.parkingJudge = &judge;
        services.random = &random;
        engine = std::make_unique<sg::Engine>(services);
        vehicles.Attach(*engine);
        traffic.Attach(*engine);
        racing.Attach(*engine);
        judge.Attach(*engine);
        engine->clock.fixedDeltaTime = kFrame;
        engine->resources.SetAssetRoot((std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string());
        sg::RegisterGame(*engine);
        engine->Store().SetInt("CarN", 1);
        engine->Store().SetInt("DayNight", 4);
        engine->LoadSceneNow(2);
        for (int i = 0; i < 120; ++i) engine->Frame(kFrame);
        if (auto* manager = engine->FindObjectOfType<sg::StreetRaceManager>()) {
            manager->_raceCourse = "StreetRace";
            manager->_spawnRace = engine->Find("StreetRace Grid");
            manager->StartRace();
        }
        // Past the lights, and a few seconds into the race.
        engine->input.SetAxis("throttle", 1);
        for (int i = 0; i < 60 * 8; ++i) engine->Frame(kFrame);
    }
};

void BM_WorldRaceFrame(benchmark::State& state)
{
    RaceWorld world;
    const long long before = g_allocations.load();
    for (auto _ : state) world.engine->Frame(kFrame);
    state.counters["race_started"] = world.racing.RaceStarted() ? 1 : 0;
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_WorldRaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
