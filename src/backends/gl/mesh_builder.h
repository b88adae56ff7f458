#pragma once
// Generated meshes: triangles for each mesh kind, wound so that the renderer's back-face culling
// keeps the outside (front faces are counter-clockwise on screen in the left-handed world).

#include <cstdint>
#include <vector>

#include "platform/media.h"

namespace sg {

/// Whether a kind is generated once at unit size and scaled by the object's transform.
bool IsUnitMeshKind(MeshKind kind);

/// The triangles of a mesh. Unit kinds come out at unit size (the renderer scales them by
/// `mesh.size`); rounded boxes and road strips at their real size.
MeshData BuildMesh(const Mesh& mesh);

/// The scale a unit mesh of this kind is drawn with (its size; a cylinder is round in x and z).
Vec3 UnitMeshScale(const Mesh& mesh);

/// The extents of the mesh in its object's space once scaled: what a bounding volume must cover.
Vec3 MeshExtents(const Mesh& mesh);

} // namespace sg
