// The headless script runner on the whole game: any script is played or stopped with an error,
// never a crash. Scripts that would run for more than ten seconds of game time are skipped, so
// each input stays fast; the commands themselves are what is under test.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_runner.h"
#include "backends/headless/fake_color_picker.h"
#include "backends/headless/fake_http.h"
#include "backends/headless/fake_minimap.h"
#include "backends/headless/fixed_device.h"
#include "backends/headless/headless_codec.h"
#include "backends/headless/json_list_text.h"
#include "backends/headless/passthrough_shaper.h"
#include "backends/headless/recording_browser.h"
#include "backends/headless/seeded_random.h"
#include "backends/headless/test_vehicle_kit.h"
#include "backends/traffic/lane_traffic.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "scenes/game.h"

namespace {

constexpr int kFps = 60;
constexpr long long kMaxFrames = 600;

struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

// The frames a script asks for, counted before it runs.
long long FramesAskedFor(std::string_view script)
{
    long long frames = 0;
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string error;
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
        words.clear();
        if (!sg::TokenizeScriptLine(line, words, quoted, error) || words.empty()) continue;
        const double n = words.size() > 1 ? std::strtod(words[1].c_str(), nullptr) : 1;
        if (!(n >= 0 && n < 1e9)) return kMaxFrames + 1;
        if (words[0] == "frames") frames += (long long)n;
        else if (words[0] == "wait") frames += (long long)(n * kFps) + 1;
        else frames += 2; // start, click and the rest run a frame or two at most
        if (frames > kMaxFrames) break;
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sg::SetLogSink([](sg::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    if (FramesAskedFor(script) > kMaxFrames) return -1; // not kept in the corpus

    sg::TestVehicleKit vehicles; // the kits outlive the engine
    sg::LaneTraffic traffic;
    sg::SaveStore store;
    sg::PassthroughShaper shaper;
    sg::RecordingBrowser browser;
    sg::FixedDevice device;
    sg::SeededRandom random(1);
    sg::HeadlessCodec codec;
    sg::JsonListText listText;
    sg::FakeMinimap minimap;
    sg::FakeCompass compass;
    sg::FakeColorPicker picker;
    sg::FakeHttp http;
    sg::Services services;
    services.store = &store;
    services.shaper = &shaper;
    services.browser = &browser;
    services.device = &device;
    services.random = &random;
    services.codec = &codec;
    services.listText = &listText;
    services.vehicles = &vehicles;
    services.traffic = &traffic;
    services.minimap = &minimap;
    services.compass = &compass;
    services.colorPicker = &picker;
    services.http = &http;
    sg::Engine engine(services);
    traffic.Attach(engine);
    engine.AddFrameHook([&http](float) { http.Poll(); });
    engine.clock.fixedDeltaTime = 1.0f / kFps;
    engine.resources.SetAssetRoot(SG_ASSET_DIR);
    sg::RegisterGame(engine);

    NullBuffer nothing;
    std::ostream out(&nothing);
    sg::ScriptRunner runner(engine, out, kFps);
    runner.pickColor = [&picker](const sg::Color& c) { picker.Pick(c); };
    runner.Run(script);
    return 0;
}
