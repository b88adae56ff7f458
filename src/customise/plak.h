#pragma once
// The number-plate part: a front and a rear plate placed at the car's plate anchors, both showing
// the car's plate text. It registers itself with the car so the car can move it again.

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Label;

class Plak : public Component {
    SG_COMPONENT(Plak)
public:
    GameObject* Plate = nullptr;
    std::string PosName;
    Ref<GameObject> Pos;
    GameObject* PlateB = nullptr;
    std::string PosNameB;
    Ref<GameObject> PosB;
    /// The two plates' text displays.
    Label* PlateTxt = nullptr;
    Label* PlateTxtB = nullptr;
    Ref<GameObject> Car;

    void Find();
    /// Places both plates and shows the car's plate text.
    void SetPos();
    void ChangePos();

    void Start() override;
    /// Keeps the two texts over their plates on screen.
    void LateUpdate() override;
    void Describe(Describer& d) override;
};

} // namespace sg
