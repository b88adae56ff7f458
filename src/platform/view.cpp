#include "platform/view.h"

#include <cmath>

#include "platform/engine.h"

namespace sg {
namespace {

float HalfHeight(const Camera& camera) { return std::tan(camera.fieldOfView * 3.14159265358979f / 360.0f); }

} // namespace

Camera* MainCamera(const Engine& engine)
{
    Camera* best = nullptr;
    const Scene* scenes[2] = {engine.ActiveScene(), &engine.Persistent()};
    for (const Scene* s : scenes) {
        if (!s) continue;
        for (Component* c : s->ComponentsInOrder()) {
            if (c->TypeName() != Camera::kTypeName || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            auto* cam = static_cast<Camera*>(c);
            if (!best || cam->depth > best->depth) best = cam;
        }
    }
    return best;
}

void CanvasRay(const Camera& camera, Vec2 point, Vec3& origin, Vec3& direction)
{
    const GameObject& eye = camera.gameObject();
    const Quat r = eye.Rotation();
    const float h = HalfHeight(camera);
    const float w = h * kCanvasWidth / kCanvasHeight;
    const float nx = point.x / kCanvasWidth * 2 - 1;
    const float ny = 1 - point.y / kCanvasHeight * 2;
    origin = eye.Position();
    direction = (r * Vec3::Forward() + r * Vec3::Right() * (nx * w) + r * Vec3::Up() * (ny * h)).Normalized();
}

bool WorldToCanvas(const Camera& camera, const Vec3& world, Vec2& point)
{
    const GameObject& eye = camera.gameObject();
    const Vec3 local = eye.Rotation().Inverse() * (world - eye.Position());
    if (local.z <= 0.01f) return false;
    const float h = HalfHeight(camera);
    const float w = h * kCanvasWidth / kCanvasHeight;
    point.x = (local.x / (local.z * w) + 1) * 0.5f * kCanvasWidth;
    point.y = (1 - local.y / (local.z * h)) * 0.5f * kCanvasHeight;
    return true;
}

} // namespace sg
