#pragma once
// A trunk accessory: its piece rides on the car's trunk-lid holder, so it lifts with the lid.

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Trunk : public Component {
    SG_COMPONENT(Trunk)
public:
    /// The accessory's piece, and the car's trunk-lid holder ("TrunkN").
    GameObject* TrunkS = nullptr;
    Ref<GameObject> TrunkSs;

    void SetTrunk();
    void Start() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;
};

} // namespace sg
