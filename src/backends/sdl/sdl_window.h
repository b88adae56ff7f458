#pragma once
// The desktop window: an SDL2 window with an OpenGL context, its events, and the player's devices
// (keyboard, mouse, touch, game controllers) read as driving input.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sg {

struct WindowOptions {
    std::string title = "Street Garage";
    int width = 1280;
    int height = 720;
    bool gles = true;   ///< OpenGL ES 3.0 when the driver has it, else OpenGL 3.3 core
    bool vsync = true;
};

/// What happened since the last poll.
struct WindowEvents {
    bool quit = false;            ///< the window was closed
    bool focusLost = false;       ///< the window lost focus or the app went to the background
    bool focusGained = false;     ///< back in front
    bool toggleInspector = false; ///< F1
    bool cycleCamera = false;     ///< C, or the controller's Y
    bool toggleLights = false;    ///< L, or up on the controller's pad
    bool anyTouch = false;        ///< a finger touched the screen
    bool anyKey = false;          ///< a key went down
    bool anyController = false;   ///< a controller's button went down or a stick or trigger moved far
};

/// The devices' driving controls this moment.
struct DeviceInput {
    float throttle = 0;  ///< 0..1
    float brake = 0;     ///< 0..1
    float steer = 0;     ///< -1 (left) .. 1 (right)
    bool handbrake = false;
    bool back = false;   ///< Esc, the controller's B or back button
    bool nitro = false;  ///< left shift, the controller's X
    bool shiftUp = false;   ///< E, the controller's right shoulder (manual gearbox)
    bool shiftDown = false; ///< Q, the controller's left shoulder
    float lookX = 0, lookY = 0; ///< the controller's right stick, -1..1 (turns orbit cameras)
};

/// A finger on the screen; x and y from 0 to 1 across the window.
struct TouchPoint {
    std::int64_t id;
    float x, y;
};

class SdlWindow {
public:
    /// Opens the window and makes its context current; null with the reason when there is no
    /// display or no suitable OpenGL.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Whether the device has a touch screen (phones; some laptops).
    bool HasTouchScreen() const;
    /// The screen's density in dots per inch; 0 when the system does not say.
    float Dpi() const;
    /// The SDL_Window* and SDL_GLContext, for the user-interface glue.
    void* NativeWindow() const { return m_window; }
    void* NativeContext() const { return m_context; }
    /// The context is OpenGL ES 3.0 (else OpenGL 3.3 core).
    bool IsGles() const { return m_gles; }
    bool HasVsync() const { return m_vsync; }

    /// Hands every event to `observer` (the user interface) and sums up the rest; game keys are
    /// ignored while `keyboardTaken` (text entry).
    void Poll(WindowEvents& events, const std::function<void(const void* sdlEvent)>& observer, bool keyboardTaken);
    /// Keyboard and controller state; the keyboard is ignored while `keyboardTaken` (text entry).
    DeviceInput ReadDevices(bool keyboardTaken) const;
    const std::vector<TouchPoint>& Touches() const { return m_touches; }
    /// Drawable size in pixels.
    void DrawableSize(int& width, int& height) const;
    void Swap();

private:
    SdlWindow() = default;
    void* m_window = nullptr;
    void* m_context = nullptr;
    bool m_gles = false;
    bool m_vsync = false;
    std::vector<void*> m_controllers;
    std::vector<TouchPoint> m_touches;
};

} // namespace sg
