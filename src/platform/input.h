#pragma once
// Player input as the game reads it: named axes (throttle, steer, brake, handbrake, ...) and named
// buttons. Backends (keyboard, controller, touch, the script runner) write it before each frame.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math.h"

namespace sg {

/// The pointer (mouse or the first finger) in the 1280 x 720 reference canvas, y downwards.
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
    /// Axis value, 0 when never set.
    float GetAxis(std::string_view name) const
    {
        auto it = axes.find(std::string(name));
        return it == axes.end() ? 0.0f : it->second;
    }
    void SetAxis(std::string_view name, float value) { axes[std::string(name)] = value; }
    bool GetButton(std::string_view name) const { return held.count(std::string(name)) != 0; }
    /// True only in the frame the button went down.
    bool GetButtonDown(std::string_view name) const { return pressed.count(std::string(name)) != 0; }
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
    Pointer pointer;
};

} // namespace sg
