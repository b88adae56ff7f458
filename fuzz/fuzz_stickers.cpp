// The sticker list record as the garage reads it back: any stored text in a car's sticker entry
// is shown as stickers, or kept aside as damaged, without fault. Runs the real hub and its car.
#include <cstddef>
#include <cstdint>
#include <string>

#include "backends/headless/json_list_text.h"
#include "backends/headless/test_vehicle_kit.h"
#include "customise/sticker.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "scenes/game.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sg::SetLogSink([](sg::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    sg::TestVehicleKit vehicles; // the kits outlive the engine
    sg::JsonListText listText;
    sg::Services services;
    services.vehicles = &vehicles;
    services.listText = &listText;
    sg::Engine engine(services);
    engine.resources.SetAssetRoot(SG_ASSET_DIR);
    sg::RegisterGame(engine);
    sg::SaveStore& store = engine.Store();
    store.SetInt("CarN", 1);
    store.SetInt("Up3", 1);
    store.SetInt("FirstStart0", 1);
    engine.LoadSceneNow(1);
    engine.Frame(1.0f / 60.0f);
    std::vector<sg::Sticker*> stickers;
    engine.ActiveScene()->FindObjectsOfType(stickers, true);
    if (stickers.empty()) __builtin_trap(); // the garage's car no longer carries its stickers: fix this target
    for (sg::Sticker* sticker : stickers) {
        store.SetString(sticker->Car_Item_Name, text);
        sticker->LoadAll();
    }
    for (int i = 0; i < 2; ++i) engine.Frame(1.0f / 60.0f);
    return 0;
}
