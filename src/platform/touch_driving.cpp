#include "platform/touch_driving.h"

#include <algorithm>

#include "platform/canvas_items.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/driving_controls.h"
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

bool Meets(const UiRect& a, const UiRect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const UiRect& r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h; }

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
    engine.AddFrameHook([this, &engine](float) { Frame(engine); });
}

bool TouchDriving::Prepare(Engine& engine)
{
    m_car = DrivenVehicle(engine);
    m_active = m_car && engine.input.lastDevice == InputDevice::Touch && DrivingControlsShown(engine);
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
    Layout(engine.screen, m_car->Nos(), !engine.services.vehicles->AutomaticGears(), m_items);
    return true;
}

void TouchDriving::Frame(Engine& engine)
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
    // it lands on a driving control drawn over a picture.
    if (m_fingers.empty() && input.pointer.held) {
        bool onControl = false;
        for (const TouchControl& c : m_controls)
            if (c.shown && Contains(c.rect, input.pointer.position)) onControl = true;
        if (onControl || !input.pointer.overControl) m_fingers.push_back(input.pointer.position);
    }
    Press(m_fingers, input);
    if (TakeLights()) car->SetLowBeamHeadlights(!car->LowBeamHeadlights());
    if (TakeView()) {
        kit.SetCameraMode(NextChaseCameraMode(kit.CameraMode()));
    }
}

void TouchDriving::Layout(const Screen& screen, bool nitro, bool manualGears, std::span<const CanvasItem> sceneItems)
{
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
    set(TouchControlId::SteerLeft, "<", {left, bottom - steer, steer, steer}, 60, true);
    set(TouchControlId::SteerRight, ">", {left + steer + kGap, bottom - steer, steer, steer}, 60, true);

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
    // it is clear. A group with no clear place stays where it was put: a pedal under a button still
    // beats no pedal at all.
    const UiRect gauges = DashboardGauges(screen);
    std::vector<UiRect> placed; // the groups placed so far
    auto clashes = [&](const UiRect& r) {
        if (Meets(r, gauges)) return true;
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
    auto place = [&](std::initializer_list<TouchControlId> group, float dx, float dy) {
        auto clear = [&] {
            for (TouchControlId id : group)
                if (At(id).shown && clashes(At(id).rect)) return false;
            return true;
        };
        auto move = [&](float x, float y) {
            for (TouchControlId id : group) {
                At(id).rect.x += x;
                At(id).rect.y += y;
            }
        };
        for (const auto [sx, sy] : {std::pair{dx, 0.0f}, std::pair{0.0f, dy}}) {
            bool done = false;
            for (int tries = 0; tries < 20 && !done; ++tries) {
                done = clear();
                if (!done) move(sx, sy);
            }
            if (done) break;
            if (clear()) break;
            move(-20 * sx, -20 * sy);
        }
        for (TouchControlId id : group)
            if (At(id).shown) placed.push_back(At(id).rect);
    };
    place({TouchControlId::SteerLeft, TouchControlId::SteerRight}, 20, -20);
    // Lights and view sit over the steering, where the left thumb rests anyway.
    const UiRect& wheel = At(TouchControlId::SteerLeft).rect;
    const UiRect lights{wheel.x, wheel.y - kGap - side(56), side(90), side(56)};
    set(TouchControlId::Lights, "Lights", lights, 18, true);
    set(TouchControlId::View, "View", {lights.x + lights.w + kGap, lights.y, side(90), side(56)}, 18, true);
    place({TouchControlId::Lights, TouchControlId::View}, 20, -20);
    place({TouchControlId::Gas, TouchControlId::Brake, TouchControlId::Handbrake, TouchControlId::Nitro, TouchControlId::ShiftUp,
           TouchControlId::ShiftDown},
          -20, -20);
}

void TouchDriving::Press(std::span<const Vec2> fingers, Input& input)
{
    for (TouchControl& c : m_controls) {
        c.down = false;
        if (!c.shown) continue;
        for (const Vec2& f : fingers)
            if (Contains(c.rect, f)) c.down = true;
    }
    auto down = [this](TouchControlId id) { return Control(id).down; };
    input.SetScreenAxis(kThrottle, down(TouchControlId::Gas) ? 1.0f : 0.0f);
    input.SetScreenAxis(kBrake, down(TouchControlId::Brake) ? 1.0f : 0.0f);
    input.SetScreenAxis(kSteer, (down(TouchControlId::SteerRight) ? 1.0f : 0.0f) - (down(TouchControlId::SteerLeft) ? 1.0f : 0.0f));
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
    if (!input.HasScreenInput() && !m_lightsHeld && !m_viewHeld) return;
    for (TouchControl& c : m_controls) c.down = false;
    input.ClearScreenInput();
    m_lightsHeld = m_viewHeld = m_lightsPressed = m_viewPressed = false;
}

} // namespace sg
