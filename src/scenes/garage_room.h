#pragma once
// The garage's showroom round the turntable: a tiled floor, block walls with a roller door,
// ceiling light strips, shelves, tool boards, tyre stacks, a workbench and posters. Everything
// stands along the walls, out of every camera's way, and the whole room is a handful of shared
// meshes and materials (one picture holds every prop's look), so it stays cheap on a phone.

namespace sg {

class Scene;

namespace garage_room {

/// Half the room's inside width and depth, and its height, metres.
inline constexpr float kHalf = 9;
inline constexpr float kHeight = 5.4f;
/// The light strips hang from the ceiling and run along z, `height` their underside: the side
/// ones low, outside the orbit round the car and in the showroom's own views; the middle one
/// higher and short enough that the orbit's highest views pass beyond its ends. None hides the car.
struct LightStrip {
    float x, length, height;
};
inline constexpr LightStrip kLightStrips[] = {{-7.2f, 12, 3.0f}, {0, 8.4f, 3.7f}, {7.2f, 12, 3.0f}};

/// Builds the room's objects: "Floor" and "Turntable" keep the colliders the garage always had
/// (a 30 m floor plane, the 6 m turntable's box); walls, props and lights have none.
void Build(Scene& scene);

} // namespace garage_room

} // namespace sg
