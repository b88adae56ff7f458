// The game's data files: any text in place of world.json or garage.json is refused by the asset
// check with a message, or builds its scene (the city, or the garage hub) without fault. The first
// byte picks the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "backends/headless/test_vehicle_kit.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "scenes/asset_check.h"
#include "scenes/game.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sg::SetLogSink([](sg::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool world = data[0] % 2 == 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    sg::TestVehicleKit vehicles; // the kit outlives the engine
    sg::Services services;
    services.vehicles = &vehicles;
    sg::Engine engine(services);
    engine.resources.SetAssetRoot(SG_ASSET_DIR);
    engine.resources.RegisterText(world ? "world.json" : "garage.json", text);
    const std::string problem = sg::CheckAssets(engine.resources);
    if (!problem.empty()) {
        if (problem.find(world ? "world.json" : "garage.json") != 0) __builtin_trap(); // the file is named
        return 0;
    }
    sg::RegisterGame(engine);
    engine.Store().SetInt("CarN", 1);
    engine.LoadSceneNow(world ? 2 : 1);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    return 0;
}
