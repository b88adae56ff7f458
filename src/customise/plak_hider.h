#pragma once
// A plate hider: its plates fold away and back; its presence offers the driving scene's control.

#include "platform/component.h"

namespace sg {

class PlakHider : public Component {
    SG_COMPONENT(PlakHider)
public:
    GameObject* PlateFront = nullptr;
    GameObject* PlateRear = nullptr;

    void HidePlate();
    void OpenPlate();
    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
