#pragma once
// A hanging ornament's placement: the car's ornament holder ("Aviz_Part") moves to this part's
// anchor.

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class SetPos : public Component {
    SG_COMPONENT(SetPos)
public:
    Ref<GameObject> Aviz;
    GameObject* AvizPos = nullptr;

    void Set();
    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
