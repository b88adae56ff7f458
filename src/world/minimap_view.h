#pragma once
// The corner map of the driving screen: keeps the dot of the minimap's target (the player's car)
// where the car is on the city plan; the mission icons sit on the same plan.

#include "platform/component.h"

namespace sg {

class Image;

class MinimapView : public Component {
    SG_COMPONENT(MinimapView)
public:
    /// The dot that follows the minimap's target.
    Image* dot = nullptr;
    /// Half the side of the square of the world the map shows, metres, centred on the origin.
    float halfSpan = 260;
    /// Side of the map on screen, pixels.
    float size = 200;

    /// Map position (pixels from the map's corner) of a world point.
    static void ToMap(float halfSpan, float size, float x, float z, float& u, float& v);
    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
