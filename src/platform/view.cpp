/*
 * Picks the camera to look through, converts between canvas points and world space, and finds the
 * nearest box a ray enters. CanvasRay and WorldToCanvas are inverses built on the same half
 * extents from HalfHeight, so a change to one projection must be made in the other.
 * RaycastSurfaces measures distance in lengths of its direction, so it needs a unit vector, as
 * CanvasRay gives, for world units. It and MainCamera search the active scene before the
 * persistent one, which settles ties.
 */
#include "platform/view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace sg {
namespace {

// Half the view's height at depth 1. Dividing by 360 halves the angle and turns degrees into
// radians at once: 90 gives tan(45°) = 1.
float HalfHeight(const Camera& camera) { return std::tan(camera.fieldOfView * 3.14159265358979f / 360.0f); }

} // namespace

Camera* MainCamera(const Engine& engine)
{
    Camera* best = nullptr;
    const Scene* scenes[2] = {engine.ActiveScene(), &engine.Persistent()};
    for (const Scene* s : scenes) {
        if (!s) continue;
        for (Camera* cam : engine.Cameras()) {
            if (&cam->gameObject().GetScene() != s || cam->IsDestroyed() || !cam->IsActiveAndEnabled()) continue;
            // The strict comparison keeps the first camera found among equal depths, so the active
            // scene wins a tie.
            if (!best || cam->depth > best->depth) best = cam;
        }
    }
    return best;
}

void CanvasRay(const Camera& camera, Vec2 point, Vec3& origin, Vec3& direction)
{
    const GameObject& eye = camera.gameObject();
    const Quat r = eye.Rotation();
    const Screen& screen = camera.GetEngine().screen;
    const float h = HalfHeight(camera);
    const float w = h * screen.width / screen.height;
    const float nx = point.x / screen.width * 2 - 1;
    // Canvas y grows downward, so it is flipped: 0 becomes 1 and the full height becomes -1.
    const float ny = 1 - point.y / screen.height * 2;
    origin = eye.Position();
    direction = (r * Vec3::Forward() + r * Vec3::Right() * (nx * w) + r * Vec3::Up() * (ny * h)).Normalized();
}

bool WorldToCanvas(const Camera& camera, const Vec3& world, Vec2& point)
{
    const GameObject& eye = camera.gameObject();
    const Vec3 local = eye.Rotation().Inverse() * (world - eye.Position());
    // Rejected before the divisions by depth below, leaving `point` unset. A place in front but
    // outside the view still returns true, with coordinates beyond the canvas.
    if (local.z <= 0.01f) return false;
    const Screen& screen = camera.GetEngine().screen;
    const float h = HalfHeight(camera);
    const float w = h * screen.width / screen.height;
    point.x = (local.x / (local.z * w) + 1) * 0.5f * screen.width;
    point.y = (1 - local.y / (local.z * h)) * 0.5f * screen.height;
    return true;
}

bool RaycastSurfaces(const Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance, unsigned layerMask,
                     SurfaceHit& hit)
{
    bool found = false;
    // Doubles as the nearest distance so far; after a miss it holds `maxDistance` and the other
    // fields are untouched.
    hit.distance = maxDistance;
    const Scene* scenes[2] = {engine.ActiveScene(), &engine.Persistent()};
    for (const Scene* s : scenes) {
        if (!s) continue;
        for (Component* c : s->ComponentsInOrder()) {
            if (c->TypeName() != MeshRenderer::kTypeName || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            GameObject& o = c->gameObject();
            // The range test comes first because shifting by a negative count or by 32 is
            // undefined.
            if (o.layer < 0 || o.layer > 31 || !(layerMask & (1u << unsigned(o.layer)))) continue;
            const Vec3 scale = o.LossyScale();
            if (scale.x == 0 || scale.y == 0 || scale.z == 0) continue;
            // The ray in the box's own space, where the box is axis-aligned and unscaled.
            const Quat inv = o.Rotation().Inverse();
            const Vec3 half = static_cast<MeshRenderer*>(c)->mesh.size * 0.5f;
            const Vec3 ro = inv * (origin - o.Position());
            const Vec3 rd = inv * direction;
            const float po[3] = {ro.x / scale.x, ro.y / scale.y, ro.z / scale.z};
            const float pd[3] = {rd.x / scale.x, rd.y / scale.y, rd.z / scale.z};
            const float h[3] = {half.x, half.y, half.z};
            float tNear = -1e30f, tFar = 1e30f;
            int axis = -1;
            float sign = 0;
            bool miss = false;
            for (int i = 0; i < 3 && !miss; ++i) {
                // A ray parallel to this pair of faces never crosses them, so it misses unless it
                // starts between them.
                if (std::abs(pd[i]) < 1e-9f) {
                    miss = po[i] < -h[i] || po[i] > h[i];
                    continue;
                }
                // With h = 1, a start at -5 and direction 1, the ray enters at t1 = 4 and leaves
                // at t2 = 6.
                float t1 = (-h[i] - po[i]) / pd[i], t2 = (h[i] - po[i]) / pd[i];
                float faceSign = -1;
                if (t1 > t2) {
                    std::swap(t1, t2);
                    faceSign = 1;
                }
                if (t1 > tNear) {
                    tNear = t1;
                    axis = i;
                    sign = faceSign;
                }
                tFar = std::min(tFar, t2);
                miss = tNear > tFar;
            }
            // Scaling the ray's direction keeps its parameter: t is a distance along `direction`.
            if (miss || axis < 0 || tNear < 0 || tNear >= hit.distance) continue;
            // A ray starting inside a box has a negative tNear and passes through it unreported.
            Vec3 n{};
            (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = sign;
            hit.object = &o;
            hit.distance = tNear;
            hit.point = origin + direction * tNear;
            // Dividing by the scale turns the normal round on a mirrored axis: sign -1 with scale
            // -2 gives 0.5, normalized to 1.
            hit.normal = (o.Rotation() * Vec3{n.x / scale.x, n.y / scale.y, n.z / scale.z}).Normalized();
            found = true;
        }
    }
    return found;
}

} // namespace sg
