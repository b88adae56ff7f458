#pragma once
// Rain or snow around the camera: a fixed set of drops or flakes falls through a box that moves
// with the camera; each that reaches the ground starts again at the top, so nothing is allocated
// while it runs. Hidden with its object when the weather is dry.

#include <vector>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class WeatherParticles : public Component {
    SG_COMPONENT(WeatherParticles)
public:
    int count = 300;
    /// Metres per second down, the wind along world x (rain falls slanted along it), and the
    /// swaying drift of snow.
    float fallSpeed = 14;
    float wind = 0;
    float drift = 0;
    /// Half the side of the box around the camera, and its height.
    float halfSpan = 30;
    float height = 18;
    Vec3 size{0.03f, 0.6f, 0.03f};
    MeshKind shape = MeshKind::Box;
    /// Each drop or flake is drawn at a size between these shares of `size`, so they do not
    /// all look alike.
    float minScale = 1;
    float maxScale = 1;
    MaterialPtr material;

    void Awake() override;
    void Update() override;
    void Describe(Describer& d) override;

private:
    std::vector<GameObject*> m_drops;
    unsigned m_seed = 12345;
    float Next();
};

} // namespace sg
