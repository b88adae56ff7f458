#pragma once
// The desktop runtime: the window, the renderer, the user interface and the sound, driven by the
// engine's frame loop. The program either plays the game in real time or lets a script advance the
// virtual clock while every frame is drawn.

#include <functional>
#include <memory>
#include <string>

#include "platform/kits/picture.h"

#include "platform/describe.h"
#include "platform/resources.h"
#include "platform/screen.h"

namespace sg {

class AudioOutput;
class Browser;
class Clipboard;
class TiltSensor;
class ColorPicker;
class Device;
class Engine;
class InputField;
class Component;
class TouchDriving;

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool gles = true;          ///< OpenGL ES 3.0, as on phones, where the driver offers it
    SafeInsets safe;           ///< parts of the window to keep controls out of, in pixels
    float dpi = 0;             ///< the screen's density instead of what the system says (0: the system's)
    bool touch = false;        ///< the mouse is one finger, and the keyboard neither drives nor shows help
    bool vsync = true;
    std::string font;          ///< a font file instead of DejaVu Sans
    std::string assetDir;
};

/// Where the time of a frame went, in milliseconds per frame (averages over a run).
struct FrameCosts {
    int frames = 0;
    double seconds = 0;        ///< wall time of the run
    double engineMs = 0;       ///< the game's frame (components, physics, scheduler)
    double prepareMs = 0;      ///< walking the scene, culling, reading materials
    double uiMs = 0;           ///< building the user interface
    double submitMs = 0;       ///< issuing draw calls (scene and interface) to the driver
    double presentMs = 0;      ///< copying to the window and swapping, where the driver finishes
    double processCpuMs = 0;   ///< CPU time of the whole process, driver threads included
    double threadCpuMs = 0;    ///< CPU time of the thread that runs the frame (the rest: the driver's threads)
    int drawCalls = 0;         ///< scene draw calls in the last frame (shadow pass not counted)
    int shadowDrawCalls = 0;   ///< shadow-pass draw calls in the last frame
    int triangles = 0;         ///< triangles in the view in the last frame
    int stillShadowFrames = 0; ///< frames that drew the shadows of what stands still again
    int programs = 0;          ///< shader programs the renderer held in the last frame
    int width = 0, height = 0; ///< frame size in pixels
    std::string driver;        ///< the OpenGL driver
    double Fps() const { return seconds > 0 ? frames / seconds : 0; }
    /// The CPU time per frame spent in the game's own code, outside the GPU driver.
    double OwnCpuMs() const { return engineMs + prepareMs + uiMs; }
};

/// What the player does in the window, told to a recording of the run.
struct PlayHooks {
    /// The devices as fed into the engine, just before a frame of `dt` seconds.
    std::function<void(const Engine& engine, float dt)> beforeFrame;
    /// A press on the interface just before it runs (kinds as ImguiUi::onAction).
    std::function<void(int kind, Component& target, float value, int number, const std::string& text)> uiAction;
    /// The driving keys that act on the kit directly: the camera view (true) or the headlights.
    std::function<void(bool camera)> driveKey;
    /// When above 0, every frame of Play advances the game by this step instead of the real time.
    float fixedFrame = 0;
};

/// How the program reads its asset files: through SDL where the build has it (so a phone reads them
/// from its package), else as plain files.
const AssetFiles& ProgramAssetFiles();
/// Where the save store lives: "save.db" in SDL's folder for the application; empty when the build
/// has no SDL or SDL cannot say (the store then finds its own place).
std::string ProgramStorePath();

class DesktopRuntime {
public:
    /// Opens the window and everything drawn in it; null with the reason when there is no display.
    static std::unique_ptr<DesktopRuntime> Open(const DesktopOptions& options, std::string& reason);
    virtual ~DesktopRuntime() = default;

    /// The desktop's own services, to put into the engine's before it is made.
    virtual AudioOutput* Audio() = 0;
    virtual Browser* SystemBrowser() = 0;
    virtual Device* SystemDevice() = 0;
    virtual Clipboard* SystemClipboard() = 0;
    /// The device's accelerometer (a desktop usually has none).
    virtual TiltSensor* SystemTilt() = 0;
    /// The window's HSV colour picker, drawn while it is shown.
    virtual ColorPicker* Picker() = 0;
    /// The on-screen driving controls to draw and feed with the window's fingers.
    virtual void SetTouchDriving(TouchDriving* touch) = 0;
    /// How the inspector writes field values.
    virtual void SetFieldFormatter(std::function<std::string(const FieldValue&)> format) = 0;
    /// Tells a recording what the player does while Play runs.
    virtual void SetPlayHooks(PlayHooks hooks) = 0;

    /// Plays in real time with the player's devices until the window closes or the game quits.
    virtual int Play(Engine& engine) = 0;
    /// Handles the window and draws the engine as it is: the step after each scripted frame.
    /// False once the window has been closed (the script then plays on unseen).
    virtual bool ShowScriptFrame(Engine& engine) = 0;
    /// A script types into a text input through the keyboard's path (see ImguiUi::TypeKeys).
    virtual void TypeKeys(InputField& field, const std::string& text) = 0;
    /// Writes the last drawn frame as a PNG file.
    virtual bool Capture(Engine& engine, const std::string& path) = 0;
    /// The last drawn frame, interface included; empty unless it was kept (a scripted run keeps
    /// every frame, play only those announced with KeepNextFrame).
    virtual Picture ReadScreen() = 0;
    /// The next frame drawn will be read: draw it where it can be read back after it was shown.
    virtual void KeepNextFrame() = 0;
    /// Plays `frames` frames of `dt` seconds as fast as the machine allows, drawing each.
    virtual FrameCosts Bench(Engine& engine, int frames, float dt) = 0;
};

} // namespace sg
