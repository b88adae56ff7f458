/*
 * Opens the game's window with an OpenGL context and turns SDL's input into the platform's own
 * structures. Open builds everything or returns null with a reason, and the destructor takes it
 * down again. Input comes by two routes: Poll drains the event queue for one-off happenings and
 * keeps the lists of open controllers and touching fingers, while ReadDevices samples what is held
 * down at the moment. ReadDevices relies on Poll having run, since Poll both refreshes SDL's key
 * state and fills the controller list.
 */
#include "backends/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <string>

namespace sg {
namespace {

constexpr float kStickDeadZone = 0.15f;

// Maps a stick axis to -1..1 with a dead zone around the centre. What is left is rescaled so that
// output starts from 0 at the zone's edge instead of jumping to 0.15: a raw 16384 is about 0.5,
// giving (0.5 - 0.15) / 0.85, or about 0.41. The clamp catches -32768, which divides to slightly
// below -1.
float StickValue(Sint16 raw)
{
    float v = float(raw) / 32767.0f;
    if (std::abs(v) < kStickDeadZone) return 0;
    return std::clamp((v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone), -1.0f, 1.0f);
}

// Triggers rest at 0 and get no dead zone.
float TriggerValue(Sint16 raw) { return std::clamp(float(raw) / 32767.0f, 0.0f, 1.0f); }

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error)
{
    // A driver named in the environment is respected: it skips the display checks below and may
    // even be an invisible one.
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
#if defined(__linux__) && !defined(__ANDROID__)
    // Asking SDL would probe every video driver, print their complaints and end on an invisible
    // offscreen one; a desktop session always names its display.
    const bool x11 = SDL_getenv("DISPLAY") != nullptr, wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
    if (!driverChosen && !x11 && !wayland) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // With exactly one display variable set the choice is clear, so SDL is told it; with both set
    // SDL picks for itself. The hint must come before SDL_Init to have effect.
    if (!driverChosen && x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL can start successfully on a driver that shows nothing, so success alone does not prove
    // there is a screen.
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        error = "no screen to show a window on";
        SDL_Quit();
        return nullptr;
    }
    // Controllers are optional: a machine without the subsystem still plays with the keyboard.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    // Requests either ES 3.0 or core 3.3. The attributes are global to SDL and are read when a
    // window or context is created, so they are set before both.
    auto askFor = [](bool gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    };
    askFor(options.gles);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene draws into its own frame with a depth buffer; the window only receives copies.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    bool gles = options.gles;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // OpenGL ES 3.0 is what phones have, so it is the one tried first; a desktop driver without
    // it still plays on OpenGL 3.3 with the same shaders.
    if (!context && gles) {
        gles = false;
        askFor(false);
        context = SDL_GL_CreateContext(window);
    }
    if (!context) {
        // The message names the version first asked for, even when the 3.3 attempt also failed;
        // SDL's text comes from the last attempt.
        error = std::string("no OpenGL ") + (options.gles ? "ES 3.0" : "3.3") + " context: " + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    w->m_window = window;
    w->m_context = context;
    // Records the kind of context actually obtained, which differs from the option after a
    // fallback.
    w->m_gles = gles;
    // Swap intervals apply to the current context, hence after MakeCurrent. The flag is true only
    // if vsync was wanted and the driver accepted it; otherwise the interval is set to 0
    // explicitly.
    w->m_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->m_vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

// Controllers, context and window go before SDL_Quit, which shuts down the subsystems they belong
// to.
SdlWindow::~SdlWindow()
{
    for (void* c : m_controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    SDL_Quit();
}

bool SdlWindow::HasTouchScreen() const { return SDL_GetNumTouchDevices() > 0; }

// Returns 0 when the display or its density is unknown, so callers must not divide by the result
// unchecked.
float SdlWindow::Dpi() const
{
    float vertical = 0;
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(m_window));
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, nullptr, &vertical) != 0) return 0;
    return vertical;
}

// Flags in events are only ever raised here, never cleared, so the caller must pass a fresh
// structure to see just the new happenings. The observer gets each SDL event first, whatever
// keyboardTaken says.
void SdlWindow::Poll(WindowEvents& events, const std::function<void(const void*)>& observer, bool keyboardTaken)
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (observer) observer(&e);
        switch (e.type) {
        case SDL_QUIT: events.quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: events.focusLost = true; break;
        case SDL_APP_DIDENTERFOREGROUND: events.focusGained = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focusLost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.focusGained = true;
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding a key toggles once.
            if (e.key.repeat) break;
            events.anyKey = true;
            // Stands before the keyboardTaken check so that F1 can still close the inspector while
            // something else has the keyboard.
            if (e.key.keysym.scancode == SDL_SCANCODE_F1) events.toggleInspector = true;
            if (keyboardTaken) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_C) events.cycleCamera = true;
            if (e.key.keysym.scancode == SDL_SCANCODE_L) events.toggleLights = true;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL also sends this event for controllers already plugged in at start, so no
            // separate scan is needed. Here which is a device index, whereas on removal it is an
            // instance id.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) m_controllers.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = m_controllers.begin(); it != m_controllers.end(); ++it) {
                auto* c = static_cast<SDL_GameController*>(*it);
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                    SDL_GameControllerClose(c);
                    m_controllers.erase(it);
                    // The erase invalidates the iterator, so the loop must end here.
                    break;
                }
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // About half of full travel, so a drifting stick does not count as controller use.
            if (std::abs(int(e.caxis.value)) > 16000) events.anyController = true;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            events.anyController = true;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_Y) events.cycleCamera = true;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP) events.toggleLights = true;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION: {
            events.anyTouch = true;
            // SDL gives finger positions as fractions of the window, 0 to 1, not pixels.
            TouchPoint p{std::int64_t(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y};
            auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const TouchPoint& t) { return t.id == p.id; });
            // A motion from an unlisted finger adds it, so each id appears once whichever event
            // arrives first.
            if (it == m_touches.end()) m_touches.push_back(p);
            else *it = p;
            break;
        }
        case SDL_FINGERUP:
            std::erase_if(m_touches, [&](const TouchPoint& t) { return t.id == std::int64_t(e.tfinger.fingerId); });
            break;
        default: break;
        }
    }
}

// Combines the keyboard and all open controllers into one input. Pedals take the strongest source,
// buttons are joined by "or", and steering is summed and then limited.
DeviceInput SdlWindow::ReadDevices(bool keyboardTaken) const
{
    DeviceInput in;
    if (!keyboardTaken) {
        const Uint8* k = SDL_GetKeyboardState(nullptr);
        auto down = [k](SDL_Scancode a, SDL_Scancode b) { return k[a] || k[b]; };
        if (down(SDL_SCANCODE_W, SDL_SCANCODE_UP)) in.throttle = 1;
        if (down(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)) in.brake = 1;
        // Steering adds up rather than being assigned, so left and right held together cancel to
        // 0.
        if (down(SDL_SCANCODE_A, SDL_SCANCODE_LEFT)) in.steer -= 1;
        if (down(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) in.steer += 1;
        in.handbrake = k[SDL_SCANCODE_SPACE];
        in.back = down(SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK);
        in.nitro = down(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
        in.shiftUp = k[SDL_SCANCODE_E];
        in.shiftDown = k[SDL_SCANCODE_Q];
    }
    for (void* p : m_controllers) {
        auto* c = static_cast<SDL_GameController*>(p);
        in.throttle = std::max(in.throttle, TriggerValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
        in.brake = std::max(in.brake, TriggerValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
        in.steer += StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
        in.lookX += StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
        in.lookY += StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) in.steer -= 1;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) in.steer += 1;
        in.handbrake = in.handbrake || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A);
        in.back = in.back || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) ||
                  SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_BACK);
        in.nitro = in.nitro || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_X);
        in.shiftUp = in.shiftUp || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        in.shiftDown = in.shiftDown || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    }
    // Several sources can add up past full lock: the D key with a stick fully right gives 2, cut
    // to 1.
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    return in;
}

// Gives the size in pixels, which on a high-density display can exceed the window size asked for
// in Open.
void SdlWindow::DrawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &width, &height);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window)); }

} // namespace sg
