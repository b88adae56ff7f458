#pragma once
// Marks a floating part button: tagged "CustomizeBtn", on the layer rays pass through.

#include "platform/component.h"

namespace sg {

class btnPos : public Component {
    SG_COMPONENT(btnPos)
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    void Awake() override;
};

} // namespace sg
