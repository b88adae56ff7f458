#pragma once
// The two wheel-spacer sliders of the customise screen: they move both front or both rear wheels
// sideways at once. Nothing is stored here; the 3-gem save stores the offsets.

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class CustomizePanel;
class Slider;
class VehicleController;

class WheelTransformSlider : public Component {
    SG_COMPONENT(WheelTransformSlider)
public:
    CustomizePanel* customizePanel = nullptr;
    /// The two sliders; they show the wheels' offsets when the wheels are taken.
    Slider* FrontSlider = nullptr;
    Slider* RearSlider = nullptr;

    /// Takes the wheels of the panel's car.
    void Find();
    /// Offsets both front, or both rear, wheels, metres.
    void SetFrontWheelsTransform(float value);
    void SetRearWheelsTransform(float value);

    void Describe(Describer& d) override;

private:
    VehicleController* Vehicle() const;
    Ref<GameObject> m_car;
};

} // namespace sg
