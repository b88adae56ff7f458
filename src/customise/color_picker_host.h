#pragma once
// The colour picker a scene publishes for the car's paint: the customise panel's in the garage,
// the hub's own until that panel is built. The paint binds to it when it looks for a picker.

#include "platform/component.h"

namespace sg {

class ColorPicker;

class ColorPickerHost : public Component {
    SG_COMPONENT(ColorPickerHost)
public:
    /// The published picker; null publishes nothing.
    ColorPicker* picker = nullptr;
};

} // namespace sg
