#pragma once
// The on-screen driving controls of a touch screen: steering at the bottom left with lights and view
// over it, the pedals at the bottom right, each at least a thumb wide. Steering is the player's
// choice: two buttons, a wheel turned by dragging a finger around it, a thumb stick, or tilting the
// phone. Every finger on the screen presses what lies under it, so steering and the pedals work at
// the same time. Backends draw the controls from Controls(); what they press reaches the car
// through the input's screen axes, the same way in the window and in a script.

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

/// The steering the player chose in the settings, in the order of the kit's steering-control types.
enum class SteeringControl { Buttons, Tilt, Wheel, Joystick };

/// `Tilt` only shows how far the phone is turned; pressing it does nothing.
enum class TouchControlId { SteerLeft, SteerRight, Wheel, Stick, Tilt, Gas, Brake, Handbrake, Nitro, ShiftUp, ShiftDown, Lights, View, Count };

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
    /// the scene's own controls in `sceneItems`; `nitro` and `manualGears` add their buttons. The
    /// gauges move into the gap between steering and pedals when their own place is taken.
    void Layout(const Screen& screen, bool nitro, bool manualGears, std::span<const CanvasItem> sceneItems,
                SteeringControl steering = SteeringControl::Buttons);
    /// Presses the controls under `fingers` (canvas points) and writes what they do into `input`;
    /// `dt` seconds have passed since the last press (the wheel turns back to the middle when let
    /// go). Lights and view act once per press; they are reported by TakeLights() and TakeView().
    void Press(std::span<const Vec2> fingers, Input& input, float dt = 1.0f / 60);
    /// How far the phone is turned clockwise from level, in degrees; steers while tilt steering is laid out.
    void SetTilt(float degrees) { m_tiltDegrees = degrees; }
    /// Lets every control go and clears the screen axes.
    void Release(Input& input);

    /// Shown while the player's car is driven with the screen's controls.
    bool Active() const { return m_active; }
    const std::array<TouchControl, std::size_t(TouchControlId::Count)>& Controls() const { return m_controls; }
    const TouchControl& Control(TouchControlId id) const { return m_controls[std::size_t(id)]; }
    bool TakeLights() { return Take(m_lightsPressed); }
    bool TakeView() { return Take(m_viewPressed); }

    /// The steering laid out: the player's choice, or the buttons when tilt was chosen and the
    /// device has no accelerometer (TiltMissing()).
    SteeringControl Steering() const { return m_steering; }
    bool TiltMissing() const { return m_tiltMissing; }
    /// Said over the steering when it is not the one the player chose; empty otherwise.
    std::string_view Notice() const { return m_tiltMissing ? kNoTiltSensor : std::string_view(); }
    UiRect NoticeRect() const { return m_noticeRect; }
    static constexpr std::string_view kNoTiltSensor = "No tilt sensor: steer with the buttons";
    /// The wheel's turn in degrees, clockwise; the stick's knob off its middle in canvas units;
    /// the tilt as last read. Drawn by the backends.
    float WheelDegrees() const { return m_wheelDegrees; }
    Vec2 StickOffset() const { return m_stickOffset; }
    float TiltDegrees() const { return m_tiltDegrees; }
    /// What the steering asks of the car now, -1 (left) to 1 (right).
    float Steer() const { return m_steer; }
    /// Where the speed and revolution gauges go with these controls.
    UiRect Gauges() const { return m_gauges; }
private:
    static bool Take(bool& flag)
    {
        const bool was = flag;
        flag = false;
        return was;
    }
    void Frame(Engine& engine, float dt);
    /// Lays the controls out once; `slideOverGauges` lets the steering take the gauges' place before
    /// it moves up. False when the gauges then find no gap wide enough.
    bool Arrange(const Screen& screen, bool nitro, bool manualGears, std::span<const CanvasItem> sceneItems, bool slideOverGauges);
    /// The finger on a drag control of `radius` round `centre`: while `held`, the one nearest to
    /// where it was last seen (`last`) within `reach`; else one that lands on the control. Null
    /// when there is none.
    static const Vec2* DragFinger(std::span<const Vec2> fingers, bool held, Vec2 last, Vec2 centre, float radius, float reach);
    float PressWheel(std::span<const Vec2> fingers, float dt);
    float PressStick(std::span<const Vec2> fingers);
    VehicleController* m_car = nullptr;
    TouchControl& At(TouchControlId id) { return m_controls[std::size_t(id)]; }

    std::array<TouchControl, std::size_t(TouchControlId::Count)> m_controls{};
    std::vector<CanvasItem> m_items;
    std::vector<Vec2> m_fingers;
    bool m_active = false;
    bool m_lightsHeld = false, m_viewHeld = false;
    bool m_lightsPressed = false, m_viewPressed = false;
    SteeringControl m_steering = SteeringControl::Buttons;
    bool m_tiltMissing = false;
    UiRect m_noticeRect{};
    UiRect m_gauges{};
    float m_steer = 0;
    float m_tiltDegrees = 0;
    // A finger on the wheel turns it by how far it goes round the wheel's middle.
    bool m_wheelHeld = false;
    Vec2 m_wheelFinger{};
    float m_wheelDegrees = 0;
    bool m_stickHeld = false;
    Vec2 m_stickFinger{};
    Vec2 m_stickOffset{};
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
