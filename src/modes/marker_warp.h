#pragma once
// A shortcut across the city for testers and scripted drives: puts the player's car on the road
// a short run before a mission's start or destination marker, or any named place, facing it.

#include <string>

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
    /// Before any active object of that name (a station, a service, an activity's marker).
    void To(std::string name);
    /// On any active object of that name, with its heading.
    void At(std::string name);
    void Describe(Describer& d) override;

private:
    void Before(GameObject* marker, float distance);
};

} // namespace sg
