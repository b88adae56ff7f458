/*
 * Turns a mesh description into vertices and triangle indices for drawing. BuildMesh picks a shape
 * function by kind, and that function adds its vertices and then its triangles through a Builder
 * writing into the result. Vertices must come first, because winding a triangle reads their
 * positions back. Box, cylinder, sphere and plane come out at unit size whatever the mesh's size
 * says, and UnitMeshScale gives the factors that stretch them to it. Rounded boxes and road strips
 * have their size in the vertices, so their factor is one.
 */
#include "backends/gl/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace sg {
namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
public:
    explicit Builder(MeshData& out) : m_out(out) {}

    // Appends without looking for an equal vertex, so corners that need different normals or
    // picture coordinates stay separate. The returned index is what Triangle and Quad take.
    std::uint32_t Vertex(const Vec3& p, const Vec3& n, float u, float v)
    {
        m_out.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}});
        return std::uint32_t(m_out.vertices.size() - 1);
    }

    // The world is left-handed, so a triangle that is counter-clockwise on screen has its
    // right-handed cross product pointing away from the viewer; wind every triangle that way
    // relative to the outward direction `out`.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& out)
    {
        Vec3 pa = P(a), pb = P(b), pc = P(c);
        Vec3 n = (pb - pa).Cross(pc - pa);
        // For example, (-0.5,0,0.5), (0.5,0,0.5), (0.5,0,-0.5) has the cross product (0,1,0); with
        // `out` pointing up the dot product is 1, so the last two corners are swapped. Callers may
        // therefore pass corners in either order, but `out` must be on the outer side.
        if (n.Dot(out) > 0) std::swap(b, c);
        m_out.indices.insert(m_out.indices.end(), {a, b, c});
    }

    // The corners must go round the outline, since the quad is split along a to c; a crossed order
    // would overlap the halves.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const Vec3& out)
    {
        Triangle(a, b, c, out);
        Triangle(a, c, d, out);
    }

private:
    Vec3 P(std::uint32_t i) const
    {
        const auto& v = m_out.vertices[i];
        return {v.position[0], v.position[1], v.position[2]};
    }
    MeshData& m_out;
};

// The six faces of an axis-aligned cube: outward normal and two in-plane axes.
struct Face {
    Vec3 normal, u, v;
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
};

float Axis(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Each face has four vertices of its own, 24 in all, so normals stay flat and edges sharp. On the
// +x face the first corner is (0.5, 0.5, 0.5), with picture coordinates 0, 0.
void BuildBox(Builder& b)
{
    for (const Face& f : kFaces) {
        Vec3 c = f.normal * 0.5f;
        std::uint32_t i0 = b.Vertex(c - f.u * 0.5f - f.v * 0.5f, f.normal, 0, 0);
        std::uint32_t i1 = b.Vertex(c + f.u * 0.5f - f.v * 0.5f, f.normal, 1, 0);
        std::uint32_t i2 = b.Vertex(c + f.u * 0.5f + f.v * 0.5f, f.normal, 1, 1);
        std::uint32_t i3 = b.Vertex(c - f.u * 0.5f + f.v * 0.5f, f.normal, 0, 1);
        b.Quad(i0, i1, i2, i3, f.normal);
    }
}

// A rounded box is a cube grid pushed onto the surface of its inner box grown by the radius;
// grid lines crowd towards the edges so each rounded edge gets even angular steps.
void BuildRoundedBox(Builder& b, const Mesh& mesh)
{
    Vec3 half = mesh.size * 0.5f;
    // The radius can't exceed half the shortest side, or the inner box would have a negative size.
    float r = std::clamp(mesh.radius, 0.0f, std::min({half.x, half.y, half.z}));
    Vec3 inner = {half.x - r, half.y - r, half.z - r};
    // A step of the rounding every centimetre of radius at most: a thin rounded piece (a
    // steering wheel's rim) needs few.
    const int steps = std::clamp(std::min(mesh.segments / 4, int(std::ceil(r / 0.01f))), 1, 8);

    // Grid lines along one axis, from -h to h. A line r * tan(theta) beyond the inner box, on a
    // face r above it, is pushed out at angle theta, which gives the even steps. With h = 0.5, r =
    // 0.1 and two steps, the lines are -0.5, -0.441, -0.4, 0.4, 0.441, 0.5.
    auto coords = [&](float h, float in) {
        std::vector<float> c;
        for (int i = 0; i <= steps; ++i) {
            float theta = kPi / 4 * (1.0f - float(i) / float(steps));
            c.push_back(-in - r * std::tan(theta));
        }
        for (int i = steps; i >= 0; --i) {
            float theta = kPi / 4 * (1.0f - float(i) / float(steps));
            float x = in + r * std::tan(theta);
            // When the radius takes up the whole half side, both inner edges lie at 0 and share
            // one line; adding it twice would give a strip of no width.
            if (x > c.back() + 1e-6f) c.push_back(x);
        }
        // Pins the ends to the exact half size, so rounding in the tangent can't leave
        // neighbouring faces with different edges.
        c.front() = -h;
        c.back() = h;
        return c;
    };
    const std::vector<float> axes[3] = {coords(half.x, inner.x), coords(half.y, inner.y), coords(half.z, inner.z)};

    for (const Face& f : kFaces) {
        int ui = std::abs(f.u.x) > 0 ? 0 : (std::abs(f.u.y) > 0 ? 1 : 2);
        int vi = std::abs(f.v.x) > 0 ? 0 : (std::abs(f.v.y) > 0 ? 1 : 2);
        float su = Axis(f.u, ui), sv = Axis(f.v, vi);
        const auto& cu = axes[ui];
        const auto& cv = axes[vi];
        std::uint32_t first = 0;
        for (std::size_t j = 0; j < cv.size(); ++j)
            for (std::size_t i = 0; i < cu.size(); ++i) {
                Vec3 p = f.normal.Scaled(half);
                float a = cu[i] * su, c = cv[j] * sv; // walk the face along its own axes
                if (ui == 0) p.x = a; else if (ui == 1) p.y = a; else p.z = a;
                if (vi == 0) p.x = c; else if (vi == 1) p.y = c; else p.z = c;
                // q is the point of the inner box nearest to p, so p - q points straight out of
                // the flat parts and fans out over edges and corners.
                Vec3 q = {std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                          std::clamp(p.z, -inner.z, inner.z)};
                Vec3 n = (p - q).Normalized();
                // With no radius p and q coincide and their difference has no direction, so the
                // face's own normal is used.
                if (n.Length() < 0.5f) n = f.normal;
                Vec3 pos = r > 0 ? q + n * r : p;
                // Picture coordinates advance evenly by grid line, not by distance.
                std::uint32_t idx = b.Vertex(pos, n, float(i) / float(cu.size() - 1), float(j) / float(cv.size() - 1));
                if (i == 0 && j == 0) first = idx;
            }
        const std::uint32_t w = std::uint32_t(cu.size());
        for (std::uint32_t j = 0; j + 1 < cv.size(); ++j)
            for (std::uint32_t i = 0; i + 1 < w; ++i) {
                std::uint32_t a = first + j * w + i;
                b.Quad(a, a + 1, a + w + 1, a + w, f.normal);
            }
    }
}

void BuildCylinder(Builder& b, int segments)
{
    const int n = std::max(segments, 3);
    std::uint32_t side = 0;
    // The last column repeats the first position with t = 1 instead of 0; sharing one vertex would
    // run the whole picture backwards across the final piece. Top and bottom vertices alternate,
    // so column i starts at side + 2 * i.
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / float(n);
        float a = t * 2 * kPi;
        Vec3 dir = {std::cos(a), 0, std::sin(a)};
        std::uint32_t top = b.Vertex(dir * 0.5f + Vec3{0, 0.5f, 0}, dir, t, 0);
        b.Vertex(dir * 0.5f - Vec3{0, 0.5f, 0}, dir, t, 1);
        if (i == 0) side = top;
    }
    for (int i = 0; i < n; ++i) {
        std::uint32_t a = side + std::uint32_t(i) * 2;
        float mid = (float(i) + 0.5f) / float(n) * 2 * kPi;
        b.Quad(a, a + 2, a + 3, a + 1, {std::cos(mid), 0, std::sin(mid)});
    }
    // The caps get their own rim vertices because their normals point along y, while the side's
    // point outwards.
    for (float y : {0.5f, -0.5f}) {
        Vec3 up = {0, y > 0 ? 1.0f : -1.0f, 0};
        std::uint32_t centre = b.Vertex({0, y, 0}, up, 0.5f, 0.5f);
        for (int i = 0; i <= n; ++i) {
            float a = float(i) / float(n) * 2 * kPi;
            b.Vertex({std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, up, 0.5f + std::cos(a) * 0.5f, 0.5f - std::sin(a) * 0.5f);
        }
        for (int i = 0; i < n; ++i) b.Triangle(centre, centre + 1 + std::uint32_t(i), centre + 2 + std::uint32_t(i), up);
    }
}

void BuildSphere(Builder& b, int segments)
{
    // The minimums keep the sphere a closed solid. 16 segments give 16 slices and 8 stacks.
    const int slices = std::max(segments, 4);
    const int stacks = std::max(segments / 2, 2);
    std::uint32_t first = 0;
    for (int j = 0; j <= stacks; ++j) {
        float v = float(j) / float(stacks);
        float phi = v * kPi;
        for (int i = 0; i <= slices; ++i) {
            float u = float(i) / float(slices);
            float theta = u * 2 * kPi;
            Vec3 n = {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            std::uint32_t idx = b.Vertex(n * 0.5f, n, u, v);
            if (i == 0 && j == 0) first = idx;
        }
    }
    const std::uint32_t w = std::uint32_t(slices + 1);
    for (std::uint32_t j = 0; j < std::uint32_t(stacks); ++j)
        for (std::uint32_t i = 0; i < std::uint32_t(slices); ++i) {
            std::uint32_t a = first + j * w + i;
            float phi = (float(j) + 0.5f) / float(stacks) * kPi;
            float theta = (float(i) + 0.5f) / float(slices) * 2 * kPi;
            Vec3 out = {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // All vertices of the first and last rows lie on a pole, so one triangle of each cell
            // there would have no area and is left out. 16 slices and 8 stacks give 16 * 14 = 224
            // triangles.
            if (j > 0) b.Triangle(a, a + 1, a + w, out);
            if (j + 1 < std::uint32_t(stacks)) b.Triangle(a + 1, a + w + 1, a + w, out);
        }
}

void BuildPlane(Builder& b)
{
    Vec3 up = Vec3::Up();
    std::uint32_t a = b.Vertex({-0.5f, 0, 0.5f}, up, 0, 0);
    std::uint32_t c = b.Vertex({0.5f, 0, 0.5f}, up, 1, 0);
    std::uint32_t d = b.Vertex({0.5f, 0, -0.5f}, up, 1, 1);
    std::uint32_t e = b.Vertex({-0.5f, 0, -0.5f}, up, 0, 1);
    b.Quad(a, c, d, e, up);
}

// A road strip runs along z; its picture repeats once per road width along the length, so a
// road picture keeps its proportions on any strip.
void BuildRoadStrip(Builder& b, const Mesh& mesh)
{
    // The minimum sizes keep the divisions by width below from dividing by zero.
    float w = std::max(mesh.size.x, 0.01f);
    float len = std::max(mesh.size.z, 0.01f);
    int pieces = std::clamp(int(std::ceil(len / w)), 1, 256);
    Vec3 up = Vec3::Up();
    std::uint32_t first = 0;
    for (int i = 0; i <= pieces; ++i) {
        float z = -len / 2 + len * float(i) / float(pieces);
        // A strip 8 wide and 20 long gets 3 pieces, and v runs from 0 to 2.5. Since v passes 1,
        // the texture has to repeat in that direction.
        float v = (z + len / 2) / w;
        std::uint32_t l = b.Vertex({-w / 2, 0, z}, up, 0, v);
        b.Vertex({w / 2, 0, z}, up, 1, v);
        if (i == 0) first = l;
    }
    for (std::uint32_t i = 0; i < std::uint32_t(pieces); ++i) {
        std::uint32_t a = first + i * 2;
        b.Quad(a, a + 1, a + 3, a + 2, up);
    }
}

} // namespace

// These are the kinds whose vertices ignore the mesh's size; keep this list in step with
// UnitMeshScale. Cylinders and spheres still differ by segment count.
bool IsUnitMeshKind(MeshKind kind)
{
    return kind == MeshKind::Box || kind == MeshKind::Cylinder || kind == MeshKind::Sphere || kind == MeshKind::Plane;
}

MeshData BuildMesh(const Mesh& mesh)
{
    MeshData out;
    Builder b(out);
    switch (mesh.kind) {
    case MeshKind::Box: BuildBox(b); break;
    case MeshKind::RoundedBox: BuildRoundedBox(b, mesh); break;
    case MeshKind::Cylinder: BuildCylinder(b, mesh.segments); break;
    case MeshKind::Sphere: BuildSphere(b, mesh.segments); break;
    case MeshKind::Plane: BuildPlane(b); break;
    case MeshKind::RoadStrip: BuildRoadStrip(b, mesh); break;
    case MeshKind::Custom:
        // Custom data replaces the empty result as it is; without data the mesh stays empty.
        if (mesh.data) out = *mesh.data;
        break;
    }
    return out;
}

// Sizes are full widths, as the unit shapes span 1 from side to side. A cylinder takes its depth
// from size.x, which keeps it round, and a plane keeps 1 in y because a factor of 0 would leave a
// matrix that can't be inverted.
Vec3 UnitMeshScale(const Mesh& mesh)
{
    switch (mesh.kind) {
    case MeshKind::Cylinder: return {mesh.size.x, mesh.size.y, mesh.size.x};
    case MeshKind::Plane: return {mesh.size.x, 1, mesh.size.z};
    case MeshKind::Box:
    case MeshKind::Sphere: return mesh.size;
    default: return Vec3::One();
    }
}

// Full extents, not halves, for every kind, including those whose scale is one. Custom meshes
// report their stated size; their vertices are not measured.
Vec3 MeshExtents(const Mesh& mesh)
{
    switch (mesh.kind) {
    case MeshKind::Cylinder: return {mesh.size.x, mesh.size.y, mesh.size.x};
    case MeshKind::Plane:
    case MeshKind::RoadStrip: return {mesh.size.x, 0, mesh.size.z};
    default: return mesh.size;
    }
}

} // namespace sg
