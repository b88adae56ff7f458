// The driving sound as the sound device asks for it: one block of 1024 stereo frames (23 ms at
// 44.1 kHz) with the engine, tyres, wind, turbo, nitrous and a siren all sounding, and the game's
// once-a-frame update of what it follows. Allocations are counted over the timed blocks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "allocation_count.h"
#include "backends/audio/driving_synth.h"

namespace {

void BM_DrivingSynthBlock(benchmark::State& state)
{
    sg::DrivingSynth synth(44100);
    sg::DrivingSound s;
    s.engineOn = true;
    s.maxRpm = 7000;
    s.load = 1;
    s.slip = 0.7f;
    s.boost = 0.8f;
    s.nitrous = true;
    s.siren = 0.5f;
    std::vector<std::int16_t> block(2 * 1024);
    float rpm = 900;
    const long long before = AllocationCount();
    for (auto _ : state) {
        rpm = rpm > 6800 ? 900 : rpm + 37;
        s.rpm = rpm;
        s.speedKmh = rpm / 40;
        synth.Set(s);
        synth.RenderStereo(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["allocs_per_block"] = double(AllocationCount() - before) / double(state.iterations());
    // Seconds of one core per second of sound.
    state.counters["cpu_per_audio_second"] = benchmark::Counter(double(state.iterations()) * 1024.0 / 44100.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrivingSynthBlock)->Unit(benchmark::kMicrosecond);

} // namespace
