#pragma once
// A lamp part that carries a light: the car's light object of that name moves to the part.

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class LightPos : public Component {
    SG_COMPONENT(LightPos)
public:
    Ref<GameObject> Light;
    std::string LightName;

    void Find();
    void Set();
    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
