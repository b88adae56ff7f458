#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/script_runner.h"
#include "backends/fribidi/fribidi_shaper.h"
#include "backends/headless/fixed_device.h"
#include "backends/headless/headless_codec.h"
#include "backends/headless/json_list_text.h"
#include "backends/headless/recording_browser.h"
#include "backends/headless/seeded_random.h"
#include "backends/sqlite/sqlite_store.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "scenes/game.h"

namespace sg {
namespace {

struct Options {
    std::string script;
    std::string store;
    std::string assets = SG_ASSET_DIR;
    std::string systemLanguage;
    std::string now;
    unsigned seed = 0;
    int fps = 60;
    bool headless = false;
    bool seedGiven = false;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: streetgarage [--headless SCRIPT] [--store PATH] [--seed N] [--fps N]\n"
                 "                    [--system-language NAME] [--now YYYY-MM-DDTHH:MM:SS] [--assets DIR]\n");
}

bool ParseArgs(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "streetgarage: %s needs a value\n", argv[i]);
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
            if (!value(o.script)) return false;
        } else if (a == "--store") {
            if (!value(o.store)) return false;
        } else if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--system-language") {
            if (!value(o.systemLanguage)) return false;
        } else if (a == "--now") {
            if (!value(o.now)) return false;
        } else if (a == "--seed" || a == "--fps") {
            if (!value(v)) return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (*end || n < 0 || (a == "--fps" && (n < 1 || n > 1000))) {
                std::fprintf(stderr, "streetgarage: bad value for %.*s: %s\n", int(a.size()), a.data(), v.c_str());
                return false;
            }
            if (a == "--seed") {
                o.seed = unsigned(n);
                o.seedGiven = true;
            } else {
                o.fps = int(n);
            }
        } else {
            std::fprintf(stderr, "streetgarage: unknown option %.*s\n", int(a.size()), a.data());
            return false;
        }
    }
    return true;
}

int PlayScript(const Options& o, const std::string& storePath)
{
    std::unique_ptr<SaveStore> store = OpenSaveStore(storePath);
    FribidiShaper shaper;
    RecordingBrowser browser;
    FixedDevice device;
    if (!o.now.empty() && !device.SetNow(o.now)) {
        std::fprintf(stderr, "streetgarage: bad --now %s (want YYYY-MM-DDTHH:MM:SS)\n", o.now.c_str());
        return 2;
    }
    if (!o.systemLanguage.empty()) device.SetSystemLanguage(o.systemLanguage);
    SeededRandom random(o.seedGiven ? o.seed : 1);
    HeadlessCodec codec;
    JsonListText listText;
    Services services;
    services.store = store.get();
    services.shaper = &shaper;
    services.browser = &browser;
    services.device = &device;
    services.random = &random;
    services.codec = &codec;
    services.listText = &listText;
    Engine engine(services);
    // The device clock follows the virtual clock, so a scripted run sees time pass.
    engine.AddFrameHook([&device](float dt) { device.Advance(dt); });
    engine.clock.fixedDeltaTime = 1.0f / 60.0f;
    engine.resources.SetAssetRoot(o.assets);
    RegisterGame(engine);
    ScriptRunner runner(engine, std::cout, o.fps);
    return runner.RunFile(o.script);
}

} // namespace

int RunApp(int argc, char** argv)
{
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        Usage();
        return 2;
    }
    if (o.headless) return PlayScript(o, o.store.empty() ? DefaultStorePath() : o.store);
    // Until the desktop runtime exists the program plays the demo on a throw-away store, so a
    // demo run never touches the player's save.
    std::cout << "No desktop window yet: playing the headless demo script.\n";
    o.script = o.assets + "/scripts/demo.txt";
    return PlayScript(o, ":memory:");
}

} // namespace sg
