// The generated car models: how long one model's meshes take to make (once per model, on its
// first spawn) and how many vertices they come to, per body style.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "scenes/car_mesh.h"
#include "scenes/car_roster.h"

namespace {

const std::vector<sg::CarSpec>& Roster()
{
    static const std::vector<sg::CarSpec> roster = [] {
        std::ifstream in(std::string(SG_ASSET_DIR) + "/cars.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        return sg::ParseRoster(text.str(), error).value_or(std::vector<sg::CarSpec>{});
    }();
    return roster;
}

void BM_BuildCarMeshes(benchmark::State& state)
{
    const auto& roster = Roster();
    const sg::CarSpec& spec = roster[std::size_t(state.range(0)) % roster.size()];
    int vertices = 0;
    for (auto _ : state) {
        sg::CarMeshes m = sg::BuildCarMeshes(spec);
        vertices = m.vertices;
        benchmark::DoNotOptimize(m);
    }
    state.SetLabel(spec.name);
    state.counters["vertices"] = vertices;
}
// A hatch, a sedan, a coupe, an SUV, a pickup, a van and a sports car.
BENCHMARK(BM_BuildCarMeshes)->Arg(1)->Arg(3)->Arg(4)->Arg(9)->Arg(10)->Arg(19)->Arg(25)->Unit(benchmark::kMicrosecond);

} // namespace
