#pragma once
// On the player's car: a hit against a corner (a "Wall") clears the live drift score.

#include <string>

#include "platform/component.h"

namespace sg {

class DriftManager;

class DriftCollision : public Component {
    SG_COMPONENT(DriftCollision)
public:
    /// The scene's drift scorer, looked up when the component starts.
    DriftManager* manager = nullptr;
    /// Tag of the colliders that count as corners.
    std::string cornerTag = "Wall";

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Describer& d) override;
};

} // namespace sg
