// One engine frame with 1,000 objects of 3 components each, against a bare loop of the same
// virtual calls on the same components, so the engine's own overhead per callback can be read off.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace {

int g_sink = 0;

class Busy : public sg::Component {
    SG_COMPONENT(Busy)
public:
    int n = 0;
    void FixedUpdate() override { ++n; }
    void Update() override { n += 2; }
    void LateUpdate() override { g_sink += n & 1; }
};

constexpr int kObjects = 1000;
constexpr int kPerObject = 3;

void BM_EngineFrame(benchmark::State& state)
{
    sg::Engine engine;
    engine.Scenes().Register(0, "Bench", [](sg::Scene& s) {
        for (int i = 0; i < kObjects; ++i) {
            sg::GameObject* o = s.CreateObject("o");
            for (int k = 0; k < kPerObject; ++k) o->AddComponent<Busy>();
        }
    });
    engine.LoadSceneNow(0);
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f); // one fixed step + update + late update per frame
    state.counters["ns_per_callback"] = benchmark::Counter(
        double(state.iterations()) * kObjects * kPerObject * 3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same components, called directly: what the frame would cost with no engine at all.
void BM_BareVirtualLoop(benchmark::State& state)
{
    sg::Engine engine;
    engine.Scenes().Register(0, "Bench", [](sg::Scene& s) {
        for (int i = 0; i < kObjects; ++i) {
            sg::GameObject* o = s.CreateObject("o");
            for (int k = 0; k < kPerObject; ++k) o->AddComponent<Busy>();
        }
    });
    engine.LoadSceneNow(0);
    std::vector<sg::Component*> list = engine.ActiveScene()->ComponentsInOrder();
    for (auto _ : state) {
        for (sg::Component* c : list) c->FixedUpdate();
        for (sg::Component* c : list) c->Update();
        for (sg::Component* c : list) c->LateUpdate();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_callback"] = benchmark::Counter(
        double(state.iterations()) * kObjects * kPerObject * 3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

// The engine's own overlap search (the headless double of a physics backend): N moving bodies, each
// with a solid box and a trigger zone, drifting along a street of N/10 static boxes. The cost per
// body should stay flat as N grows.
void BM_OverlapDouble(benchmark::State& state)
{
    const int bodies = int(state.range(0));
    sg::Engine engine;
    std::vector<sg::GameObject*> moving;
    engine.Scenes().Register(0, "Bench", [bodies, &moving](sg::Scene& s) {
        for (int i = 0; i < bodies / 10; ++i) {
            sg::GameObject* o = s.CreateObject("static");
            o->localPosition = {float(i) * 20.0f, 0, 8};
            o->AddComponent<sg::Collider>()->size = {10, 4, 4};
        }
        for (int i = 0; i < bodies; ++i) {
            sg::GameObject* o = s.CreateObject("body");
            o->localPosition = {float(i) * 2.0f, 0, float(i % 4) * 3.0f};
            o->localRotation = sg::Quat::Euler(0, float(i % 7) * 10.0f, 0);
            o->AddComponent<sg::Rigidbody>();
            o->AddComponent<sg::Collider>()->size = {1.9f, 1.4f, 4.3f};
            sg::GameObject* zone = s.CreateObject("zone", o);
            auto* c = zone->AddComponent<sg::Collider>();
            c->isTrigger = true;
            c->size = {7, 2, 8};
            moving.push_back(o);
        }
    });
    engine.clock.fixedDeltaTime = 1.0f / 60.0f;
    engine.LoadSceneNow(0);
    engine.Frame(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        const float shift = (frame++ % 120) < 60 ? 0.05f : -0.05f;
        for (sg::GameObject* o : moving) o->localPosition += sg::Vec3{shift, 0, 0};
        engine.Frame(1.0f / 60.0f);
    }
    state.counters["ns_per_body"] = benchmark::Counter(double(state.iterations()) * bodies,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OverlapDouble)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Rays through a town of fixed boxes (the argument: how many, 300 about the designed city's count)
// with 32 cars driving about: short sight lines at eye height, the kind a plate's text or the police
// cast, and a ray down to the road. A ray should cost the same in any size of town; the same rays
// testing every collider show what the grid saves.
struct RayTown {
    sg::Engine engine;
    std::vector<sg::GameObject*> cars;
    struct Ray {
        sg::Vec3 origin, direction;
        float reach;
    };
    std::vector<Ray> rays;

    explicit RayTown(int boxes)
    {
        const int side = int(std::ceil(std::sqrt(float(boxes))));
        engine.Scenes().Register(0, "Town", [&](sg::Scene& s) {
            unsigned seed = 1;
            auto next = [&seed] {
                seed = seed * 1664525u + 1013904223u;
                return float(seed >> 8) / float(1u << 24);
            };
            for (int i = 0; i < boxes; ++i) {
                sg::GameObject* o = s.CreateObject("building");
                const float h = 3 + 12 * next();
                o->localPosition = {float(i % side) * 16.0f, h / 2, float(i / side) * 16.0f};
                o->localRotation = sg::Quat::Euler(0, 20 * next(), 0);
                o->AddComponent<sg::Collider>()->size = {4 + 6 * next(), h, 4 + 6 * next()};
            }
            for (int i = 0; i < 32; ++i) {
                sg::GameObject* o = s.CreateObject("car");
                o->localPosition = {8 + float(i % 8) * 16.0f, 0.8f, 8 + float(i / 8) * 16.0f};
                o->AddComponent<sg::Rigidbody>()->isKinematic = true;
                o->AddComponent<sg::Collider>()->size = {1.9f, 1.4f, 4.3f};
                cars.push_back(o);
            }
            const float span = float(side) * 16.0f;
            for (int i = 0; i < 1024; ++i) {
                const sg::Vec3 at{span * next(), 1.5f, span * next()};
                const float a = 6.2832f * next();
                if (i % 4 == 3) rays.push_back({at + sg::Vec3{0, 1, 0}, {0, -1, 0}, 3});
                else rays.push_back({at, {std::cos(a), -0.05f, std::sin(a)}, 5 + 25 * next()});
            }
        });
        engine.clock.fixedDeltaTime = 1.0f / 60.0f;
        engine.LoadSceneNow(0);
        engine.Frame(1.0f / 60.0f);
    }

    template <class Cast> void Run(benchmark::State& state, Cast cast)
    {
        std::size_t i = 0;
        int hits = 0;
        for (auto _ : state) {
            // The cars move between rays, as they do between frames.
            sg::GameObject* car = cars[i % cars.size()];
            car->localPosition += sg::Vec3{(i / cars.size()) % 2 ? 0.1f : -0.1f, 0, 0};
            const Ray& r = rays[i++ % rays.size()];
            sg::RaycastHit hit;
            hits += cast(r.origin, r.direction, hit, r.reach) ? 1 : 0;
        }
        state.counters["hit_share"] = double(hits) / double(state.iterations());
        state.counters["ns_per_ray"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
};

void BM_Raycast(benchmark::State& state)
{
    RayTown town(int(state.range(0)));
    const sg::PhysicsWorld& physics = town.engine.physics;
    town.Run(state, [&](const sg::Vec3& o, const sg::Vec3& d, sg::RaycastHit& hit, float reach) { return physics.Raycast(o, d, hit, reach); });
}
BENCHMARK(BM_Raycast)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kNanosecond);

void BM_RaycastEveryCollider(benchmark::State& state)
{
    RayTown town(int(state.range(0)));
    const sg::PhysicsWorld& physics = town.engine.physics;
    town.Run(state, [&](const sg::Vec3& o, const sg::Vec3& d, sg::RaycastHit& hit, float reach) {
        return physics.RaycastEveryCollider(o, d, hit, reach);
    });
}
BENCHMARK(BM_RaycastEveryCollider)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kNanosecond);

} // namespace
