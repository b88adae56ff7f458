#pragma once
// The exhaust part: moves to the car's exhaust anchor and registers itself with the car.

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class ExhaustPos : public Component {
    SG_COMPONENT(ExhaustPos)
public:
    std::string PosName;
    Ref<GameObject> Pos;
    Ref<GameObject> Car;

    void Find();
    void SetPos();
    void ChangePos();

    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
