/*
 * Makes sure the garage room never hides the car. It gathers the points the cameras can look from,
 * draws a segment from each to three heights on the car, and tests every segment against every
 * triangle of the named room meshes. The same walk over the meshes adds up vertices and materials
 * to keep the room within its drawing budget.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "customise/camera_movment.h"
#include "garage_fixture.h"
#include "platform/kits/orbit_rig.h"
#include "platform/media.h"
#include "platform/scene.h"

namespace sg {
namespace {

Vec3 At(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

/// Whether the segment from `a` to `b` passes through the triangle (p, q, r).
bool Crosses(const Vec3& a, const Vec3& b, const Vec3& p, const Vec3& q, const Vec3& r)
{
    // Solves a + t * d = p + u * e1 + v * e2, the Möller-Trumbore method: u and v place the hit
    // within the triangle, t places it along the segment.
    const Vec3 d = b - a, e1 = q - p, e2 = r - p;
    const Vec3 h = d.Cross(e2);
    const float det = e1.Dot(h);
    // A determinant near zero means the segment runs parallel to the triangle or the triangle has
    // no area; it counts as no hit and avoids the division.
    if (std::abs(det) < 1e-9f) return false;
    const Vec3 s = a - p;
    const float u = s.Dot(h) / det;
    if (u < 0 || u > 1) return false;
    const Vec3 k = s.Cross(e1);
    const float v = d.Dot(k) / det;
    if (v < 0 || u + v > 1) return false;
    const float t = e2.Dot(k) / det;
    // Both ends are excluded, so a wall behind the camera or beyond the car doesn't count.
    return t > 0 && t < 1;
}

TEST(GarageRoom, NoPartOfTheRoomStandsBetweenAnyGarageCameraAndTheCarAndTheRoomStaysCheap)
{
    test::GarageFixture hub;
    hub.StartHub();
    Scene& scene = *hub.game.engine.ActiveScene();
    const Vec3 car = hub.roster().SpawnedCar->Position();

    // What the cameras look from: the showroom's fixed views and the orbit round the car at every
    // turn and height it can take.
    std::vector<Vec3> eyes;
    auto* glide = scene.FindObjectOfType<CameraMovment>(true);
    ASSERT_NE(glide, nullptr);
    for (GameObject* w : glide->CameraWaypoints) eyes.push_back(w->Position());
    std::vector<OrbitRig*> orbits;
    scene.FindObjectsOfType(orbits, true);
    float lookHeight = 0.8f;
    for (const OrbitRig* o : orbits) {
        if (o->distance <= 0) continue;
        lookHeight = o->lookHeight;
        // 36 turns at 3 heights give 108 views for each orbit.
        for (int a = 0; a < 360; a += 10)
            for (float v : {0.0f, 0.5f, 1.0f}) {
                const float r = float(a) * 3.14159265f / 180;
                eyes.push_back(car + Vec3{std::sin(r) * o->distance, o->minHeight + (o->maxHeight - o->minHeight) * v, -std::cos(r) * o->distance});
            }
    }
    // Without enough views the blocked count would stay at 0 and prove nothing.
    ASSERT_GT(eyes.size(), 30u);
    // The car at its middle, low and high.
    const Vec3 targets[] = {car + Vec3{0, lookHeight, 0}, car + Vec3{0, 0.5f, 0}, car + Vec3{0, 1.3f, 0}};

    std::vector<MeshRenderer*> renderers;
    scene.FindObjectsOfType(renderers, true);
    std::size_t vertices = 0;
    std::set<const Material*> materials;
    int blocked = 0;
    for (const MeshRenderer* r : renderers) {
        const std::string& name = r->gameObject().name;
        if (name != "Garage Walls" && name != "Garage Props" && name != "Light Strips" && name != "Turntable Light") continue;
        ASSERT_TRUE(r->mesh.data) << name;
        const MeshData& m = *r->mesh.data;
        vertices += m.vertices.size();
        materials.insert(r->materials[0].get());
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vec3 p = At(m.vertices[m.indices[t]]), q = At(m.vertices[m.indices[t + 1]]), s = At(m.vertices[m.indices[t + 2]]);
            // The increment comes before the limit, so every hit is counted but only the first
            // three are reported.
            for (const Vec3& eye : eyes)
                for (const Vec3& target : targets)
                    if (Crosses(eye, target, p, q, s) && ++blocked <= 3) ADD_FAILURE() << name << " hides the car from (" << eye.x << ", " << eye.y << ", " << eye.z << ")";
        }
    }
    EXPECT_EQ(blocked, 0);
    // Also fails when no mesh matched the names above, a case the two other checks would let
    // through.
    EXPECT_EQ(materials.size(), 4u);
    EXPECT_LT(vertices, 12000u);
}

} // namespace
} // namespace sg
