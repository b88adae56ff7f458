// Flash wear of a drive: bytes the save store writes to its file (write-ahead log and checkpoints)
// per minute of steady driving in the free-roam world, with the dirt level changing every frame.
// Counted from the process's own write calls (/proc/self/io), so every byte SQLite wrote is in it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backends/bullet/bullet_vehicle_kit.h"
#include "backends/headless/faulty_store.h"
#include "backends/headless/seeded_random.h"
#include "backends/sqlite/sqlite_store.h"
#include "backends/traffic/lane_traffic.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "scenes/game.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// Scans the name and value pairs until the "wchar:" entry, a running total for the whole process,
// so only the difference between two calls is meaningful. Returns -1 if the file can't be read or
// has no such entry.
std::int64_t BytesWrittenByThisProcess()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    std::int64_t value = 0;
    while (io >> name >> value)
        if (name == "wchar:") return value;
    return -1;
}

void BM_StoreBytesPerMinuteOfDriving(benchmark::State& state)
{
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "sg-wear-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const double minutes = 2;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying the folder gives each iteration a new database.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Shared with the backend, so its write count stays readable after the store takes
        // ownership of the backend.
        auto control = std::make_shared<sg::FaultyStoreBackend::Control>();
        sg::SaveStore store(std::make_unique<sg::FaultyStoreBackend>(sg::SqliteStoreBackend::Open((dir / "save.db").string()), control));
        {
            sg::BulletVehicleKit vehicles; // the kits outlive the engine
            sg::LaneTraffic traffic;
            sg::SeededRandom random{1};
            sg::Services services;
            services.store = &store;
            services.vehicles = &vehicles;
            services.traffic = &traffic;
            services.random = &random;
            sg::Engine engine(services);
            vehicles.Attach(engine);
            traffic.Attach(engine);
            engine.clock.fixedDeltaTime = kFrame;
            engine.resources.SetAssetRoot((fs::path(__FILE__).parent_path().parent_path() / "assets").string());
            sg::RegisterGame(engine);
            store.SetInt("CarN", 1);
            engine.LoadSceneNow(2);
            // Two simulated seconds at rest, then one under throttle, keep the writes of loading
            // and pulling away out of the baseline.
            for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
            engine.input.SetAxis("throttle", 0.4f);
            engine.input.SetAxis("steer", 0.3f);
            for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
            const std::int64_t before = BytesWrittenByThisProcess();
            const int writes = control->writes;
            state.ResumeTiming();
            // 2 * 60 * 60 = 7200 frames of 1/60 s, which is two minutes of game time however long
            // they take to run.
            for (int i = 0; i < int(minutes * 60 * 60); ++i) engine.Frame(kFrame);
            state.PauseTiming();
            // Read before the engine and store are torn down, so their closing writes are not
            // counted.
            state.counters["bytes_per_minute"] = double(BytesWrittenByThisProcess() - before) / minutes;
            state.counters["transactions_per_minute"] = double(control->writes - writes) / minutes;
        }
        // The timer must be running again when the loop takes its next step.
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
// The counters are assigned, not summed, so further iterations would only overwrite them.
BENCHMARK(BM_StoreBytesPerMinuteOfDriving)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
