/*
 * Toggles the low beams of the driven vehicle and keeps the on-screen button in step with them,
 * reading the car's state each frame so changes made elsewhere show too.
 */
#include "world/headlight_switch.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/touch_driving.h"
#include "platform/widgets.h"

namespace sg {

void HeadlightSwitch::Switch()
{
    if (VehicleController* car = DrivenVehicle(GetEngine())) car->SetLowBeamHeadlights(!car->LowBeamHeadlights());
}

void HeadlightSwitch::Start()
{
    // Remembers the button's own colour before Update overwrites it, to restore it when the lights
    // are off.
    if (_button) m_unlit = _button->color;
}

void HeadlightSwitch::Update()
{
    if (!_button) return;
    VehicleController* car = DrivenVehicle(GetEngine());
    // A touch screen draws its own lights button by the steering.
    const bool shown = car && GetInput().lastDevice != InputDevice::Touch;
    GameObject& o = _button->gameObject();
    if (o.ActiveSelf() != shown) o.SetActive(shown);
    if (shown) _button->color = car->LowBeamHeadlights() ? litColor : m_unlit;
}

void HeadlightSwitch::Describe(Describer& d)
{
    SG_FIELD(d, _button);
    SG_FIELD(d, litColor);
    SG_OP(d, Switch);
}

} // namespace sg
