#pragma once
// A shortcut across the city for testers and scripted drives: puts the player's car on the road
// a short run before the current mission's start or destination marker, facing it.

#include "platform/component.h"

namespace sg {

class MarkerWarp : public Component {
    SG_COMPONENT(MarkerWarp)
public:
    /// How far before the marker the car is put, metres.
    float runUp = 30;

    /// Before the current mission's start marker.
    void ToStart();
    /// Before the current mission's destination marker.
    void ToEnd();
    void Describe(Describer& d) override;

private:
    void Before(GameObject* marker);
};

} // namespace sg
