#pragma once
// A button in the 3D scene: releasing the pointer over its object runs its actions; it always
// turns to face the main camera.

#include <functional>
#include <vector>

#include "platform/component.h"

namespace sg {

class Button3d : public Component {
    SG_COMPONENT(Button3d)
public:
    /// What a press runs, set when the scene is designed.
    std::vector<std::function<void()>> pressActions;
    /// Its own object, taken at start.
    GameObject* _button = nullptr;

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
