/*
 * Runs the engine in a desktop window: it takes events and device input, draws the scene with the
 * interface over it, and keeps the sound going. Play, ShowScriptFrame and Bench share HandleEvents
 * and Draw but differ in who advances the game: Play feeds the devices and uses real or fixed
 * time, Bench steps by a given time without feeding them, and ShowScriptFrame only draws what a
 * script has already advanced. Closing the window is remembered, so later HandleEvents calls fail
 * at once. The free functions at the end supply the asset files, the save path and an opened
 * runtime.
 */
#include "app/desktop/desktop_runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <time.h>
#include <fstream>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <vector>

#include "app/desktop/driving_audio.h"
#include "backends/audio/mixer_audio.h"
#include "platform/kits/orbit_rig.h"
#include "platform/view.h"
#include "backends/gl/gl_renderer.h"
#include "backends/imgui/imgui_color_picker.h"
#include "backends/imgui/imgui_ui.h"
#include "backends/sdl/sdl_browser.h"
#include "backends/sdl/sdl_clipboard.h"
#include "backends/sdl/sdl_tilt.h"
#include "backends/sdl/sdl_device.h"
#include "backends/sdl/sdl_files.h"
#include "backends/sdl/sdl_window.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/codec.h"
#include "platform/kits/driving_controls.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/touch_driving.h"
#include "world/car_controller.h"

namespace sg {
namespace {

using Clock = std::chrono::steady_clock;

// Keeps fractions of a millisecond, which matter because many steps of a frame take less than one.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Only the difference between two readings is of use. The process clock adds up the time of all
// threads, the thread clock counts just the calling one.
double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// Without vertical sync the loop would spin; this many frames a second is plenty.
constexpr double kFrameCap = 120;
/// Longest frame the game sees (a stall, a window drag): physics would otherwise jump.
constexpr float kMaxFrame = 0.1f;

// Owns the window, everything drawn in it and the desktop services. The service pointers it hands
// out stay its property and are valid only as long as it lives.
class Runtime final : public DesktopRuntime {
public:
    bool Open(const DesktopOptions& options, std::string& reason);

    AudioOutput* Audio() override { return m_audio.get(); }
    Browser* SystemBrowser() override { return &m_browser; }
    Device* SystemDevice() override { return &m_device; }
    Clipboard* SystemClipboard() override { return &m_clipboard; }
    TiltSensor* SystemTilt() override { return &m_tilt; }
    ColorPicker* Picker() override { return &m_picker; }
    void SetTouchDriving(TouchDriving* touch) override { m_touchDriving = touch; }
    void SetFieldFormatter(std::function<std::string(const FieldValue&)> format) override
    {
        m_ui->formatField = std::move(format);
    }
    void SetPlayHooks(PlayHooks hooks) override
    {
        m_hooks = std::move(hooks);
    }
    int Play(Engine& engine) override;
    bool ShowScriptFrame(Engine& engine) override;
    bool Capture(Engine& engine, const std::string& path) override;
    Picture ReadScreen() override { return m_renderer->ReadFrame(); }
    // Draw counts this down by one per frame, so the next two frames drawn are kept.
    void KeepNextFrame() override { m_keepFrames = 2; }
    void TypeKeys(InputField& field, const std::string& text) override { m_ui->TypeKeys(field, text); }
    FrameCosts Bench(Engine& engine, int frames, float dt) override;

private:
    /// Handles the window's events; false when it was closed.
    bool HandleEvents(Engine& engine, WindowEvents& events, bool interactive = true);
    void FeedInput(Engine& engine, const WindowEvents& events);
    void Draw(Engine& engine, bool interactive, FrameCosts* costs);
    Dashboard ReadDashboard(VehicleController* car) const;
    /// Hands freed heap back to the system after scene loads and now and then.
    void TrimHeap(const Engine& engine);
    /// Lays the canvas out for the window's size and density.
    void FitScreen(Engine& engine);

    // Members are destroyed in reverse order, so the interface and the renderer go while the
    // window and its graphics context still exist. Keep this order when adding members that use
    // the context.
    std::unique_ptr<SdlWindow> m_window;
    std::unique_ptr<GlRenderer> m_renderer;
    std::unique_ptr<ImguiUi> m_ui;
    std::unique_ptr<MixerAudio> m_audio;
    DrivingAudio m_driving;
    // Set by the interface's action callback and cleared by Draw just before the widgets are
    // built, so it tells of presses in the current frame only.
    bool m_uiPressed = false;
    bool m_scripted = false; ///< a script plays, and may capture any frame
    // The heap is handed back to the system a moment after a scene load (once the new scene's
    // first frames have compiled their shaders) and every few seconds after.
    const Scene* m_trimScene = nullptr;
    // Compared together with the pointer, because a new scene may be allocated at the address of
    // the old one.
    int m_trimScenePart = -1;
    int m_framesToTrim = 0;
    int m_keepFrames = 0;    ///< frames still to be kept for reading back
    SdlBrowser m_browser;
    SdlDevice m_device;
    SdlClipboard m_clipboard;
    SdlTilt m_tilt;
    ImguiColorPicker m_picker;
    PlayHooks m_hooks;
    // Not owned, and null until SetTouchDriving is called.
    TouchDriving* m_touchDriving = nullptr;
    bool m_closed = false;
    bool m_touchScreen = false;
    bool m_touchOnly = false;
    // Above 0 it replaces the density the window reports; see FitScreen.
    float m_dpi = 0;
    SafeInsets m_safe;
    // Refreshed by Play about twice a second and shown in the inspector's status line.
    double m_fps = 0;
};

// Each step builds on the one before: the renderer needs the window's context, and the interface
// needs both. The first failure ends the opening, and the reason comes from the step that failed.
bool Runtime::Open(const DesktopOptions& options, std::string& reason)
{
    WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.gles = options.gles;
    w.vsync = options.vsync;
    m_window = SdlWindow::Open(w, reason);
    if (!m_window) return false;
    // The renderer and the interface follow the kind of context the window really has, which can
    // differ from the one asked for in the options.
    m_renderer = GlRenderer::Create(m_window->IsGles(), reason);
    if (!m_renderer) return false;
    UiOptions u;
    u.fontPath = options.font;
    u.assetDir = options.assetDir;
    u.gles = m_window->IsGles();
    m_dpi = options.dpi;
    m_safe = options.safe;
    // A touch screen only makes Play start in touch mode, and a key press can change that later.
    // The touch option also shuts out keyboard and controller for the whole run.
    m_touchScreen = m_window->HasTouchScreen() || options.touch;
    m_touchOnly = options.touch;
    m_ui = ImguiUi::Create(m_window->NativeWindow(), m_window->NativeContext(), u, reason);
    if (!m_ui) return false;
    // These callbacks hold a pointer to this object, so it must stay at one address;
    // DesktopRuntime::Open creates it on the heap for its whole life.
    m_ui->textureName = [this](const TexturePtr& t) { return m_renderer->TextureName(t); };
    m_ui->colorPicker = &m_picker;
    m_audio = std::make_unique<MixerAudio>();
    m_ui->onAction = [this](int kind, Component& target, float value, int number, const std::string& text) {
        // Buttons, toggles and drop-downs answer a press with a click unless the game plays a sound.
        if (kind == 0 || kind == 2 || kind == 3) m_uiPressed = true;
        if (m_hooks.uiAction) m_hooks.uiAction(kind, target, value, number, text);
    };
    return true;
}

// Called once before each frame is drawn. Raw events reach the interface through the callback
// during the poll, and the poll is told whether the interface wants the keyboard, for instance
// while text is typed.
bool Runtime::HandleEvents(Engine& engine, WindowEvents& events, bool interactive)
{
    if (m_closed) return false;
    m_window->Poll(events, [this](const void* e) { m_ui->ProcessEvent(e); }, m_ui->WantsKeyboard());
    if (events.toggleInspector) m_ui->inspectorVisible = !m_ui->inspectorVisible;
    // Done on every call, so a resized window is laid out anew before FeedInput scales the touches
    // by the screen size.
    FitScreen(engine);
    // The on-screen pedals and the key help follow the device the player last used.
    if (m_touchOnly) engine.input.lastDevice = InputDevice::Touch;
    else if (!interactive) {} // a script's own input decides
    else if (events.anyTouch) engine.input.lastDevice = InputDevice::Touch;
    else if (events.anyController) engine.input.lastDevice = InputDevice::Controller;
    else if (events.anyKey) engine.input.lastDevice = InputDevice::Keyboard;
    // The save store is committed whenever the player might not come back, and the game goes quiet.
    // A script does not hear the window's focus, so it plays the same in a window and headless.
    if (interactive && events.focusLost) engine.Pause();
    else if (interactive && events.focusGained && engine.InBackground()) engine.Resume();
    // The flag is what ends the run for good: ShowScriptFrame may be called again after the close,
    // and it then returns false without polling the window.
    if (events.quit) {
        engine.Quit();
        m_closed = true;
        return false;
    }
    return true;
}

void Runtime::FitScreen(Engine& engine)
{
    int width = 0, height = 0;
    m_window->DrawableSize(width, height);
    engine.screen = Screen::Fit(width, height, m_dpi > 0 ? m_dpi : m_window->Dpi(), m_safe);
}

// Copies the state of the devices into the engine before its frame, and carries out the two
// driving keys that act directly on the vehicle kit or the car.
void Runtime::FeedInput(Engine& engine, const WindowEvents& events)
{
    // In touch mode the keyboard is no help: everything must be playable with the one finger.
    const DeviceInput d = m_touchOnly ? DeviceInput{} : m_window->ReadDevices(m_ui->WantsKeyboard());
    Input& in = engine.input;
    in.SetAxis(car_input::kThrottle, d.throttle);
    in.SetAxis(car_input::kBrake, d.brake);
    in.SetAxis(car_input::kSteer, std::clamp(d.steer, -1.0f, 1.0f));
    // The handbrake is set both as an axis and as a button, so game code can read it either way.
    in.SetAxis(car_input::kHandbrake, d.handbrake ? 1.0f : 0.0f);
    in.SetButton(car_input::kHandbrake, d.handbrake);
    in.SetButton(car_input::kNitrous, d.nitro);
    in.SetButton(car_input::kShiftUp, d.shiftUp);
    in.SetButton(car_input::kShiftDown, d.shiftDown);
    in.SetButton(kBackButton, d.back);
    // The pointer for the scene itself (orbiting, 3D buttons, sticker placement); the widgets
    // hear it through the user interface.
    in.SetPointer({m_ui->PointerX(), m_ui->PointerY()}, m_ui->PointerHeld());
    // Lets the scene tell a press on a widget from one meant for itself.
    in.pointer.overControl = m_ui->PointerOverControl();
    in.pointer.touches.clear();
    // Touches come as fractions of the window: 0.5 across a screen 1280 wide becomes 640. The list
    // is rebuilt for each frame, so lifted fingers drop out.
    for (const TouchPoint& t : m_window->Touches()) in.pointer.touches.push_back({t.x * engine.screen.width, t.y * engine.screen.height});
    in.SetAxis(OrbitRig::kLookX, d.lookX);
    in.SetAxis(OrbitRig::kLookY, d.lookY);

    // Without a driven vehicle the camera and headlight keys do nothing. The recording hook is
    // called before the change, so a recorder still sees the old state.
    if (VehicleController* car = DrivenVehicle(engine)) {
        VehicleKit& kit = *engine.services.vehicles;
        if (events.cycleCamera && !m_touchOnly) {
            const ChaseCameraMode next = NextChaseCameraMode(kit.CameraMode());
            if (m_hooks.driveKey) m_hooks.driveKey(true);
            kit.SetCameraMode(next);
        }
        if (events.toggleLights && !m_touchOnly) {
            if (m_hooks.driveKey) m_hooks.driveKey(false);
            car->SetLowBeamHeadlights(!car->LowBeamHeadlights());
        }
    }
}

// Called once per drawn frame, so its delays are counted in frames and not in seconds.
void Runtime::TrimHeap(const Engine& engine)
{
    constexpr int kAfterLoad = 30, kEvery = 300;
    const Scene* scene = engine.ActiveScene();
    const int part = scene ? scene->BuildIndex() : -1;
    // A different scene restarts the countdown, even if a periodic trim was about to happen.
    if (scene != m_trimScene || part != m_trimScenePart) {
        m_trimScene = scene;
        m_trimScenePart = part;
        m_framesToTrim = kAfterLoad;
    }
    // The frame that notices the new scene already counts: 30 drops to 29 at once, and the trim
    // falls on the 30th frame. From then on it comes every 300 frames, about five seconds at 60
    // fps.
    if (--m_framesToTrim > 0) return;
    m_framesToTrim = kEvery;
#if defined(__GLIBC__)
    // A scene load frees far more than the allocator gives back by itself.
    malloc_trim(0);
#endif
}

// With no car the dashboard keeps its default values, and the caller can go on without a check of
// its own.
Dashboard Runtime::ReadDashboard(VehicleController* car) const
{
    Dashboard d;
    if (!car) return d;
    d.driving = true;
    d.speedKmh = car->SpeedKmh();
    d.rpm = car->EngineRpm();
    d.maxRpm = car->MaxEngineRpm();
    d.gear = car->Gear();
    d.lights = car->LowBeamHeadlights();
    d.nitroInstalled = car->Nos();
    d.nitro = car->NosLevel();
    return d;
}

// Draws one frame in a fixed order: scene, interface, copy to the window, sound. Only Bench passes
// costs; the other callers pass null.
void Runtime::Draw(Engine& engine, bool interactive, FrameCosts* costs)
{
    int width = 0, height = 0;
    m_window->DrawableSize(width, height);
    // The renderer has to know before rendering whether this frame will be read back. Scripted
    // runs keep every frame, play only those announced.
    m_renderer->KeepFrame(m_scripted || m_keepFrames > 0);
    if (m_keepFrames > 0) --m_keepFrames;
    TrimHeap(engine);
    m_renderer->Render(engine, width, height);

    VehicleController* car = DrivenVehicle(engine);
    Dashboard dashboard = ReadDashboard(car);
    // A driven car is not enough for the driving display: the game must also be showing its
    // driving controls.
    dashboard.driving = dashboard.driving && DrivingControlsShown(engine);
    dashboard.touch = m_touchDriving;
    if (m_ui->inspectorVisible) {
        char status[128];
        std::snprintf(status, sizeof status, "%.0f fps, %d draw calls, %d culled\n", m_fps, m_renderer->Stats().drawCalls,
                      m_renderer->Stats().culled);
        // The status text ends in a line break, which puts the driver's name on a second line.
        m_ui->statusLine = status + m_renderer->DriverName();
    }
    const auto uiStart = Clock::now();
    m_ui->shaper = engine.services.shaper;
    // Building the interface runs the actions of pressed widgets. If a press was noted and the
    // count of one-shot sounds has not moved by the end of Build, the game played nothing itself,
    // and the generated click is used.
    const int oneShots = m_audio ? m_audio->OneShotCount() : 0;
    m_uiPressed = false;
    m_ui->Build(engine, dashboard, interactive);
    if (m_audio && m_uiPressed && m_audio->OneShotCount() == oneShots) m_audio->PlayGenerated(GeneratedSound::Click, 0.3f);
    const auto uiBuilt = Clock::now();
    // The interface goes into the frame that holds the scene, so this must come after Render and
    // before Present.
    m_renderer->BindFrame();
    m_ui->Render();
    const auto uiDrawn = Clock::now();
    m_renderer->Present();
    m_window->Swap();
    const auto presented = Clock::now();

    // The sound is updated after the last time stamp, so its cost shows in the run's total and CPU
    // times but in none of the per-step figures.
    if (m_audio) {
        m_audio->Update();
        m_driving.Update(engine, car, *m_audio, engine.clock.deltaTime);
    }
    // Times are summed here and divided by Bench at the end. Plain counts are overwritten, which
    // leaves those of the last frame.
    if (costs) {
        const RenderStats& s = m_renderer->Stats();
        costs->prepareMs += s.prepareMs;
        costs->submitMs += s.submitMs + Ms(uiDrawn - uiBuilt);
        costs->uiMs += Ms(uiBuilt - uiStart);
        costs->presentMs += Ms(presented - uiDrawn);
        costs->drawCalls = s.drawCalls;
        costs->shadowDrawCalls = s.shadowDrawCalls;
        costs->triangles = s.triangles;
        costs->stillShadowFrames += s.stillShadowsDrawn ? 1 : 0;
        costs->programs = s.programs;
        costs->width = width;
        costs->height = height;
        costs->driver = m_renderer->DriverName();
    }
}

// The order within a frame matters: events first, then input, then the recording hook, which sees
// the input as fed, then the game's step and the drawing.
int Runtime::Play(Engine& engine)
{
    if (m_touchScreen) engine.input.lastDevice = InputDevice::Touch;
    auto last = Clock::now();
    auto fpsStart = last;
    int fpsFrames = 0;
    while (!engine.QuitRequested()) {
        WindowEvents events;
        if (!HandleEvents(engine, events)) break;
        FeedInput(engine, events);
        const auto now = Clock::now();
        // A fixed step takes precedence over the clock. Otherwise the measured time is capped, so
        // a window drag of two seconds moves the game by only 0.1 s.
        const float dt = m_hooks.fixedFrame > 0 ? m_hooks.fixedFrame
                                                : std::min(float(std::chrono::duration<double>(now - last).count()), kMaxFrame);
        last = now;
        if (m_hooks.beforeFrame) m_hooks.beforeFrame(engine, dt);
        engine.Frame(dt);
        Draw(engine, true, nullptr);
        ++fpsFrames;
        // Averaging over half a second steadies the figure: 31 frames in 0.517 s show as about 60
        // fps.
        if (now - fpsStart > std::chrono::milliseconds(500)) {
            m_fps = fpsFrames / std::chrono::duration<double>(now - fpsStart).count();
            fpsFrames = 0;
            fpsStart = now;
        }
        // The wait is counted from the start of the frame, so work and sleep together fill 1/120
        // s, about 8.3 ms. If the frame took longer, that moment has passed and there is no wait.
        if (!m_window->HasVsync())
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFrameCap)));
    }
    // Reached both when the game asks to quit and when the window is closed.
    engine.Quit();
    return 0;
}

// Neither feeds devices nor advances the engine, since the script does both. The scripted flag is
// set before drawing so that even the first frame can be captured.
bool Runtime::ShowScriptFrame(Engine& engine)
{
    WindowEvents events;
    if (!HandleEvents(engine, events, false)) return false;
    m_scripted = true;
    Draw(engine, false, nullptr);
    return true;
}

// Needs a frame that was kept when drawn. Without a codec, or if encoding or writing fails, it
// returns false.
bool Runtime::Capture(Engine& engine, const std::string& path)
{
    if (!engine.services.codec) {
        LogError("capture", "no picture codec");
        return false;
    }
    const Picture frame = m_renderer->ReadFrame();
    const auto png = engine.services.codec->EncodePng(frame);
    if (!png) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    // One check covers opening too, because writing to a stream that failed to open leaves it in
    // its failed state.
    if (!out) {
        LogError("capture", "could not write " + path);
        return false;
    }
    return true;
}

// Runs without the frame cap's sleep, though vertical sync still holds it back if the window uses
// it. The input axes set by the caller stay in force, as FeedInput is not called.
FrameCosts Runtime::Bench(Engine& engine, int frames, float dt)
{
    FrameCosts c;
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    // A quit or a closed window ends the run early, so averages use the frames really played and
    // not the number asked for.
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        WindowEvents events;
        if (!HandleEvents(engine, events)) break;
        const auto t = Clock::now();
        engine.Frame(dt);
        c.engineMs += Ms(Clock::now() - t);
        Draw(engine, false, &c);
        ++c.frames;
    }
    c.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    c.processCpuMs = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) * 1000;
    c.threadCpuMs = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart) * 1000;
    // Turns the sums into averages per frame: 120 ms of game time over 60 frames becomes 2 ms.
    // With no frame played the division is skipped, and seconds stays the total of the run.
    if (c.frames > 0)
        for (double* v : {&c.engineMs, &c.prepareMs, &c.uiMs, &c.submitMs, &c.presentMs, &c.processCpuMs, &c.threadCpuMs}) *v /= c.frames;
    return c;
}

} // namespace

const AssetFiles& ProgramAssetFiles()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const SdlAssetFiles files;
    return files;
}

std::string ProgramStorePath()
{
    const std::string folder = SdlPrefFolder("streetgarage");
    // SDL's folder already ends in a separator. An empty one is passed on as empty, since adding
    // the file name would put the store in the current directory.
    return folder.empty() ? std::string() : folder + "save.db";
}

// The caller gets either a fully opened runtime or null; whatever a failed opening had already
// created is released here.
std::unique_ptr<DesktopRuntime> DesktopRuntime::Open(const DesktopOptions& options, std::string& reason)
{
    auto r = std::make_unique<Runtime>();
    if (!r->Open(options, reason)) return nullptr;
    return r;
}

} // namespace sg
