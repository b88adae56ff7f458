#pragma once
// A camera that glides to one of its waypoints and keeps looking at the player's car.

#include <vector>

#include "platform/component.h"

namespace sg {

class CameraMovment : public Component {
    SG_COMPONENT(CameraMovment)
public:
    std::vector<GameObject*> CameraWaypoints;
    /// The waypoint to move to.
    int CameraPositions = 0;
    int LerpSpeed = 2;

    void Start() override;
    void FixedUpdate() override;
    void Describe(Describer& d) override;
};

} // namespace sg
