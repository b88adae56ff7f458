#pragma once
// The on-screen driving controls of a touch screen: steering at the bottom left with lights and view
// over it, the pedals at the bottom right, each at least a thumb wide. Every finger on the
// screen presses what lies under it, so steering and the pedals work at the same time. Backends
// draw the controls from Controls(); what they press reaches the car through the input's screen
// axes, the same way in the window and in a script.

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "platform/canvas_items.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/widgets.h"

namespace sg {

class Engine;
class VehicleController;

enum class TouchControlId { SteerLeft, SteerRight, Gas, Brake, Handbrake, Nitro, ShiftUp, ShiftDown, Lights, View, Count };

struct TouchControl {
    TouchControlId id;
    std::string_view caption;
    UiRect rect;          ///< on the canvas
    float textSize = 24;  ///< caption size in canvas units
    bool shown = false;
    bool down = false;
};

class TouchDriving {
public:
    /// Runs at the start of every frame of `engine`: lays the controls out while the player drives
    /// by touch, reads the fingers and writes the car's screen axes and buttons.
    void Attach(Engine& engine);
    /// Decides whether the controls show and lays them out for the scene as it is now, without
    /// pressing anything (a script places its fingers on them); returns Active().
    bool Prepare(Engine& engine);

    /// Places the controls on `screen`: each group in its corner inside the safe area, moved off
    /// the scene's own controls in `sceneItems`; `nitro` and `manualGears` add their buttons.
    void Layout(const Screen& screen, bool nitro, bool manualGears, std::span<const CanvasItem> sceneItems);
    /// Presses the controls under `fingers` (canvas points) and writes what they do into `input`.
    /// Lights and view act once per press; they are reported by TakeLights() and TakeView().
    void Press(std::span<const Vec2> fingers, Input& input);
    /// Lets every control go and clears the screen axes.
    void Release(Input& input);

    /// Shown while the player's car is driven with the screen's controls.
    bool Active() const { return m_active; }
    const std::array<TouchControl, std::size_t(TouchControlId::Count)>& Controls() const { return m_controls; }
    const TouchControl& Control(TouchControlId id) const { return m_controls[std::size_t(id)]; }
    bool TakeLights() { return Take(m_lightsPressed); }
    bool TakeView() { return Take(m_viewPressed); }

private:
    static bool Take(bool& flag)
    {
        const bool was = flag;
        flag = false;
        return was;
    }
    void Frame(Engine& engine);
    VehicleController* m_car = nullptr;
    TouchControl& At(TouchControlId id) { return m_controls[std::size_t(id)]; }

    std::array<TouchControl, std::size_t(TouchControlId::Count)> m_controls{};
    std::vector<CanvasItem> m_items;
    std::vector<Vec2> m_fingers;
    bool m_active = false;
    bool m_lightsHeld = false, m_viewHeld = false;
    bool m_lightsPressed = false, m_viewPressed = false;
};

/// Where the driving screen's speed and revolution gauges are drawn: at the bottom in the middle,
/// narrower on a 16:9 screen so the steering and the pedals fit either side.
UiRect DashboardGauges(const Screen& screen);

/// The on-screen driving controls and gauges are shown: their screen (the DrivingControls marker's
/// object) is, or the scene has no driving screen of its own (the vehicle test).
bool DrivingControlsShown(Engine& engine);

/// The player's car while it is driven on the driving screen (the scene has a chase camera and the
/// kit a shown player vehicle), or null.
VehicleController* DrivenVehicle(Engine& engine);

} // namespace sg
