/*
 * Checks the triangles BuildMesh generates and the matrices that carry them to the screen. The
 * parameterised tests build the mesh of each row in the table below and compare its winding,
 * normals and extents with what the row expects. The projection tests then push a box through view
 * and projection, and check the depth range and the inverse. Together they pin one convention: a
 * change of winding in the mesh code and a change of handedness in the matrices both show up here.
 */
#include "backends/gl/mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "backends/gl/gl_math.h"

namespace sg {
namespace {

Vec3 Pos(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vec3 Nrm(const MeshVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

struct MeshCase {
    const char* name;
    Mesh mesh;
    bool closed;   // a solid around its origin; otherwise a flat piece facing up
    Vec3 extents;  // of the generated vertices
};

// GoogleTest finds this by argument lookup and prints the row's name on a failure instead of the
// struct's raw bytes.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class MeshBuilderKinds : public ::testing::TestWithParam<MeshCase> {};

// Every triangle is wound so that culling keeps its outside: in the left-handed world the
// front side is opposite the right-handed cross product. Vertex normals agree with it.
TEST_P(MeshBuilderKinds, TrianglesFaceOutwardWithMatchingNormals)
{
    const MeshCase& c = GetParam();
    MeshData data = BuildMesh(c.mesh);
    ASSERT_FALSE(data.indices.empty());
    ASSERT_EQ(data.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < data.indices.size(); i += 3) {
        const MeshVertex& a = data.vertices[data.indices[i]];
        const MeshVertex& b = data.vertices[data.indices[i + 1]];
        const MeshVertex& d = data.vertices[data.indices[i + 2]];
        // For a = (0,0,0), b = (1,0,0), d = (0,0,1) the cross product is (0,-1,0), so front is
        // (0,1,0) and the triangle faces up.
        Vec3 front = -((Pos(b) - Pos(a)).Cross(Pos(d) - Pos(a)));
        // A triangle with no area has no direction to test. The length here is twice the area.
        if (front.Length() < 1e-9f) continue;
        Vec3 centroid = (Pos(a) + Pos(b) + Pos(d)) / 3.0f;
        // From the centre of a convex solid, the way to a face's centroid also leads out of that
        // face. Only the sign of the dot product counts, so neither vector is normalised.
        Vec3 outward = c.closed ? centroid : Vec3::Up();
        SCOPED_TRACE(testing::Message() << "triangle " << i / 3);
        EXPECT_GT(front.Dot(outward), 0.0f);
        // Smooth normals may lean away from the face, up to a right angle. The small negative
        // bound leaves room for rounding.
        for (const MeshVertex* v : {&a, &b, &d}) EXPECT_GT(Nrm(*v).Dot(front), -1e-4f);
    }
}

TEST_P(MeshBuilderKinds, SpansItsExtents)
{
    const MeshCase& c = GetParam();
    MeshData data = BuildMesh(c.mesh);
    // The bounds start inside out, so the first vertex replaces both. A mesh without vertices
    // keeps them and fails the extents below.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : data.vertices) {
        Vec3 p = Pos(v);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_NEAR(hi.x - lo.x, c.extents.x, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, c.extents.y, 1e-3f);
    EXPECT_NEAR(hi.z - lo.z, c.extents.z, 1e-3f);
    // Lowest plus highest is twice the centre, so zero means centred. Height is left out: the
    // centre in y is not checked.
    EXPECT_NEAR(hi.x + lo.x, 0, 1e-3f) << "centred on the origin";
    EXPECT_NEAR(hi.z + lo.z, 0, 1e-3f);
}

// Box, Cylinder and Plane keep unit extents whatever size the row gives: the 2 x 3 x 4 box still
// spans 1 x 1 x 1. RoundedBox and RoadStrip have their size in the vertices, and a radius of 5 on
// a box 0.4 high must not change its extents. Row names become test names, so they must be unique
// and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Gl, MeshBuilderKinds,
    ::testing::Values(MeshCase{"Box", {MeshKind::Box, {2, 3, 4}}, true, {1, 1, 1}},
                      MeshCase{"RoundedBox", {MeshKind::RoundedBox, {2, 1, 4}, 0.3f, 16}, true, {2, 1, 4}},
                      MeshCase{"RoundedBoxRadiusTooLarge", {MeshKind::RoundedBox, {1, 0.4f, 1}, 5, 16}, true, {1, 0.4f, 1}},
                      MeshCase{"RoundedBoxThinFewSteps", {MeshKind::RoundedBox, {0.07f, 0.028f, 0.028f}, 0.1f, 16}, true, {0.07f, 0.028f, 0.028f}},
                      MeshCase{"Cylinder", {MeshKind::Cylinder, {0.6f, 0.3f, 1}, 0.1f, 24}, true, {1, 1, 1}},
                      MeshCase{"Sphere", {MeshKind::Sphere, {1, 1, 1}, 0.1f, 16}, true, {1, 1, 1}},
                      MeshCase{"Plane", {MeshKind::Plane, {10, 1, 10}}, false, {1, 0, 1}},
                      MeshCase{"RoadStrip", {MeshKind::RoadStrip, {8, 0, 50}}, false, {8, 0, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole chain the renderer relies on for back-face culling: a camera's view and projection
// keep the world's handedness, so the faces of a box turned to the camera come out counter-clockwise
// on screen and the others clockwise.
TEST(GlProjection, FacesTurnedToTheCameraAreCounterClockwiseOnScreen)
{
    // From here the +x, +y and -z faces of the box are turned to the eye and the other three away.
    const Vec3 eye{1.5f, 2.0f, -4.0f};
    const Quat look = Quat::Euler(20, -18, 0);
    const Mat4 viewProj = Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 100) * Mat4::View(eye, look);
    MeshData box = BuildMesh({MeshKind::Box, {1, 1, 1}});
    int front = 0, back = 0;
    for (std::size_t i = 0; i < box.indices.size(); i += 3) {
        Vec3 p[3];
        Vec3 ndc[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = Pos(box.vertices[box.indices[i + k]]);
            Vec3 c = viewProj.TransformPoint(p[k]);
            // The fourth matrix row gives w, worked out by hand because the division by it happens
            // below. With w at or below zero the division would mirror the point or blow up, and
            // the winding would mean nothing.
            float w = viewProj.At(3, 0) * p[k].x + viewProj.At(3, 1) * p[k].y + viewProj.At(3, 2) * p[k].z + viewProj.At(3, 3);
            ASSERT_GT(w, 0) << "the box is in front of the camera";
            ndc[k] = c / w;
        }
        // Twice the signed area on screen, with y up: (0,0), (1,0), (0,1) gives +1,
        // counter-clockwise.
        float area = (ndc[1].x - ndc[0].x) * (ndc[2].y - ndc[0].y) - (ndc[2].x - ndc[0].x) * (ndc[1].y - ndc[0].y);
        Vec3 normal = Nrm(box.vertices[box.indices[i]]);
        Vec3 centroid = (p[0] + p[1] + p[2]) / 3.0f;
        bool facesCamera = normal.Dot(eye - centroid) > 0;
        SCOPED_TRACE(testing::Message() << "triangle " << i / 3);
        EXPECT_EQ(area > 0, facesCamera);
        (facesCamera ? front : back)++;
    }
    // Both kinds must occur, or the comparison above would have tested one winding only.
    EXPECT_GT(front, 0);
    EXPECT_GT(back, 0);
}

TEST(GlProjection, NearAndFarPlanesMapToTheDepthRange)
{
    const Mat4 proj = Mat4::Perspective(60, 1, 0.5f, 200);
    // On the view axis w equals z, so dividing by z gives the final depth. OpenGL's range runs
    // from -1 at the near plane to 1 at the far one.
    auto depth = [&](float z) { return proj.TransformPoint({0, 0, z}).z / z; };
    EXPECT_NEAR(depth(0.5f), -1, 1e-4f);
    EXPECT_NEAR(depth(200), 1, 1e-4f);
}

// The sky pass turns screen points back into view directions through the inverse.
TEST(GlProjection, InverseUndoesViewAndProjection)
{
    const Mat4 m = Mat4::Perspective(70, 1.6f, 0.3f, 800) * Mat4::View({3, 2, -9}, Quat::Euler(10, 40, 5));
    const Mat4 id = m * m.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.At(r, c), r == c ? 1.0f : 0.0f, 1e-4f);
}

} // namespace
} // namespace sg
