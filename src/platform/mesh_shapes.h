#pragma once
// Building custom meshes in code: vertices and triangles wound towards a given outside, smooth
// normals from the triangles, and a few shapes the generated models are made of (boxes, lathes,
// lofts of cross-sections). Everything here runs once when a model is first made, never per frame.

#include <functional>
#include <vector>

#include "platform/media.h"

namespace sg {

class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& out) : m_out(out) {}

    std::uint32_t Vertex(const Vec3& p, const Vec3& n = {}, float u = 0, float v = 0);
    /// A triangle facing `out` (the world is left-handed: its outside is counter-clockwise on screen);
    /// none where two corners are one point.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& out);
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const Vec3& out);
    /// A flat four-cornered face with its own vertices (hard edges), facing `out`.
    void FlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& out);
    Vec3 Position(std::uint32_t i) const;
    std::uint32_t Count() const { return std::uint32_t(m_out.vertices.size()); }
    MeshData& Data() { return m_out; }

private:
    MeshData& m_out;
};

/// Normals of the vertices from vertices first..end: the area-weighted mean of their triangles'
/// outward normals, so a shape whose faces share vertices shades smoothly.
void SmoothNormals(MeshData& mesh, std::uint32_t first = 0);
/// Appends `part` moved by `offset`.
void Append(MeshData& into, const MeshData& part, const Vec3& offset = {});
/// The same triangles seen from the other side (normals and winding reversed).
MeshData Inverted(const MeshData& mesh);
/// The same triangles mirrored across x = 0 (still facing outwards).
MeshData MirroredX(const MeshData& mesh);
/// Twice the largest distance of a vertex from the origin along each axis: the `Mesh::size` of it.
Vec3 MeshBounds(const MeshData& mesh);
/// A custom mesh of these triangles.
Mesh CustomMesh(MeshData data);

/// An axis-aligned box with hard edges.
void AddBox(MeshData& mesh, const Vec3& centre, const Vec3& size);
/// A box whose four edges along z are cut at 45 degrees by `bevel` (the low-poly look of a rounded part).
void AddBevelBox(MeshData& mesh, const Vec3& centre, const Vec3& size, float bevel);
/// A surface of revolution round the x axis: `profile` is (radius, x) pairs, walked in order;
/// `outward` faces away from the axis (else towards it). `sides` steps round; a zero radius point
/// closes the shape. Smooth round the axis, hard where the profile says so by a repeated point.
void AddLathe(MeshData& mesh, const std::vector<std::pair<float, float>>& profile, int sides, bool outward);
/// A loft: `sections` rings of points (same count each, a closed loop), joined ring to ring and
/// shaded smoothly. Faces point away from `centreOf(section)`. Ends are left open.
void AddLoft(MeshData& mesh, const std::vector<std::vector<Vec3>>& sections, const std::function<Vec3(std::size_t)>& centreOf);
/// A flat cap over a closed ring, facing `out`.
void AddCap(MeshData& mesh, const std::vector<Vec3>& ring, const Vec3& out);

} // namespace sg
