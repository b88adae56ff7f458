#pragma once
// The view the player sees: the main camera, rays from it through a point of the screen and the
// screen point of a place in the world, in canvas units of the engine's screen (the widgets' canvas).

#include "platform/math.h"

namespace sg {

class Camera;
class Engine;

/// The highest enabled camera of the loaded scenes (the one the renderer draws); null when none.
Camera* MainCamera(const Engine& engine);

/// The ray from `camera` through a canvas point: its origin and unit direction.
void CanvasRay(const Camera& camera, Vec2 point, Vec3& origin, Vec3& direction);

/// The canvas point where a world position appears; false when it lies behind the camera.
bool WorldToCanvas(const Camera& camera, const Vec3& world, Vec2& point);

class GameObject;

/// Where a ray meets a drawn surface.
struct SurfaceHit {
    GameObject* object = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

/// The first drawn mesh (taken as its box) of an active object whose layer is in `layerMask`
/// that the ray meets within `maxDistance`; false when none.
bool RaycastSurfaces(const Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance, unsigned layerMask,
                     SurfaceHit& hit);

} // namespace sg
