#include "platform/touch_driving.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas_items.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/driving_controls.h"
#include "platform/kits/tilt_sensor.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {
namespace {

// The input names the car reads (the car controller's own list, which platform code cannot see).
constexpr std::string_view kThrottle = "throttle";
constexpr std::string_view kBrake = "brake";
constexpr std::string_view kSteer = "steer";
constexpr std::string_view kHandbrake = "handbrake";
constexpr std::string_view kNitrous = "nitrous";
constexpr std::string_view kShiftUp = "shiftUp";
constexpr std::string_view kShiftDown = "shiftDown";

constexpr float kMargin = 20;
constexpr float kGap = 15;
/// The gauges are not drawn narrower than this to make room (both dials stay readable).
constexpr float kNarrowestGauges = 200;
constexpr float kDegreesPerRadian = 57.29578f;
/// The wheel's turn for full lock, and how fast it turns back when let go (degrees a second).
constexpr float kWheelLock = 120;
constexpr float kWheelReturn = 600;
/// The stick's knob travels this share of the base's radius; the first share of that steers nothing.
constexpr float kStickTravel = 0.6f;
constexpr float kStickDeadZone = 0.12f;
/// Tilting the phone steers nothing up to the dead zone and fully at the lock (degrees).
constexpr float kTiltDeadZone = 3;
constexpr float kTiltFullLock = 25;

bool Meets(const UiRect& a, const UiRect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const UiRect& r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h; }

Vec2 Centre(const UiRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

VehicleController* DrivenVehicle(Engine& engine)
{
    // Driving is when the scene has a chase camera and the kit a player car to follow; the hub's
    // spawned car has no chase camera.
    VehicleKit* kit = engine.services.vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    if (!car || !car->Object() || !car->Object()->ActiveInHierarchy()) return nullptr;
    return engine.FindObjectOfType<ChaseCamera>() ? car : nullptr;
}

UiRect DashboardGauges(const Screen& screen)
{
    const float w = screen.width >= 1400 ? 340 : 260, h = 122;
    return {(screen.width - w) / 2, screen.height - screen.safe.bottom - 8 - h, w, h};
}

bool DrivingControlsShown(Engine& engine)
{
    const auto* place = engine.FindObjectOfType<DrivingControls>(true);
    return !place || place->gameObject().ActiveInHierarchy();
}

void TouchDriving::Attach(Engine& engine)
{
    engine.AddFrameHook([this, &engine](float dt) { Frame(engine, dt); });
}

bool TouchDriving::Prepare(Engine& engine)
{
    m_car = DrivenVehicle(engine);
    m_active = m_car && engine.input.lastDevice == InputDevice::Touch && DrivingControlsShown(engine);
    m_tiltMissing = false;
    if (!m_active) return false;
    m_items.clear();
    if (Scene* s = engine.ActiveScene()) CollectCanvas(*s, m_items);
    CollectCanvas(engine.Persistent(), m_items);
    // A backdrop over most of the screen (the pause menu, the settings, an advert) is a dialog
    // the player answers first: the driving controls wait under it.
    const Screen& screen = engine.screen;
    for (const CanvasItem& item : m_items)
        if (item.kind == WidgetKind::Image && static_cast<const Image&>(*item.widget).color.a > 0.01f &&
            item.rect.w * item.rect.h >= screen.width * screen.height * 0.5f) {
            m_active = false;
            return false;
        }
    VehicleKit& kit = *engine.services.vehicles;
    const int type = kit.SteeringControlType();
    SteeringControl steering = type >= 0 && type <= int(SteeringControl::Joystick) ? SteeringControl(type) : SteeringControl::Buttons;
    if (steering == SteeringControl::Tilt) {
        // A desktop (or a phone without the sensor) keeps a way to steer.
        Vec3 a;
        if (engine.services.tilt && engine.services.tilt->Read(a)) {
            m_tiltDegrees = ScreenRollDegrees(a);
        } else {
            m_tiltMissing = true;
            steering = SteeringControl::Buttons;
        }
    }
    Layout(engine.screen, m_car->Nos(), !kit.AutomaticGears(), m_items, steering);
    return true;
}

void TouchDriving::Frame(Engine& engine, float dt)
{
    Input& input = engine.input;
    if (!Prepare(engine)) {
        Release(input);
        return;
    }
    VehicleController* car = m_car;
    VehicleKit& kit = *engine.services.vehicles;
    m_fingers.clear();
    for (const Vec2& t : input.pointer.touches) m_fingers.push_back(t);
    // A mouse is one finger. A press on one of the scene's own controls is that control's, unless
    // it lands on a driving control drawn over a picture, or drags the wheel or the stick.
    if (m_fingers.empty() && input.pointer.held) {
        bool onControl = m_wheelHeld || m_stickHeld;
        for (const TouchControl& c : m_controls)
            if (c.shown && Contains(c.rect, input.pointer.position)) onControl = true;
        if (onControl || !input.pointer.overControl) m_fingers.push_back(input.pointer.position);
    }
    Press(m_fingers, input, dt);
    if (TakeLights()) car->SetLowBeamHeadlights(!car->LowBeamHeadlights());
    if (TakeView()) {
        kit.SetCameraMode(NextChaseCameraMode(kit.CameraMode()));
    }
}

void TouchDriving::Layout(const Screen& screen, bool nitro, bool manualGears, std::span<const CanvasItem> sceneItems,
                          SteeringControl steering)
{
    if (steering != m_steering) {
        m_wheelHeld = m_stickHeld = false;
        m_wheelDegrees = 0;
        m_stickOffset = {};
    }
    m_steering = steering;
    // The thumbs rest best at the bottom: the steering first slides sideways even onto the gauges'
    // place, unless the gauges then find no gap left between it and the pedals.
    if (!Arrange(screen, nitro, manualGears, sceneItems, true)) Arrange(screen, nitro, manualGears, sceneItems, false);
}

bool TouchDriving::Arrange(const Screen& screen, bool nitro, bool manualGears, std::span<const CanvasItem> sceneItems,
                           bool slideOverGauges)
{
    const SteeringControl steering = m_steering;
    const float m = screen.minTouch;
    auto side = [m](float designed) { return std::max(designed, m); };
    auto set = [this](TouchControlId id, std::string_view caption, UiRect r, float text, bool shown) {
        TouchControl& c = At(id);
        const bool down = c.down;
        c = {id, caption, r, text, shown, down};
    };
    const float left = screen.safe.left + kMargin + 10, right = screen.width - screen.safe.right - kMargin;
    const float bottom = screen.height - screen.safe.bottom - kMargin;

    const float steer = side(140);
    const bool buttons = steering == SteeringControl::Buttons;
    set(TouchControlId::SteerLeft, "<", {left, bottom - steer, steer, steer}, 60, buttons);
    set(TouchControlId::SteerRight, ">", {left + steer + kGap, bottom - steer, steer, steer}, 60, buttons);
    const float wheel = side(210), stick = side(180), tilt = side(130);
    set(TouchControlId::Wheel, "Wheel", {left, bottom - wheel, wheel, wheel}, 18, steering == SteeringControl::Wheel);
    set(TouchControlId::Stick, "Stick", {left, bottom - stick, stick, stick}, 18, steering == SteeringControl::Joystick);
    set(TouchControlId::Tilt, "Tilt", {left, bottom - tilt, tilt, tilt}, 18, steering == SteeringControl::Tilt);

    const UiRect gas{right - side(110), bottom - side(240), side(110), side(240)};
    const UiRect brake{gas.x - kGap - side(110), bottom - side(160), side(110), side(160)};
    const UiRect hand{brake.x - kGap - side(120), bottom - side(100), side(120), side(100)};
    set(TouchControlId::Gas, "GAS", gas, 26, true);
    set(TouchControlId::Brake, "BRAKE", brake, 22, true);
    set(TouchControlId::Handbrake, "HAND", hand, 22, true);
    set(TouchControlId::Nitro, "N2O", {gas.x, gas.y - kGap - side(80), gas.w, side(80)}, 24, nitro);
    const float shift = side(80);
    set(TouchControlId::ShiftUp, "+", {brake.x, brake.y - kGap - shift, brake.w, shift}, 40, manualGears);
    set(TouchControlId::ShiftDown, "-", {hand.x, hand.y - kGap - shift, hand.w, shift}, 40, manualGears);

    // The scene's own controls come first: a group that would lie under one of them moves until
    // it is clear. The gauges give way next: a group that finds no place clear of them too may
    // take theirs, and they move into the gap left at the bottom. A group with no clear place at
    // all stays where it was put: a pedal under a button still beats no pedal at all.
    m_gauges = DashboardGauges(screen);
    bool gaugesMove = false;
    std::vector<UiRect> placed; // the groups placed so far
    auto clashes = [&](const UiRect& r, bool gauges) {
        if (gauges && Meets(r, m_gauges)) return true;
        for (const UiRect& p : placed)
            if (Meets(r, p)) return true;
        for (const CanvasItem& item : sceneItems) {
            const bool catches = IsInteractive(item.kind) ||
                                 (item.kind == WidgetKind::Image && static_cast<const Image&>(*item.widget).color.a > 0.01f &&
                                  item.rect.w * item.rect.h < screen.width * screen.height * 0.5f);
            if (catches && Meets(r, VisiblePart(item))) return true;
        }
        return false;
    };
    // Each group tries its way out of the scene's controls: towards the middle of the screen
    // first (the thumbs stay at the bottom), then up.
    auto place = [&](std::initializer_list<TouchControlId> group, float dx, float dy, bool overGauges = false) {
        auto clear = [&](bool gauges) {
            for (TouchControlId id : group)
                if (At(id).shown && clashes(At(id).rect, gauges)) return false;
            return true;
        };
        auto move = [&](float x, float y) {
            for (TouchControlId id : group) {
                At(id).rect.x += x;
                At(id).rect.y += y;
            }
        };
        auto slide = [&](float sx, float sy, bool gauges) {
            for (int tries = 0; tries < 20; ++tries) {
                if (clear(gauges)) return true;
                move(sx, sy);
            }
            if (clear(gauges)) return true;
            move(-20 * sx, -20 * sy);
            return false;
        };
        // Clear of the gauges too if it can be; else over their place, which they then leave.
        const bool sideways = slide(dx, 0, true) || (overGauges && slide(dx, 0, false) && (gaugesMove = true));
        if (!sideways && !slide(0, dy, true) && ((!overGauges && slide(dx, 0, false)) || slide(0, dy, false))) gaugesMove = true;
        for (TouchControlId id : group)
            if (At(id).shown) placed.push_back(At(id).rect);
    };
    // Only the steering takes the gauges' place sideways: the pedals have room above "Free rewards".
    place({TouchControlId::SteerLeft, TouchControlId::SteerRight, TouchControlId::Wheel, TouchControlId::Stick, TouchControlId::Tilt},
          20, -20, slideOverGauges);
    // Lights and view sit over the steering, where the left thumb rests anyway.
    const TouchControlId shown = buttons                                 ? TouchControlId::SteerLeft
                                 : steering == SteeringControl::Wheel    ? TouchControlId::Wheel
                                 : steering == SteeringControl::Joystick ? TouchControlId::Stick
                                                                         : TouchControlId::Tilt;
    const UiRect& under = At(shown).rect;
    const UiRect lights{under.x, under.y - kGap - side(56), side(90), side(56)};
    set(TouchControlId::Lights, "Lights", lights, 18, true);
    set(TouchControlId::View, "View", {lights.x + lights.w + kGap, lights.y, side(90), side(56)}, 18, true);
    place({TouchControlId::Lights, TouchControlId::View}, 20, -20);
    place({TouchControlId::Gas, TouchControlId::Brake, TouchControlId::Handbrake, TouchControlId::Nitro, TouchControlId::ShiftUp,
           TouchControlId::ShiftDown},
          -20, -20);
    const UiRect& over = At(TouchControlId::Lights).rect;
    m_noticeRect = {over.x, over.y - kGap - 30, 420, 30};

    if (gaugesMove) {
        // Between the controls beside them at the bottom, as wide as that gap allows.
        float from = 0, to = screen.width;
        for (const UiRect& p : placed) {
            if (p.y + p.h <= m_gauges.y || p.y >= m_gauges.y + m_gauges.h) continue;
            if (p.x + p.w / 2 < screen.width / 2) from = std::max(from, p.x + p.w);
            else to = std::min(to, p.x);
        }
        const float w = std::min(m_gauges.w, to - from - 2 * kGap);
        if (w < kNarrowestGauges) return false;
        m_gauges = {(from + to - w) / 2, m_gauges.y, w, m_gauges.h};
    }
    return true;
}

const Vec2* TouchDriving::DragFinger(std::span<const Vec2> fingers, bool held, Vec2 last, Vec2 centre, float radius,
                                     float reach)
{
    if (!held) {
        const Vec2* landed = nullptr;
        for (const Vec2& f : fingers)
            if (Distance(f, centre) <= radius) landed = &f;
        return landed;
    }
    const Vec2* best = nullptr;
    float bestDistance = 0;
    for (const Vec2& f : fingers) {
        if (Distance(f, centre) > reach) continue;
        const float d = Distance(f, last);
        if (!best || d < bestDistance) {
            best = &f;
            bestDistance = d;
        }
    }
    return best;
}

float TouchDriving::PressWheel(std::span<const Vec2> fingers, float dt)
{
    TouchControl& wheel = At(TouchControlId::Wheel);
    const Vec2 c = Centre(wheel.rect);
    const float r = wheel.rect.w / 2;
    // A finger that slides off the rim keeps turning it.
    const Vec2* finger = DragFinger(fingers, m_wheelHeld, m_wheelFinger, c, r, r * 1.8f);
    if (finger) {
        // Near the middle a small slip is a large angle; only a finger out towards the rim turns it.
        if (m_wheelHeld && Distance(*finger, c) > r * 0.2f && Distance(m_wheelFinger, c) > r * 0.2f) {
            float turn = (std::atan2(finger->y - c.y, finger->x - c.x) - std::atan2(m_wheelFinger.y - c.y, m_wheelFinger.x - c.x)) *
                         kDegreesPerRadian;
            if (turn > 180) turn -= 360;
            if (turn < -180) turn += 360;
            m_wheelDegrees = std::clamp(m_wheelDegrees + turn, -kWheelLock, kWheelLock);
        }
        m_wheelHeld = true;
        m_wheelFinger = *finger;
    } else {
        // Let go, it turns back to the middle by itself.
        m_wheelHeld = false;
        const float back = kWheelReturn * dt;
        m_wheelDegrees = std::abs(m_wheelDegrees) <= back ? 0 : m_wheelDegrees - std::copysign(back, m_wheelDegrees);
    }
    wheel.down = m_wheelHeld;
    return m_wheelDegrees / kWheelLock;
}

float TouchDriving::PressStick(std::span<const Vec2> fingers)
{
    TouchControl& stick = At(TouchControlId::Stick);
    const Vec2 c = Centre(stick.rect);
    const float r = stick.rect.w / 2, travel = r * kStickTravel;
    const Vec2* finger = DragFinger(fingers, m_stickHeld, m_stickFinger, c, r, r * 3);
    m_stickHeld = finger != nullptr;
    m_stickOffset = {};
    if (finger) {
        m_stickFinger = *finger;
        m_stickOffset = *finger - c;
        const float d = Distance(*finger, c);
        if (d > travel) m_stickOffset = {m_stickOffset.x * travel / d, m_stickOffset.y * travel / d};
    }
    stick.down = m_stickHeld;
    const float x = m_stickOffset.x / travel;
    return std::copysign(std::clamp((std::abs(x) - kStickDeadZone) / (1 - kStickDeadZone), 0.0f, 1.0f), x);
}

void TouchDriving::Press(std::span<const Vec2> fingers, Input& input, float dt)
{
    for (TouchControl& c : m_controls) {
        if (c.id == TouchControlId::Wheel || c.id == TouchControlId::Stick) continue;
        c.down = false;
        if (!c.shown) continue;
        for (const Vec2& f : fingers)
            if (Contains(c.rect, f)) c.down = true;
    }
    auto down = [this](TouchControlId id) { return Control(id).down; };
    switch (m_steering) {
    case SteeringControl::Buttons:
        m_steer = (down(TouchControlId::SteerRight) ? 1.0f : 0.0f) - (down(TouchControlId::SteerLeft) ? 1.0f : 0.0f);
        break;
    case SteeringControl::Wheel: m_steer = PressWheel(fingers, dt); break;
    case SteeringControl::Joystick: m_steer = PressStick(fingers); break;
    case SteeringControl::Tilt: {
        const float a = std::abs(m_tiltDegrees);
        m_steer = std::copysign(std::clamp((a - kTiltDeadZone) / (kTiltFullLock - kTiltDeadZone), 0.0f, 1.0f), m_tiltDegrees);
        break;
    }
    }
    input.SetScreenAxis(kThrottle, down(TouchControlId::Gas) ? 1.0f : 0.0f);
    input.SetScreenAxis(kBrake, down(TouchControlId::Brake) ? 1.0f : 0.0f);
    input.SetScreenAxis(kSteer, m_steer);
    input.SetScreenAxis(kHandbrake, down(TouchControlId::Handbrake) ? 1.0f : 0.0f);
    input.SetScreenButton(kHandbrake, down(TouchControlId::Handbrake));
    input.SetScreenButton(kNitrous, down(TouchControlId::Nitro));
    input.SetScreenButton(kShiftUp, down(TouchControlId::ShiftUp));
    input.SetScreenButton(kShiftDown, down(TouchControlId::ShiftDown));
    const bool lights = down(TouchControlId::Lights), view = down(TouchControlId::View);
    if (lights && !m_lightsHeld) m_lightsPressed = true;
    if (view && !m_viewHeld) m_viewPressed = true;
    m_lightsHeld = lights;
    m_viewHeld = view;
}

void TouchDriving::Release(Input& input)
{
    m_wheelHeld = m_stickHeld = false;
    m_wheelDegrees = 0;
    m_stickOffset = {};
    m_steer = 0;
    if (!input.HasScreenInput() && !m_lightsHeld && !m_viewHeld) return;
    for (TouchControl& c : m_controls) c.down = false;
    input.ClearScreenInput();
    m_lightsHeld = m_viewHeld = m_lightsPressed = m_viewPressed = false;
}

} // namespace sg
