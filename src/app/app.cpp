#include "app/app.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <sstream>

#include "app/desktop/desktop_bench.h"
#include "app/desktop/desktop_runtime.h"
#include "app/replay_file.h"
#include "app/run_recorder.h"
#include "app/script_runner.h"
#include "backends/bullet/bullet_vehicle_kit.h"
#include "backends/curl/curl_http.h"
#include "backends/fribidi/fribidi_shaper.h"
#include "backends/headless/dev_ad_network.h"
#include "backends/headless/fake_permissions.h"
#include "backends/headless/fake_gallery.h"
#include "backends/headless/folder_browser.h"
#include "backends/headless/folder_gallery.h"
#include "backends/mpg123/mpg123_music.h"
#include "backends/headless/fake_color_picker.h"
#include "backends/headless/fake_http.h"
#include "backends/headless/fixed_device.h"
#include "backends/gltf/gltf_models.h"
#include "backends/headless/headless_codec.h"
#include "backends/headless/json_list_text.h"
#include "backends/headless/recording_browser.h"
#include "backends/headless/seeded_random.h"
#include "backends/sqlite/sqlite_store.h"
#include "backends/headless/fake_minimap.h"
#include "backends/parking/course_judge.h"
#include "backends/racing/waypoint_racer.h"
#include "backends/traffic/lane_traffic.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/kits/clipboard.h"
#include "platform/kits/tilt_sensor.h"
#include "platform/kits/color_picker.h"
#include "platform/kits/screen_capture.h"
#include "platform/log.h"
#include "core/keys.h"
#include "online/web_service.h"
#include "platform/save_store.h"
#include "platform/touch_driving.h"
#include "scenes/asset_check.h"
#include "scenes/game.h"

namespace sg {
namespace {

struct Options {
    std::string script;
    std::string store;
    std::string assets = SG_ASSET_DIR;
    std::string systemLanguage;
    std::string now;
    std::string font;
    std::string serviceUrl;
    std::string serviceCa;
    std::string musicFolder;
    std::string picturesFolder;
    std::string record;
    std::string replay;
    unsigned seed = 0;
    int fps = 60;
    int width = 0, height = 0; ///< --window; 0: the desktop's default and the reference canvas headless
    float dpi = 0;
    SafeInsets safe;           ///< in pixels
    bool touch = false;
    int benchFrames = 0;
    int benchQuality = -1; ///< only this quality level (0..2); -1: all, then the extra cases
    bool headless = false;
    bool gles = true;
    bool seedGiven = false;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: streetgarage [SCRIPT | --headless SCRIPT] [--store PATH] [--seed N] [--fps N] [--record FILE]\n"
                 "       streetgarage [--headless] --replay FILE\n"
                 "                    [--system-language NAME] [--now YYYY-MM-DDTHH:MM:SS] [--assets DIR]\n"
                 "                    [--font FILE.ttf] [--gl] [--bench-frames N [--bench-quality 0|1|2]]\n"
                 "                    [--window WIDTHxHEIGHT] [--dpi N] [--safe-area LEFT,TOP,RIGHT,BOTTOM] [--touch]\n"
                 "                    [--service-url https://HOST[:PORT]] [--service-ca CA.pem] [--music-folder DIR]\n"
                 "                    [--pictures-folder DIR]\n");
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
            // `--headless --replay FILE` plays a recording rather than a script.
            if (i + 1 < argc && std::string_view(argv[i + 1]) == "--replay") continue;
            if (!value(o.script)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
        } else if (a == "--store") {
            if (!value(o.store)) return false;
        } else if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--music-folder") {
            if (!value(o.musicFolder)) return false;
        } else if (a == "--pictures-folder") {
            if (!value(o.picturesFolder)) return false;
        } else if (a == "--system-language") {
            if (!value(o.systemLanguage)) return false;
        } else if (a == "--now") {
            if (!value(o.now)) return false;
        } else if (a == "--font") {
            if (!value(o.font)) return false;
        } else if (a == "--service-url") {
            if (!value(o.serviceUrl)) return false;
            if (HttpsOrigin(o.serviceUrl).empty()) {
                std::fprintf(stderr, "streetgarage: --service-url wants an https origin, not %s\n", o.serviceUrl.c_str());
                return false;
            }
        } else if (a == "--service-ca") {
            if (!value(o.serviceCa)) return false;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--gl") {
            o.gles = false;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--window") {
            if (!value(v)) return false;
            const auto x = v.find('x');
            o.width = x == std::string::npos ? 0 : std::atoi(v.substr(0, x).c_str());
            o.height = x == std::string::npos ? 0 : std::atoi(v.substr(x + 1).c_str());
            // Landscape only (the game is played that way), up to a little beyond 21:9.
            if (o.width < 320 || o.height < 240 || o.width > 8192 || o.height > 8192 || o.width < o.height ||
                o.width * 9 > o.height * 24) {
                std::fprintf(stderr, "streetgarage: --window wants a landscape WIDTHxHEIGHT up to 8:3, not %s\n", v.c_str());
                return false;
            }
        } else if (a == "--dpi") {
            if (!value(v)) return false;
            o.dpi = float(std::atof(v.c_str()));
            if (!(o.dpi >= 50 && o.dpi <= 1000)) {
                std::fprintf(stderr, "streetgarage: bad value for --dpi: %s\n", v.c_str());
                return false;
            }
        } else if (a == "--safe-area") {
            if (!value(v)) return false;
            float* sides[] = {&o.safe.left, &o.safe.top, &o.safe.right, &o.safe.bottom};
            std::size_t at = 0;
            for (float* side : sides) {
                const std::size_t comma = v.find(',', at);
                *side = float(std::atof(v.substr(at, comma == std::string::npos ? std::string::npos : comma - at).c_str()));
                if (*side < 0 || *side > 400) {
                    std::fprintf(stderr, "streetgarage: bad value for --safe-area: %s\n", v.c_str());
                    return false;
                }
                at = comma == std::string::npos ? v.size() : comma + 1;
            }
        } else if (a == "--bench-frames") {
            if (!value(v)) return false;
            o.benchFrames = std::atoi(v.c_str());
            if (o.benchFrames < 1) {
                std::fprintf(stderr, "streetgarage: bad value for --bench-frames: %s\n", v.c_str());
                return false;
            }
        } else if (a == "--bench-quality") {
            if (!value(v)) return false;
            if (v != "0" && v != "1" && v != "2") {
                std::fprintf(stderr, "streetgarage: bad value for --bench-quality: %s\n", v.c_str());
                return false;
            }
            o.benchQuality = v[0] - '0';
        } else if (!a.empty() && a[0] != '-' && o.script.empty()) {
            o.script = a;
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
    if (!o.replay.empty() && (!o.script.empty() || !o.record.empty())) {
        std::fprintf(stderr, "streetgarage: --replay plays a recording alone (no script, no --record)\n");
        return false;
    }
    return true;
}

/// The device clock as a --now text.
std::string NowText(const Device& device)
{
    const LocalTime t = device.LocalNow();
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return b;
}

/// The drawn screen for screenshots: the window's last frame, or in a headless run a plain dark
/// picture of the canvas's shape, so the save path runs the same.
class ProgramScreen : public ScreenCapture {
public:
    ProgramScreen(DesktopRuntime* desktop, const Codec& codec, std::string dataFolder)
        : m_desktop(desktop), m_codec(codec), m_dataFolder(std::move(dataFolder)) {}
    void KeepNextFrame() override
    {
        if (m_desktop) m_desktop->KeepNextFrame();
    }
    std::optional<Picture> ReadScreen() override
    {
        Picture p;
        if (m_desktop) p = m_desktop->ReadScreen();
        else {
            p.width = 128;
            p.height = 72;
            p.rgba.assign(std::size_t(p.width * p.height) * 4, 24);
        }
        for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
        if (p.width <= 0 || p.height <= 0) return std::nullopt;
        return p;
    }
    bool WriteScreen(std::string_view name) override
    {
        if (!m_desktop || m_dataFolder.empty()) return true;
        std::optional<Picture> p = ReadScreen();
        std::optional<std::vector<std::uint8_t>> png = p ? m_codec.EncodePng(*p) : std::nullopt;
        if (!png) return false;
        std::ofstream out(m_dataFolder + "/" + std::string(name) + ".png", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        return bool(out);
    }

private:
    DesktopRuntime* m_desktop;
    const Codec& m_codec;
    std::string m_dataFolder;
};

/// The development ad network's behaviour from "devAdverts" of config.json; defaults otherwise.
DevAdSettings ReadDevAdSettings(const std::string& assets)
{
    DevAdSettings settings;
    Resources resources;
    resources.SetAssetRoot(assets);
    resources.SetFiles(&ProgramAssetFiles());
    std::optional<std::string> text = resources.LoadText("config.json");
    std::optional<json::Value> root = text ? json::Parse(*text) : std::nullopt;
    const json::Value* ads = root ? root->Find("devAdverts") : nullptr;
    if (!ads) return settings;
    auto read = [ads](const char* key, float& out) {
        if (const json::Value* v = ads->Find(key)) out = float(v->AsNumber(out));
    };
    read("fillRate", settings.fillRate);
    read("failureRate", settings.failureRate);
    read("latency", settings.latency);
    read("advertSeconds", settings.advertSeconds);
    read("closeAfter", settings.closeAfter);
    return settings;
}

// Plays a script (headless, or drawn in the window when `desktop` is given) or, with a window and
// no script, the game itself, on `store`.
int PlayOn(Options o, SaveStore* store, const std::string& storePath, DesktopRuntime* desktop, const ReplayFile* replay)
{
    const bool game = desktop && o.script.empty() && !replay;
    // A recorded game keeps everything that decides the run in the file: its seed, a device clock
    // that starts at the real time and runs with the game's, and no network.
    const bool recording = !o.record.empty();
    if (game && recording) {
        if (!o.seedGiven) o.seed = unsigned(std::time(nullptr));
        o.seedGiven = true;
        if (o.now.empty()) o.now = NowText(*desktop->SystemDevice());
        if (o.systemLanguage.empty()) o.systemLanguage = desktop->SystemDevice()->SystemLanguage();
    }
    const bool systemDevice = game && !recording;
    FribidiShaper shaper;
    RecordingBrowser browser;
    FixedDevice device;
    if (!o.now.empty() && !device.SetNow(o.now)) {
        std::fprintf(stderr, "streetgarage: bad --now %s (want YYYY-MM-DDTHH:MM:SS)\n", o.now.c_str());
        return 2;
    }
    if (!o.systemLanguage.empty()) device.SetSystemLanguage(o.systemLanguage);
    SeededRandom random(o.seedGiven ? o.seed : game ? unsigned(std::time(nullptr)) : 1);
    HeadlessCodec codec;
    JsonListText listText;
    // Declared before the engine: the engine's scenes remove their cars from the kit as they go.
    BulletVehicleKit vehicles;
    LaneTraffic traffic;
    CourseJudge parkingJudge;
    WaypointRacer racingAi;
    FakeMinimap minimap;
    FakeCompass compass;
    TouchDriving touchDriving;
    Services services;
    services.store = store;
    services.shaper = &shaper;
    services.browser = &browser;
    services.device = &device;
    services.random = &random;
    services.codec = &codec;
    GltfModels models;
    services.models = &models;
    services.listText = &listText;
    services.vehicles = &vehicles;
    services.traffic = &traffic;
    services.parkingJudge = &parkingJudge;
    services.racingAi = &racingAi;
    services.minimap = &minimap;
    services.compass = &compass;
    // Until a real ad network is wired in, the development network shows the game's house adverts
    // with the fill, latency and failures of "devAdverts" in config.json, from the run's seed; the
    // stored "DevAdverts" forces an answer (0 as set, 1 failed, 2 never loaded, 3 skipped).
    DevAdNetwork adverts(ReadDevAdSettings(o.assets), o.seedGiven ? o.seed : game ? unsigned(std::time(nullptr)) : 1);
    SaveStore* storeForAds = store;
    adverts.SetOutcome([storeForAds] {
        const int choice = storeForAds->GetInt(keys::kDevAdverts);
        return choice >= 0 && choice <= 3 ? DevAdOutcome(choice) : DevAdOutcome::AsSet;
    });
    services.ads = &adverts;
    // The player's music: their music folder in the game, the sample folder in a script (so a run
    // repeats), or the folder given. The desktop grants reading it without asking.
    const std::string musicFolder = !o.musicFolder.empty() ? o.musicFolder : game ? Mpg123Music::DesktopMusicFolder() : o.assets + "/music";
    Mpg123Music music(musicFolder);
    services.musicFiles = &music;
    FolderBrowser musicPicker(musicFolder);
    services.filePicker = &musicPicker;
    // Screenshots go to the player's pictures folder in the game; a script keeps them in memory
    // unless it is given a folder (to look at what a picture shows).
    // The engine's own copy of each picture goes to the game's data folder, only in the player's game.
    ProgramScreen screen(desktop, codec, game ? std::filesystem::path(storePath).parent_path().string() : std::string());
    services.screenCapture = &screen;
    // Copied texts stay in memory in a script; the window copies to the desktop's clipboard.
    MemoryClipboard scriptedClipboard;
    services.clipboard = desktop ? desktop->SystemClipboard() : &scriptedClipboard;
    // The device's accelerometer in the game; a script holds the phone with `tilt`.
    FixedTilt scriptedTilt;
    services.tilt = game ? desktop->SystemTilt() : &scriptedTilt;
    FolderGallery pictures(!o.picturesFolder.empty() ? o.picturesFolder : FolderGallery::DesktopPicturesFolder(), codec);
    FakeGallery scriptedGallery;
    services.gallery = game || !o.picturesFolder.empty() ? static_cast<Gallery*>(&pictures) : &scriptedGallery;
    FakePermissions permissions;
    permissions.SetGranted(Permissions::kReadExternalStorage, true);
    services.permissions = &permissions;
    // A script picks colours itself; the player's game uses the window's picker.
    FakeColorPicker scriptedPicker;
    services.colorPicker = &scriptedPicker;
    // Scripts stay off the network unless they are given a service; the game talks to the real one.
    FakeHttp offline;
    std::unique_ptr<CurlHttp> online;
    if ((game && !recording) || !o.serviceUrl.empty()) online = std::make_unique<CurlHttp>(CurlHttp::Options{.extraCaFile = o.serviceCa});
    Http& http = online ? static_cast<Http&>(*online) : offline;
    services.http = &http;
    if (desktop) {
        services.audio = desktop->Audio();
        // The player's game talks to the real computer; a script keeps its recorder and fixed clock.
        if (game) {
            services.browser = desktop->SystemBrowser();
            if (systemDevice && o.now.empty() && o.systemLanguage.empty()) services.device = desktop->SystemDevice();
        }
        // In the window the picker is drawn, and a script's picks go through it too.
        services.colorPicker = desktop->Picker();
    }
    Engine engine(services);
    if (o.width > 0) engine.screen = Screen::Fit(o.width, o.height, o.dpi, o.safe);
    touchDriving.Attach(engine);
    if (o.touch) engine.input.lastDevice = InputDevice::Touch;
    vehicles.Attach(engine);
    traffic.Attach(engine);
    parkingJudge.Attach(engine);
    racingAi.Attach(engine);
    // The device clock follows the virtual clock, so a scripted run sees time pass.
    engine.AddFrameHook([&device](float dt) { device.Advance(dt); });
    adverts.Attach(engine);
    musicPicker.Attach(engine);
    // Finished web requests reach their routines at the start of a frame, on this thread. A script's
    // frames take no real time, so a scripted run against a real service first lets the transfers
    // under way end (within their time-out): the script then sees each answer in the next frame.
    CurlHttp* settle = game ? nullptr : online.get();
    engine.AddFrameHook([&http, settle](float) {
        if (settle) settle->WaitUntilSettled(std::chrono::seconds(40));
        http.Poll();
    });
    // Pictures decoded away from the frame arrive the same way; a script waits for the decodes under
    // way, so it sees each picture in the frame after it was asked for.
    engine.AddFrameHook([&codec, game](float) {
        if (!game) codec.WaitUntilSettled(std::chrono::seconds(40));
        codec.Poll();
    });
    if (!o.serviceUrl.empty()) engine.resources.RegisterText(std::string(service::kServiceUrlOverride), o.serviceUrl);
    engine.clock.fixedDeltaTime = 1.0f / 60.0f;
    engine.resources.SetAssetRoot(o.assets);
    engine.resources.SetFiles(&ProgramAssetFiles());
    // A data file the game cannot hold stops it here, with the reason, rather than half-way in.
    if (const std::string problem = CheckAssets(engine.resources); !problem.empty()) {
        LogError("assets", problem + "; the game does not start");
        return 2;
    }
    RegisterGame(engine);
    std::unique_ptr<RunRecorder> recorder;
    if (recording)
        recorder = std::make_unique<RunRecorder>(o.seedGiven ? o.seed : game ? unsigned(std::time(nullptr)) : 1, o.fps,
                                                 o.now, o.systemLanguage, *store);
    if (recorder) recorder->SetScreen(o.width, o.height, o.dpi, o.safe);
    auto finish = [&](int code) {
        if (recorder && !recorder->Finish(engine, o.record) && code == 0) code = 3;
        return code;
    };
    if (desktop) {
        desktop->SetFieldFormatter(FormatFieldValue);
        desktop->SetTouchDriving(&touchDriving);
        if (o.benchFrames > 0) return RunDesktopBench(engine, *desktop, o.benchFrames, o.benchQuality, std::cout);
        if (recorder) {
            PlayHooks hooks;
            RunRecorder* r = recorder.get();
            hooks.beforeFrame = [r](const Engine&, float dt) { r->Frame(dt); };
            hooks.uiAction = [r, &engine](int kind, Component& target, float value, int number, const std::string& text) {
                r->Press(engine, kind, target, value, number, text);
            };
            hooks.driveKey = [r](bool camera) { r->DriveKey(camera); };
            if (game) {
                hooks.beforeFrame = [r](const Engine& e, float dt) {
                    r->Devices(e.input, e.services.tilt);
                    r->Frame(dt);
                };
                // The recorded game steps at the fixed rate, so the log holds runs of equal frames.
                hooks.fixedFrame = 1.0f / float(o.fps);
                // Picks from the window's picker; a script's picks are its own commands.
                services.colorPicker->ColorChanged().Subscribe([r](const Color& c) { r->Pick(c); });
            }
            desktop->SetPlayHooks(std::move(hooks));
        }
        if (game) {
            if (recorder) recorder->LoadScene(0);
            engine.LoadSceneNow(0);
            return finish(desktop->Play(engine));
        }
    }
    std::ostringstream quiet;
    ScriptRunner runner(engine, replay ? static_cast<std::ostream&>(quiet) : std::cout, o.fps);
    runner.pickColor = [picker = services.colorPicker](const Color& c) { picker->Pick(c); };
    runner.touchDriving = &touchDriving;
    runner.tilt = &scriptedTilt;
    if (desktop) {
        runner.afterFrame = [&] { desktop->ShowScriptFrame(engine); };
        runner.capture = [&](const std::string& path) { return desktop->Capture(engine, path); };
        runner.typeKeys = [&](InputField& field, const std::string& text) { desktop->TypeKeys(field, text); };
    }
    if (replay) return PlayReplay(engine, runner, *replay, std::cout, std::cerr);
    runner.recorder = recorder.get();
    return finish(runner.RunFile(o.script));
}

// A run whose progress could not all be saved did not succeed, whatever else went well.
int Play(const Options& o, const std::string& storePath, DesktopRuntime* desktop)
{
    std::unique_ptr<SaveStore> store = OpenSaveStore(storePath);
    int code = PlayOn(o, store.get(), storePath, desktop, nullptr);
    if (!store->Commit() && store->HasPendingChanges()) {
        LogError("store", std::to_string(store->PendingCount()) + " changed entries could not be saved");
        if (code == 0) code = 3;
    }
    return code;
}

} // namespace

int RunApp(int argc, char** argv)
{
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        Usage();
        return 2;
    }
    if (!o.replay.empty()) {
        // A recording plays on a store of its own entries, with the seed, rate, clock and
        // language it was recorded with; the player's save is never touched.
        ReplayFile file;
        std::string error;
        if (!LoadReplay(o.replay, file, error)) {
            std::fprintf(stderr, "streetgarage: cannot play %s: %s\n", o.replay.c_str(), error.c_str());
            return 2;
        }
        o.seed = file.seed;
        o.seedGiven = true;
        o.fps = file.fps;
        o.now = file.now;
        o.systemLanguage = file.language;
        o.width = file.width;
        o.height = file.height;
        o.dpi = file.dpi;
        o.safe = file.safe;
        SaveStore store;
        for (auto& [key, value] : file.store) {
            switch (TypeOf(value)) {
            case StoreType::Int: store.SetInt(key, std::get<std::int32_t>(value)); break;
            case StoreType::Float: store.SetFloat(key, std::get<float>(value)); break;
            case StoreType::Text: store.SetString(key, std::get<std::string>(value)); break;
            }
        }
        store.Commit();
        std::string reason;
        std::unique_ptr<DesktopRuntime> desktop;
        if (!o.headless) {
            DesktopOptions window;
            window.gles = o.gles;
            window.font = o.font;
            window.assetDir = o.assets;
            window.vsync = false;
            if (o.width > 0) {
                window.width = o.width;
                window.height = o.height;
            }
            window.dpi = o.dpi;
            window.safe = o.safe;
            desktop = DesktopRuntime::Open(window, reason);
        }
        return PlayOn(o, &store, ":memory:", desktop.get(), &file);
    }
    // The store's place comes from SDL, as on a phone (its internal storage); the desktop's answer
    // is the folder the game has always used.
    std::string store = o.store;
    if (store.empty()) store = ProgramStorePath();
    if (store.empty()) store = DefaultStorePath();
    if (o.headless) return Play(o, store, nullptr);
    DesktopOptions window;
    window.gles = o.gles;
    if (o.width > 0) {
        window.width = o.width;
        window.height = o.height;
    }
    window.dpi = o.dpi;
    window.safe = o.safe;
    window.touch = o.touch;
    window.font = o.font;
    window.assetDir = o.assets;
    window.vsync = o.script.empty() && o.benchFrames == 0;
    std::string reason;
    std::unique_ptr<DesktopRuntime> desktop = DesktopRuntime::Open(window, reason);
    if (desktop) return Play(o, store, desktop.get());
    if (!o.script.empty()) {
        std::cout << "No display (" << reason << "): playing the script headless.\n";
        return Play(o, store, nullptr);
    }
    // The demo runs on a throw-away store, so it never touches the player's save.
    std::cout << "No display (" << reason << "): playing the headless demo script.\n";
    o.script = o.assets + "/scripts/demo.txt";
    return Play(o, ":memory:", nullptr);
}

} // namespace sg
