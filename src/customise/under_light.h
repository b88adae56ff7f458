#pragma once
// An underglow kit: paints the car's underglow slot with its picture and lights it, or (with
// `NoUnderLight`) switches the underglow off.

#include "platform/component.h"
#include "platform/media.h"
#include "platform/object_ref.h"

namespace sg {

class CarCustom;

class UnderLight : public Component {
    SG_COMPONENT(UnderLight)
public:
    Ref<Component> CarScript;
    TexturePtr UnderLightPic;
    bool NoUnderLight = false;

    void Check();
    void ChangeMat();
    void Start() override;
    void Describe(Describer& d) override;

private:
    CarCustom* Car() const;
};

} // namespace sg
