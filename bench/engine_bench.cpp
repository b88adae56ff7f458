// One engine frame with 1,000 objects of 3 components each, against a bare loop of the same
// virtual calls on the same components, so the engine's own overhead per callback can be read off.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine.h"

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

} // namespace
