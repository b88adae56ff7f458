// One physics step of the Bullet car-controller kit: the player's car with 50 other cars driving
// on a road between walls, and one car alone. The step includes the cars' raycast wheels, tyres
// and aids, the Bullet world, the car objects' transforms and the contact reports to the engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/bullet/bullet_vehicle_kit.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

void Solid(sg::Scene& scene, const char* name, const char* tag, sg::Vec3 center, sg::Vec3 size)
{
    sg::GameObject* o = scene.CreateObject(name);
    o->tag = tag;
    o->localPosition = center;
    o->AddComponent<sg::Collider>()->size = size;
}

struct Traffic {
    sg::BulletVehicleKit kit; // outlives the engine
    std::unique_ptr<sg::Engine> engine;

    explicit Traffic(int others)
    {
        sg::Services services;
        services.vehicles = &kit;
        engine = std::make_unique<sg::Engine>(services);
        kit.Attach(*engine);
        engine->Scenes().Register(0, "Bench", [](sg::Scene& s) {
            Solid(s, "Road", "Road", {0, -0.5f, 6000}, {120, 1, 12400});
            Solid(s, "Wall Left", "Wall", {-60, 1, 6000}, {1, 2, 12400});
            Solid(s, "Wall Right", "Wall", {60, 1, 6000}, {1, 2, 12400});
        });
        engine->LoadSceneNow(0);
        sg::Scene& scene = *engine->ActiveScene();
        for (int i = 0; i <= others; ++i) {
            // The others in a grid five cars wide, 10 m apart across and 16 m along the road; the
            // faster player in a lane of its own.
            sg::GameObject* car = scene.CreateObject(i == 0 ? "Player(Clone)" : "Traffic " + std::to_string(i));
            car->tag = i == 0 ? "Player" : "Car";
            const int k = i - 1;
            car->localPosition = i == 0 ? sg::Vec3{-40, 0, 0} : sg::Vec3{float(k % 5) * 10 - 20, 0, float(k / 5) * 16};
            car->AddComponent<sg::Rigidbody>();
            auto* body = car->AddComponent<sg::Collider>();
            body->center = {0, 0.8f, 0};
            body->size = {1.8f, 1.0f, 4.3f};
            sg::VehicleDesign design;
            if (i > 0) design.settings.maximumSpeed = 120;
            sg::VehicleController& v = kit.CreateVehicle(*car, design);
            sg::DriverInput in;
            in.throttle = i == 0 ? 1.0f : 0.6f;
            v.SetDriverInput(in);
            if (i == 0) kit.SetPlayerVehicle(&v);
        }
        // Settled on their springs and rolling.
        for (int i = 0; i < 120; ++i) StepOnce();
    }

    void StepOnce()
    {
        kit.Step(kStep);
        engine->physics.Dispatch();
    }
};

void Run(benchmark::State& state, int others)
{
    Traffic traffic(others);
    for (auto _ : state) {
        traffic.kit.Step(kStep);
        // The engine's dispatch of the reported contacts belongs to its own step, not the kit's.
        state.PauseTiming();
        traffic.engine->physics.Dispatch();
        state.ResumeTiming();
    }
    state.counters["cars"] = double(others + 1);
}

void BM_VehicleStep_PlayerAnd50Cars(benchmark::State& state) { Run(state, 50); }
void BM_VehicleStep_OneCar(benchmark::State& state) { Run(state, 0); }

BENCHMARK(BM_VehicleStep_PlayerAnd50Cars)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_VehicleStep_OneCar)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
