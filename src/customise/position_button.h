#pragma once
// A part button that floats over the car: it looks its anchor up by name in the car model and
// stands where the anchor appears on screen (hidden while the anchor is behind the camera).

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class PositionButton : public Component {
    SG_COMPONENT(PositionButton)
public:
    /// The anchor object's name in the car model.
    std::string _posName;
    /// The anchor found.
    Ref<GameObject> _targetTransform;

    /// Re-finds the anchor and moves there.
    void SetPos();
    void Start() override;
    /// Follows the anchor on screen as the camera moves.
    void LateUpdate() override;
    void Describe(Describer& d) override;

private:
    void Follow();
};

} // namespace sg
