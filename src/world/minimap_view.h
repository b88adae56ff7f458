#pragma once
// The corner map of the driving screen: the roads and mission icons the scene draws on it, and
// dots that follow the player's car (the minimap's target), the traffic near
// it and the police of the running mission.

#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Image;
class Levels;

class MinimapView : public Component {
    SG_COMPONENT(MinimapView)
public:
    /// The dot that follows the minimap's target.
    Image* dot = nullptr;
    /// Half the side of the square of the world the map shows, metres, centred on the origin.
    float halfSpan = 260;
    /// Side of the map on screen, pixels.
    float size = 200;
    /// Traffic within this distance of the player shows, metres.
    float trafficRange = 150;

    /// Map position (pixels from the map's corner) of a world point.
    static void ToMap(float halfSpan, float size, float x, float z, float& u, float& v);
    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

    /// Dots shown now, for tests.
    int TrafficDotsShown() const;
    int PoliceDotsShown() const;

private:
    void Place(Image& image, float x, float z) const;
    std::vector<Ref<Image>> m_traffic, m_police;
    Ref<Levels> m_levels;
};

} // namespace sg
