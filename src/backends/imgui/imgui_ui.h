#pragma once
// The user interface on Dear ImGui: every widget of the loaded scenes at the place its scene
// builder gave it on the engine's canvas (scaled to the window), the driving HUD with the on-screen
// pedals and steering, and the debug inspector.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/describe.h"
#include "platform/media.h"

namespace sg {

class Engine;
class InputField;
class ImguiColorPicker;
class TextShaper;
class TouchDriving;

struct UiOptions {
    std::string fontPath;  ///< a TrueType font to use instead of DejaVu Sans
    std::string assetDir;  ///< searched for fonts/DejaVuSans.ttf before the system's fonts
    bool gles = false;     ///< the context is OpenGL ES 3.0
};

/// What the HUD shows of the player's car while driving.
struct Dashboard {
    bool driving = false;
    float speedKmh = 0;
    float rpm = 0;
    float maxRpm = 7000;
    int gear = 0;            ///< -1 reverse, 0 neutral, 1.. forward
    bool lights = false;
    bool nitroInstalled = false;
    float nitro = 0;         ///< 0..100
    /// The on-screen driving controls to draw (shown while the player drives by touch); may be null.
    const TouchDriving* touch = nullptr;
};

class ImguiUi {
public:
    /// Needs the SDL_Window* and its current GL context. Null with the reason on failure.
    static std::unique_ptr<ImguiUi> Create(void* sdlWindow, void* glContext, const UiOptions& options, std::string& error);
    virtual ~ImguiUi() = default;

    virtual void ProcessEvent(const void* sdlEvent) = 0;
    /// A text input has the keyboard.
    virtual bool WantsKeyboard() const = 0;
    /// Builds this frame's interface. With `interactive` false (a script plays) nothing reacts
    /// to the pointer. Presses are applied to the widgets once the whole tree is built.
    virtual void Build(Engine& engine, const Dashboard& dashboard, bool interactive) = 0;
    /// Draws what Build made into the bound framebuffer.
    virtual void Render() = 0;
    /// A script taps `field` and types `text` into it through the keyboard's path, one code point
    /// a frame over the frames that follow; the field keeps the focus afterwards.
    virtual void TypeKeys(InputField& field, std::string_view text) = 0;
    /// The pointer in the reference canvas as of the last Build, whether its primary button is
    /// held, and whether a control or a panel lies under it (and so takes the press).
    virtual float PointerX() const = 0;
    virtual float PointerY() const = 0;
    virtual bool PointerHeld() const = 0;
    virtual bool PointerOverControl() const = 0;

    bool inspectorVisible = false;
    /// The GL texture of a picture (the renderer's).
    std::function<std::uint32_t(const TexturePtr&)> textureName;
    /// How the inspector writes a field's value.
    std::function<std::string(const FieldValue&)> formatField;
    /// The colour picker drawn over the canvas while it is shown; may be null.
    ImguiColorPicker* colorPicker = nullptr;
    /// Shapes reading-order Persian labels line by line; may be null.
    TextShaper* shaper = nullptr;
    /// Shown in the inspector's title line.
    std::string statusLine;
    /// Hears every press just before it runs (a recording of the run): kind 0 click, 1 slide,
    /// 2 toggle, 3 choose, 4 type, 5 end of an edit, 6 an inspector call; value, number or text
    /// carry what the press sets.
    std::function<void(int kind, Component& target, float value, int number, const std::string& text)> onAction;
};

} // namespace sg
