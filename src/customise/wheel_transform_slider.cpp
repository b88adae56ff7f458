/*
 * Moves a car's front or rear wheels sideways as pairs, from two sliders. Find() picks the car and
 * brings both sliders to its present offsets; later slider values go straight to that car's
 * vehicle controller. The controller is looked up again on every call, so without a kit, a car or
 * a vehicle the calls do nothing.
 */
#include "customise/wheel_transform_slider.h"

#include "customise/customize_panel.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/widgets.h"

namespace sg {

void WheelTransformSlider::Find()
{
    // The panel's car comes first; the tag search serves when there is no panel or it holds no
    // car.
    m_car = customizePanel && customizePanel->Car ? customizePanel->Car.get() : FindWithTag("Car");
    if (VehicleController* v = Vehicle()) {
        // Set without notifying, so that showing an offset does not write it back to the wheels.
        if (FrontSlider) FrontSlider->SetValueWithoutNotify(v->WheelOffset(Wheel::FrontLeft));
        if (RearSlider) RearSlider->SetValueWithoutNotify(v->WheelOffset(Wheel::RearLeft));
    }
}

VehicleController* WheelTransformSlider::Vehicle() const
{
    VehicleKit* kit = Kits().vehicles;
    GameObject* car = m_car.get();
    return kit && car ? kit->VehicleOf(*car) : nullptr;
}

void WheelTransformSlider::SetFrontWheelsTransform(float value)
{
    if (VehicleController* v = Vehicle()) {
        v->SetWheelOffset(Wheel::FrontLeft, value);
        v->SetWheelOffset(Wheel::FrontRight, value);
    }
}

void WheelTransformSlider::SetRearWheelsTransform(float value)
{
    if (VehicleController* v = Vehicle()) {
        v->SetWheelOffset(Wheel::RearLeft, value);
        v->SetWheelOffset(Wheel::RearRight, value);
    }
}

void WheelTransformSlider::Describe(Describer& d)
{
    auto offset = [this](Wheel w) -> FieldValue {
        VehicleController* v = Vehicle();
        // Without a vehicle the offset reads as 0.
        return v ? v->WheelOffset(w) : 0.0f;
    };
    d.Computed("FrontLeftWheel", [offset] { return offset(Wheel::FrontLeft); });
    d.Computed("FrontRightWheel", [offset] { return offset(Wheel::FrontRight); });
    d.Computed("RearLeftWheel", [offset] { return offset(Wheel::RearLeft); });
    d.Computed("RearRightWheel", [offset] { return offset(Wheel::RearRight); });
    SG_OP(d, Find);
    SG_OP(d, SetFrontWheelsTransform);
    SG_OP(d, SetRearWheelsTransform);
}

} // namespace sg
