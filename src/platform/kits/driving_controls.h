#pragma once
// Where the car-controller kit's on-screen driving controls (pedals, steering, gauges) belong: a
// marker on the driving screen's object. The runtime draws them only while that object is shown,
// so a mode that hides the driving screen (screenshots) hides them too.

#include "platform/component.h"

namespace sg {

class DrivingControls : public Component {
    SG_COMPONENT(DrivingControls)
};

} // namespace sg
