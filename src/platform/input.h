#pragma once
// Player input as the game reads it: named axes (throttle, steer, brake, handbrake, ...) and named
// buttons. Backends (keyboard, controller, touch, the script runner) write it before each frame.

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math.h"

namespace sg {

/// The pointer (mouse or the first finger) on the canvas (Engine::screen), y downwards.
struct Pointer {
    Vec2 position;
    /// The primary button or the first finger is down.
    bool held = false;
    /// It went down, or up, during this frame.
    bool down = false;
    bool up = false;
    /// It lies over a control of the user interface, which takes the press.
    bool overControl = false;
    /// Every finger on the screen, in canvas units; empty with a mouse.
    std::vector<Vec2> touches;
};

/// The button Esc, a controller's B and a phone's back key press.
inline constexpr std::string_view kBackButton = "back";

/// The kind of device the player used last: the screen shows the controls and help for it.
enum class InputDevice { Keyboard, Touch, Controller };

struct Input {
    /// Axis value, 0 when never set: the device's (or a script's) plus the screen controls', within
    /// -1..1 once both are in.
    float GetAxis(std::string_view name) const
    {
        const std::string key(name);
        auto it = axes.find(key);
        float v = it == axes.end() ? 0.0f : it->second;
        if (auto s = screenAxes.find(key); s != screenAxes.end() && s->second != 0)
            v = std::clamp(v + s->second, -1.0f, 1.0f);
        return v;
    }
    void SetAxis(std::string_view name, float value) { axes[std::string(name)] = value; }
    bool GetButton(std::string_view name) const
    {
        const std::string key(name);
        return held.count(key) != 0 || screenHeld.count(key) != 0;
    }
    /// True only in the frame the button went down.
    bool GetButtonDown(std::string_view name) const { return pressed.count(std::string(name)) != 0; }
    /// The on-screen driving controls' share, kept apart so that letting go of a control never
    /// overrides what a key or a script holds.
    void SetScreenAxis(std::string_view name, float value) { screenAxes[std::string(name)] = value; }
    void SetScreenButton(std::string_view name, bool down)
    {
        std::string n(name);
        if (down && !screenHeld.count(n) && !held.count(n)) pressed.insert(n);
        if (down) screenHeld.insert(n);
        else screenHeld.erase(n);
    }
    bool HasScreenInput() const { return !screenHeld.empty() || !screenAxes.empty(); }
    void ClearScreenInput()
    {
        screenAxes.clear();
        screenHeld.clear();
    }
    void SetButton(std::string_view name, bool down)
    {
        std::string n(name);
        if (down && !held.count(n)) pressed.insert(n);
        if (down) held.insert(n);
        else held.erase(n);
    }
    /// Called by the engine after each frame.
    void EndFrame()
    {
        pressed.clear();
        pointer.down = pointer.up = false;
    }
    /// Presses or releases the pointer at a canvas position (backends and scripts).
    void SetPointer(Vec2 position, bool held)
    {
        pointer.position = position;
        if (held && !pointer.held) pointer.down = true;
        if (!held && pointer.held) pointer.up = true;
        pointer.held = held;
    }

    InputDevice lastDevice = InputDevice::Keyboard;
    std::unordered_map<std::string, float> axes;
    std::unordered_set<std::string> held;
    std::unordered_set<std::string> pressed;
    std::unordered_map<std::string, float> screenAxes;
    std::unordered_set<std::string> screenHeld;
    Pointer pointer;
};

} // namespace sg
