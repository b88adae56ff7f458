#include "scenes/city_props.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/mesh_shapes.h"
#include "platform/scene.h"

namespace sg::city_props {
namespace {

/// The same triangles turned (a turn keeps their outside).
MeshData Turned(const MeshData& mesh, const Quat& turn, const Vec3& offset = {})
{
    MeshData out = mesh;
    for (MeshVertex& v : out.vertices) {
        const Vec3 p = turn * Vec3{v.position[0], v.position[1], v.position[2]} + offset;
        const Vec3 n = turn * Vec3{v.normal[0], v.normal[1], v.normal[2]};
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    }
    return out;
}

/// A lathe standing up: `profile` is (radius, height) pairs.
MeshData Upright(const std::vector<std::pair<float, float>>& profile, int sides, bool outward = true)
{
    MeshData m;
    AddLathe(m, profile, sides, outward);
    // The lathe turns round x; a quarter turn about z stands it on y.
    return Turned(m, Quat::Euler(0, 0, 90));
}

unsigned Hash(unsigned a, unsigned b, unsigned c, unsigned d)
{
    unsigned h = 2166136261u;
    for (unsigned v : {a, b, c, d}) h = (h ^ v) * 16777619u, h ^= h >> 13;
    return h;
}

} // namespace

Mesh Kerbstones(float size)
{
    MeshData m;
    const float h = size * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        AddBox(m, {0, 0.1f, s * (h - 0.15f)}, {size, 0.2f, 0.3f});
        AddBox(m, {s * (h - 0.15f), 0.1f, 0}, {0.3f, 0.2f, size - 0.6f});
    }
    return CustomMesh(std::move(m));
}

Mesh Crossings(float roadWidth)
{
    MeshData m;
    MeshBuilder b(m);
    const float half = roadWidth * 0.5f;
    const float centre = half + 2.2f, length = 3;
    const Vec3 up{0, 1, 0};
    for (int side = 0; side < 4; ++side) {
        // Along: from the junction outwards; across: over the road.
        const Vec3 along = side == 0 ? Vec3{0, 0, 1} : side == 1 ? Vec3{0, 0, -1} : side == 2 ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
        const Vec3 across{along.z, 0, along.x};
        for (float c = -half + 0.8f; c <= half - 0.8f; c += 1.0f) {
            const Vec3 mid = along * centre + across * c + Vec3{0, 0.03f, 0};
            const Vec3 a = along * (length * 0.5f), w = across * 0.25f;
            b.FlatQuad(mid - a - w, mid - a + w, mid + a + w, mid + a - w, up);
        }
    }
    return CustomMesh(std::move(m));
}

Mesh Roof(float footprint)
{
    MeshData m;
    const float h = footprint * 0.5f;
    AddBox(m, {0, 0.02f, 0}, {footprint - 0.6f, 0.04f, footprint - 0.6f});
    for (float s : {-1.0f, 1.0f}) {
        AddBox(m, {0, 0.35f, s * (h - 0.18f)}, {footprint + 0.1f, 0.7f, 0.36f});
        AddBox(m, {s * (h - 0.18f), 0.35f, 0}, {0.36f, 0.7f, footprint - 0.6f});
    }
    AddBevelBox(m, {footprint * 0.15f, 1.3f, -footprint * 0.12f}, {5, 2.6f, 4}, 0.12f);
    for (int i = 0; i < 3; ++i) AddBevelBox(m, {-footprint * 0.22f + float(i) * 1.9f, 0.45f, footprint * 0.2f}, {1.3f, 0.9f, 1.3f}, 0.1f);
    return CustomMesh(std::move(m));
}

Mesh LitWindows(float footprint, float height, unsigned seed)
{
    MeshData m;
    MeshBuilder b(m);
    const float h = footprint * 0.5f, top = height * 0.5f;
    for (int face = 0; face < 4; ++face) {
        const Vec3 n = face == 0 ? Vec3{1, 0, 0} : face == 1 ? Vec3{-1, 0, 0} : face == 2 ? Vec3{0, 0, 1} : Vec3{0, 0, -1};
        const Vec3 u{-n.z, 0, n.x};
        // The facade picture has 8 x 8 panes per face, each 5 of every 8 texels wide and 4 high.
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                if (Hash(seed, unsigned(face), unsigned(i), unsigned(j)) % 100 >= 38) continue;
                const float s0 = (8.0f * float(i) + 1.6f) / 64, s1 = (8.0f * float(i) + 7.2f) / 64;
                const float t0 = (8.0f * float(j) + 1.7f) / 64, t1 = (8.0f * float(j) + 6.3f) / 64;
                const Vec3 at = n * (h + 0.04f);
                auto p = [&](float s, float t) { return at + u * (-h + s * footprint) + Vec3{0, top - t * height, 0}; };
                b.FlatQuad(p(s0, t0), p(s1, t0), p(s1, t1), p(s0, t1), n);
            }
    }
    return CustomMesh(std::move(m));
}

namespace {

std::vector<Vec3> TreePlaces(float footprint)
{
    const float ring = footprint * 0.5f + 1.6f;
    std::vector<Vec3> places;
    for (float along : {-footprint * 0.3f, footprint * 0.3f})
        for (const Vec3 side : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}})
            places.push_back(side * ring + Vec3{side.z, 0, side.x} * along);
    return places;
}

} // namespace

Mesh TreeTrunks(float footprint)
{
    const MeshData trunk = Upright({{0.14f, 0}, {0.1f, 2.4f}}, 6);
    MeshData m;
    for (const Vec3& at : TreePlaces(footprint)) Append(m, trunk, at);
    return CustomMesh(std::move(m));
}

Mesh TreeCrowns(float footprint)
{
    const MeshData crown = Upright({{0, 1.9f}, {0.9f, 2.1f}, {1.4f, 2.9f}, {1.2f, 3.8f}, {0.6f, 4.4f}, {0, 4.6f}}, 7);
    MeshData m;
    int k = 0;
    for (const Vec3& at : TreePlaces(footprint)) {
        // Each tree turned and sized a little differently, so a row does not look stamped.
        const float grow = 0.85f + 0.1f * float(k % 4);
        MeshData one = Turned(crown, Quat::Euler(0, float(k * 47 % 360), 0));
        for (MeshVertex& v : one.vertices)
            for (float& c : v.position) c *= grow;
        Append(m, one, at);
        ++k;
    }
    return CustomMesh(std::move(m));
}

Mesh LampArm(float reach)
{
    MeshData m;
    AddBox(m, {0, 0, -reach * 0.5f}, {0.1f, 0.1f, reach});
    return CustomMesh(std::move(m));
}

Mesh JerseyBarrier(float length)
{
    const std::vector<std::pair<float, float>> profile = {{0.3f, 0},     {0.3f, 0.08f},  {0.12f, 0.3f}, {0.09f, 0.8f},
                                                          {-0.09f, 0.8f}, {-0.12f, 0.3f}, {-0.3f, 0.08f}, {-0.3f, 0}};
    std::vector<std::vector<Vec3>> sections;
    for (float z : {-length * 0.5f, length * 0.5f}) {
        std::vector<Vec3> ring;
        for (const auto& [x, y] : profile) ring.push_back({x, y - 0.5f, z});
        sections.push_back(ring);
    }
    MeshData m;
    AddLoft(m, sections, [&](std::size_t i) { return Vec3{0, -0.1f, sections[i][0].z}; });
    AddCap(m, sections.front(), {0, 0, -1});
    AddCap(m, sections.back(), {0, 0, 1});
    return CustomMesh(std::move(m));
}

Mesh CameraHousing()
{
    MeshData m;
    AddBevelBox(m, {}, {0.45f, 0.4f, 0.8f}, 0.06f);
    MeshData lens;
    AddLathe(lens, {{0.13f, 0}, {0.13f, 0.1f}, {0.09f, 0.12f}, {0, 0.12f}}, 10, true);
    Append(m, Turned(lens, Quat::Euler(0, 90, 0)), {0, 0, -0.4f});
    // A sun visor over the lens.
    AddBox(m, {0, 0.22f, -0.48f}, {0.5f, 0.04f, 0.3f});
    return CustomMesh(std::move(m));
}

Mesh MarkerRing(float radius)
{
    return CustomMesh(Upright({{radius * 0.8f, 0}, {radius, 0}, {radius, 0.18f}, {radius * 0.8f, 0.18f}, {radius * 0.8f, 0}}, 28));
}

Mesh MarkerArrow()
{
    MeshData m;
    MeshBuilder b(m);
    // A chevron pointing down, thick along z, and its shaft.
    const Vec3 l{-0.9f, 0.9f, 0}, r{0.9f, 0.9f, 0}, tip{0, -0.5f, 0};
    const Vec3 d{0, 0, 0.15f};
    b.FlatQuad(l - d, r - d, r + d, l + d, {0, 1, 0});
    b.FlatQuad(r - d, tip - d, tip + d, r + d, {1, -1, 0});
    b.FlatQuad(tip - d, l - d, l + d, tip + d, {-1, -1, 0});
    AddCap(m, {l + d, r + d, tip + d}, {0, 0, 1});
    AddCap(m, {l - d, r - d, tip - d}, {0, 0, -1});
    AddBox(m, {0, 1.5f, 0}, {0.5f, 1.2f, 0.3f});
    return CustomMesh(std::move(m));
}

Mesh MarkerBeam(float radius, float height)
{
    MeshData m = Upright({{radius, 0}, {radius * 0.9f, height}}, 20, true);
    Append(m, Upright({{radius, 0}, {radius * 0.9f, height}}, 20, false));
    return CustomMesh(std::move(m));
}

void DressMarker(GameObject& marker, float radius, const MaterialPtr& paint)
{
    Scene& scene = marker.GetScene();
    const Color c = paint ? paint->color() : Color::White();
    auto glowing = [&](const std::string& name, float alpha, float glow) {
        auto m = std::make_shared<Material>((paint ? paint->name : std::string("Marker")) + " " + name);
        m->SetMainColor({c.r, c.g, c.b, alpha});
        m->SetColor("_EmissionColor", {c.r * glow, c.g * glow, c.b * glow, 1});
        return m;
    };
    auto* ring = marker.GetComponent<MeshRenderer>();
    if (!ring) ring = marker.AddComponent<MeshRenderer>();
    ring->mesh = MarkerRing(radius);
    ring->materials = {glowing("Ring", 1, 0.5f)};
    ring->castShadows = false;
    auto part = [&](const char* name, Vec3 at, Mesh mesh, MaterialPtr material) {
        GameObject* o = scene.CreateObject(name, &marker);
        o->localPosition = at;
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->materials = {std::move(material)};
        r->castShadows = false;
    };
    part("Beam", {}, MarkerBeam(radius * 0.92f, 5), glowing("Beam", 0.16f, 0.35f));
    part("Arrow", {0, 3.4f, 0}, MarkerArrow(), glowing("Arrow", 1, 0.6f));
}

} // namespace sg::city_props
