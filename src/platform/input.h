#pragma once
// Player input as the game reads it: named axes (throttle, steer, brake, handbrake, ...) and named
// buttons. Backends (keyboard, controller, touch, the script runner) write it before each frame.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace sg {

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
    void EndFrame() { pressed.clear(); }

    std::unordered_map<std::string, float> axes;
    std::unordered_set<std::string> held;
    std::unordered_set<std::string> pressed;
};

} // namespace sg
