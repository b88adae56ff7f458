// One engine frame with 1,000 objects of 3 components each, against a bare loop of the same
// virtual calls, so the engine's own overhead per callback can be read off.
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

struct Bare {
    virtual ~Bare() = default;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void LateUpdate() = 0;
};
struct BareBusy : Bare {
    int n = 0;
    void FixedUpdate() override { ++n; }
    void Update() override { n += 2; }
    void LateUpdate() override { g_sink += n & 1; }
};

void BM_BareVirtualLoop(benchmark::State& state)
{
    std::vector<std::unique_ptr<Bare>> owned;
    std::vector<Bare*> list;
    for (int i = 0; i < kObjects * kPerObject; ++i) {
        owned.push_back(std::make_unique<BareBusy>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (Bare* b : list) b->FixedUpdate();
        for (Bare* b : list) b->Update();
        for (Bare* b : list) b->LateUpdate();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_callback"] = benchmark::Counter(
        double(state.iterations()) * kObjects * kPerObject * 3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

} // namespace
