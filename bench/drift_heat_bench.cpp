// The drift heat map as it grows with the profile's drives (200, 2,000 and the 20,000-cell cap):
// what one drift payment costs (its cell painted on the map's picture), what the periodic write of
// the stored map costs, and a whole repaint (when the hottest cell has grown by a quarter).
// Allocations are counted over the timed payments.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "allocation_count.h"
#include "core/keys.h"
#include "platform/engine.h"
#include "world/drift_heat_map.h"

namespace {

/// A map of `cells` cells in a square around the origin, read by a city scene's heat map.
struct HeatCity {
    sg::Engine engine{sg::Services{}};
    sg::DriftHeatMap* map = nullptr;
    int side = 1;

    explicit HeatCity(int cells)
    {
        while (side * side < cells) ++side;
        sg::DriftHeat heat;
        for (int i = 0; i < cells; ++i)
            heat.Add(float(i % side - side / 2) * sg::DriftHeat::kCellMetres, float(i / side - side / 2) * sg::DriftHeat::kCellMetres,
                     100 + i % 900);
        heat.Add(0, 0, 1000000); // one cell far hotter, so the payments below never rescale the colours
        engine.Store().SetString(sg::keys::kDriftHeat, heat.Format());
        engine.Scenes().Register(0, "City", [this](sg::Scene& s) { map = s.CreateObject("DriftHeatMap")->AddComponent<sg::DriftHeatMap>(); });
        engine.LoadSceneNow(0);
        engine.Frame(1.0f / 60);
    }
    /// The world point of the i-th cell paid for, spread over the cells the map's picture shows.
    float X(int i) const { return Spread(i * 37); }
    float Z(int i) const { return Spread(i * 91); }
    float Spread(int k) const
    {
        const int shown = std::min(side, 31);
        return float(k % shown - shown / 2) * sg::DriftHeat::kCellMetres + 3;
    }
};

void BM_DriftHeatPayment(benchmark::State& state)
{
    HeatCity city(int(state.range(0)));
    int i = 0;
    const long long before = AllocationCount();
    for (auto _ : state) city.map->EarnedAt(city.X(i), city.Z(i), 5), ++i;
    state.counters["allocs/payment"] = double(AllocationCount() - before) / double(state.iterations());
    state.counters["cells"] = double(city.map->heat.cells.size());
}
BENCHMARK(BM_DriftHeatPayment)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_DriftHeatSave(benchmark::State& state)
{
    HeatCity city(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        city.map->EarnedAt(city.X(i), city.Z(i), 5), ++i;
        city.map->Save();
    }
    state.counters["bytes"] = double(city.engine.Store().GetString(sg::keys::kDriftHeat).size());
}
BENCHMARK(BM_DriftHeatSave)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_DriftHeatRepaint(benchmark::State& state)
{
    HeatCity city(int(state.range(0)));
    sg::Texture picture("heat", 128, 128);
    for (auto _ : state) city.map->heat.Paint(picture, city.map->halfSpan);
}
BENCHMARK(BM_DriftHeatRepaint)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
