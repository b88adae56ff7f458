/*
 * Shapes are appended to the mesh they are given, so several can be built up in one. They add
 * vertices through MeshBuilder, whose Triangle chooses the winding from a rough outward direction,
 * which lets callers list corners either way round. Flat faces and caps get vertices and normals
 * of their own and so keep hard edges. Lathes and lofts share vertices between faces, leave the
 * normals zero at first, and finish with SmoothNormals from their first vertex on.
 */
#include "platform/mesh_shapes.h"

#include <algorithm>
#include <cmath>

namespace sg {
namespace {

constexpr float kPi = 3.14159265358979f;

Vec3 At(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

} // namespace

std::uint32_t MeshBuilder::Vertex(const Vec3& p, const Vec3& n, float u, float v)
{
    m_out.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}});
    return std::uint32_t(m_out.vertices.size() - 1);
}

Vec3 MeshBuilder::Position(std::uint32_t i) const { return At(m_out.vertices[i]); }

// A triangle that is counter-clockwise on screen in the left-handed world has its right-handed
// cross product pointing away from the viewer: wind it so that product points against `out`.
void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& out)
{
    const Vec3 n = (Position(b) - Position(a)).Cross(Position(c) - Position(a));
    // Two corners in one place (a lathe's pole, a three-cornered quad): nothing to draw, and the
    // driver would still transform and set it up.
    if (n.x == 0 && n.y == 0 && n.z == 0) return;
    // Corners (0,0,0), (1,0,0), (0,1,0) give the product (0,0,1); for an `out` of (0,0,1) the dot
    // is 1, so the order stored is a, c, b. Only the sign counts, so `out` needs no unit length.
    if (n.Dot(out) > 0) std::swap(b, c);
    m_out.indices.insert(m_out.indices.end(), {a, b, c});
}

void MeshBuilder::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const Vec3& out)
{
    // The corners must go round the edge in order, since the quad is split along a to c. Each half
    // is wound by itself, and if one collapses the other is still drawn.
    Triangle(a, b, c, out);
    Triangle(a, c, d, out);
}

void MeshBuilder::FlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& out)
{
    // Across the diagonals: still right when two corners meet (a three-cornered face).
    Vec3 n = (c - a).Cross(d - b) * -1.0f;
    // `out` only picks the side; the direction comes from the corners. For the +x face of a box
    // with half size 1 the diagonals are (0,2,2) and (0,-2,2), which give (-8,0,0), turned here to
    // (8,0,0) and then scaled to (1,0,0).
    if (n.Dot(out) < 0) n = -n;
    n = n.Normalized();
    const std::uint32_t i = Vertex(a, n, 0, 0);
    Vertex(b, n, 1, 0);
    Vertex(c, n, 1, 1);
    Vertex(d, n, 0, 1);
    Quad(i, i + 1, i + 2, i + 3, out);
}

void SmoothNormals(MeshData& mesh, std::uint32_t first)
{
    // Sized for the whole mesh so that vertex indices can be used directly, though only entries
    // from `first` on are filled.
    std::vector<Vec3> sum(mesh.vertices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Triangles touching an earlier vertex are left out, so shapes already in the mesh neither
        // change nor lend their direction to the new one.
        if (a < first || b < first || c < first) continue;
        const Vec3 pa = At(mesh.vertices[a]);
        // Outward, and as long as twice the triangle's area: larger faces weigh more.
        const Vec3 n = (At(mesh.vertices[b]) - pa).Cross(At(mesh.vertices[c]) - pa) * -1.0f;
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
        const Vec3 n = sum[i].Normalized();
        // A unit normal has length 1; a much shorter one means the faces gave no direction, and
        // the vertex keeps the normal it had.
        if (n.Length() < 0.5f) continue;
        mesh.vertices[i].normal[0] = n.x;
        mesh.vertices[i].normal[1] = n.y;
        mesh.vertices[i].normal[2] = n.z;
    }
}

void Append(MeshData& into, const MeshData& part, const Vec3& offset)
{
    // Taken before any vertex is added: with 24 vertices already there, index 3 of the part
    // becomes 27.
    const auto base = std::uint32_t(into.vertices.size());
    for (MeshVertex v : part.vertices) {
        v.position[0] += offset.x;
        v.position[1] += offset.y;
        v.position[2] += offset.z;
        into.vertices.push_back(v);
    }
    for (std::uint32_t i : part.indices) into.indices.push_back(base + i);
}

MeshData Inverted(const MeshData& mesh)
{
    MeshData out = mesh;
    for (MeshVertex& v : out.vertices)
        for (float& n : v.normal) n = -n;
    // Exchanging two corners reverses the winding, which has to turn together with the normals.
    for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3) std::swap(out.indices[t + 1], out.indices[t + 2]);
    return out;
}

MeshData MirroredX(const MeshData& mesh)
{
    // Negating x reverses the winding on screen, so the corner swap done by Inverted is needed to
    // keep the outside outside. A normal (0.6, 0.8, 0) comes back as (-0.6, -0.8, 0) and ends as
    // (-0.6, 0.8, 0).
    MeshData out = Inverted(mesh);
    for (MeshVertex& v : out.vertices) {
        v.position[0] = -v.position[0];
        // Inverted turned every normal round; mirroring turns back all but x.
        v.normal[1] = -v.normal[1];
        v.normal[2] = -v.normal[2];
    }
    return out;
}

Vec3 MeshBounds(const MeshData& mesh)
{
    // Measured from the origin, not from the middle of the shape: vertices from x = 1 to x = 3
    // give 6, not 2. An empty mesh gives zero.
    Vec3 m{};
    for (const MeshVertex& v : mesh.vertices) {
        m.x = std::max(m.x, std::abs(v.position[0]));
        m.y = std::max(m.y, std::abs(v.position[1]));
        m.z = std::max(m.z, std::abs(v.position[2]));
    }
    return m * 2.0f;
}

Mesh CustomMesh(MeshData data)
{
    Mesh m;
    m.kind = MeshKind::Custom;
    // The bounds must be read before the next step moves the triangles out of `data`.
    m.size = MeshBounds(data);
    m.data = std::make_shared<const MeshData>(std::move(data));
    return m;
}

void AddBox(MeshData& mesh, const Vec3& c, const Vec3& size)
{
    MeshBuilder b(mesh);
    const Vec3 h = size * 0.5f;
    // Turns corner signs into points, so p(1, -1, 1) is the right, lower, front corner. No corner
    // is shared between faces: six faces of four make 24 vertices.
    auto p = [&](float x, float y, float z) { return c + Vec3{x * h.x, y * h.y, z * h.z}; };
    b.FlatQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), {1, 0, 0});
    b.FlatQuad(p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, -1, 1), {-1, 0, 0});
    b.FlatQuad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), {0, 1, 0});
    b.FlatQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), {0, -1, 0});
    b.FlatQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), {0, 0, 1});
    b.FlatQuad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), {0, 0, -1});
}

void AddBevelBox(MeshData& mesh, const Vec3& c, const Vec3& size, float bevel)
{
    const Vec3 h = size * 0.5f;
    // Keeps the cut below half of the shorter side, so the flat sides never vanish: a 2 by 1
    // section allows at most 0.475. The size must not be negative, as clamp needs an upper limit
    // no lower than 0.
    const float e = std::clamp(bevel, 0.0f, std::min(h.x, h.y) * 0.95f);
    // An octagon drawn along z with flat ends: the four long edges are cut, each facet hard.
    auto ring = [&](float z) {
        return std::vector<Vec3>{c + Vec3{h.x - e, -h.y, z}, c + Vec3{h.x, -h.y + e, z}, c + Vec3{h.x, h.y - e, z}, c + Vec3{h.x - e, h.y, z},
                                 c + Vec3{-h.x + e, h.y, z}, c + Vec3{-h.x, h.y - e, z}, c + Vec3{-h.x, -h.y + e, z}, c + Vec3{-h.x + e, -h.y, z}};
    };
    const std::vector<Vec3> back = ring(-h.z), front = ring(h.z);
    MeshBuilder b(mesh);
    for (std::size_t k = 0; k < 8; ++k) {
        const std::size_t n = (k + 1) % 8;
        const Vec3 mid = (back[k] + back[n]) * 0.5f;
        // The facet faces away from the box's long axis; taking mid.z off leaves a direction with
        // no z part.
        b.FlatQuad(back[k], back[n], front[n], front[k], mid - Vec3{c.x, c.y, mid.z});
    }
    // A builder counts from the mesh itself, so the one inside AddCap carries on after the
    // vertices added through `b`.
    AddCap(mesh, back, {0, 0, -1});
    AddCap(mesh, front, {0, 0, 1});
}

void AddLathe(MeshData& mesh, const std::vector<std::pair<float, float>>& profile, int sides, bool outward)
{
    MeshBuilder b(mesh);
    const std::uint32_t first = b.Count();
    const int n = std::max(sides, 3);
    // Each profile point, even a repeated one, makes a full ring of n vertices, so vertex i of
    // point p is at first + p * n + i.
    for (const auto& [r, x] : profile)
        for (int i = 0; i < n; ++i) {
            const float a = float(i) / float(n) * 2 * kPi;
            b.Vertex({x, r * std::cos(a), r * std::sin(a)}, {}, float(i) / float(n), 0);
        }
    const float flip = outward ? 1.0f : -1.0f;
    for (std::size_t p = 0; p + 1 < profile.size(); ++p) {
        // The order of the profile decides the side. From (1, 0) to (1, 2) dr is 0 and dx is 2, so
        // `out` points away from the axis; from (1, 2) to (0, 2) dr is -1 and it points along +x.
        // Walked backwards, both would turn round.
        const float dr = profile[p + 1].first - profile[p].first;
        const float dx = profile[p + 1].second - profile[p].second;
        // No faces join the two rings of a repeated point, so their normals are not blended and
        // the edge stays hard.
        if (std::abs(dr) + std::abs(dx) < 1e-6f) continue;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const float mid = (float(i) + 0.5f) / float(n) * 2 * kPi;
            const Vec3 radial{0, std::cos(mid), std::sin(mid)};
            // Walking the profile, the outside lies to its right in the (radius, x) plane.
            const Vec3 out = (radial * dx + Vec3{-dr, 0, 0}) * flip;
            const std::uint32_t a = first + std::uint32_t(p * std::size_t(n) + std::size_t(i));
            const std::uint32_t c = first + std::uint32_t(p * std::size_t(n) + std::size_t(j));
            b.Quad(a, c, c + std::uint32_t(n), a + std::uint32_t(n), out);
        }
    }
    SmoothNormals(mesh, first);
}

void AddLoft(MeshData& mesh, const std::vector<std::vector<Vec3>>& sections, const std::function<Vec3(std::size_t)>& centreOf)
{
    if (sections.size() < 2) return;
    MeshBuilder b(mesh);
    const std::uint32_t first = b.Count();
    // The first ring sets the count. A shorter ring repeats its last point and a longer one loses
    // the rest, so the index sums below hold for all of them.
    const std::size_t k = sections[0].size();
    for (const auto& ring : sections)
        for (std::size_t i = 0; i < k; ++i) b.Vertex(ring[std::min(i, ring.size() - 1)]);
    for (std::size_t s = 0; s + 1 < sections.size(); ++s) {
        // Halfway between the two section centres, to match the middle of the quads that join
        // them; the centre has to lie inside the rings for the faces to point outwards.
        const Vec3 centre = (centreOf(s) + centreOf(s + 1)) * 0.5f;
        for (std::size_t i = 0; i < k; ++i) {
            const std::size_t j = (i + 1) % k;
            const auto a = first + std::uint32_t(s * k + i), c = first + std::uint32_t(s * k + j);
            const auto d = a + std::uint32_t(k), e = c + std::uint32_t(k);
            const Vec3 mid = (b.Position(a) + b.Position(c) + b.Position(d) + b.Position(e)) * 0.25f;
            b.Quad(a, c, e, d, mid - centre);
        }
    }
    SmoothNormals(mesh, first);
}

void AddCap(MeshData& mesh, const std::vector<Vec3>& ring, const Vec3& out)
{
    if (ring.size() < 3) return;
    MeshBuilder b(mesh);
    const Vec3 n = out.Normalized();
    Vec3 centre{};
    // The mean of the points becomes the hub of a fan with one triangle per edge, the last joining
    // back to the first point. The hub must see the whole ring, or triangles would overlap.
    for (const Vec3& p : ring) centre += p;
    centre = centre / float(ring.size());
    const std::uint32_t c = b.Vertex(centre, n, 0.5f, 0.5f);
    for (const Vec3& p : ring) b.Vertex(p, n);
    for (std::size_t i = 0; i < ring.size(); ++i)
        b.Triangle(c, c + 1 + std::uint32_t(i), c + 1 + std::uint32_t((i + 1) % ring.size()), n);
}

} // namespace sg
