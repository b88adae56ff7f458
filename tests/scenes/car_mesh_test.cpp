#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/mesh_shapes.h"
#include "scenes/car_mesh.h"
#include "scenes/car_roster.h"
#include "scenes/shipped_roster.h"

namespace sg {
namespace {

Vec3 Pos(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vec3 Nrm(const MeshVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

/// Share of the triangles whose winding (outside counter-clockwise on screen in the left-handed
/// world) agrees with the normals stored at their corners: a flipped part shows as holes.
float WindingAgreement(const MeshData& m)
{
    int agree = 0, total = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
        const Vec3 face = (Pos(b) - Pos(a)).Cross(Pos(c) - Pos(a)) * -1.0f;
        if (face.Length() < 1e-9f) continue;
        ++total;
        if (face.Dot(Nrm(a) + Nrm(b) + Nrm(c)) > 0) ++agree;
    }
    return total ? float(agree) / float(total) : 0;
}

TEST(CarMesh, EveryStyleIsClosedOutwardWithinItsBoxAndBudget)
{
    std::map<BodyStyle, const CarSpec*> styles;
    const std::vector<CarSpec> roster = test::ShippedRoster();
    for (const CarSpec& spec : roster) styles.emplace(spec.style, &spec);
    ASSERT_EQ(styles.size(), 7u) << "hatch, sedan, coupe, SUV, pickup, van and sports car all in the roster";

    std::map<BodyStyle, float> roofLength, glassHeight;
    for (const auto& [style, spec] : styles) {
        SCOPED_TRACE(spec->name);
        const CarMeshes m = BuildCarMeshes(*spec);
        // A phone draws a dozen of these at once; the cabin's well, headliner and seats included.
        EXPECT_LT(m.vertices, 3400);
        const std::pair<const char*, const Mesh*> parts[] = {{"body", &m.body},   {"roof", &m.roof},       {"glass", &m.glass},
                                                             {"inside", &m.glassInside}, {"trim", &m.trim}, {"tyre", &m.tyre},
                                                             {"rim", &m.rimLeft}, {"rim", &m.rimRight},   {"lamp", &m.frontLamp},
                                                             {"well", &m.well}, {"headliner", &m.roofInside}, {"seats", &m.interior},
                                                             {"upholstery", &m.seatsDetailed}, {"panels", &m.cabinPanels},
                                                             {"cabin trim", &m.cabinTrim}, {"details", &m.cabinDark},
                                                             {"dashboard", &m.dashboard}};
        for (const auto& [name, mesh] : parts) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(mesh->data);
            EXPECT_EQ(mesh->kind, MeshKind::Custom);
            EXPECT_GT(WindingAgreement(*mesh->data), 0.97f);
            for (const MeshVertex& v : mesh->data->vertices) EXPECT_NEAR(Nrm(v).Length(), 1, 1e-3f);
        }
        // From afar a wheel has under half its triangles, its rims facing out of their own side.
        for (const Mesh* wheel : {&m.tyre, &m.rimLeft, &m.rimRight}) {
            ASSERT_TRUE(wheel->coarse);
            EXPECT_GT(WindingAgreement(*wheel->coarse), 0.97f);
            EXPECT_LT(wheel->coarse->indices.size() * 2, wheel->data->indices.size());
        }
        float farFace = 0;
        for (const MeshVertex& v : m.rimRight.coarse->vertices) farFace = std::max(farFace, v.position[0]);
        EXPECT_GT(farFace, 0);
        // Seen from afar the body has about half the triangles, from further under a third, over the
        // same length and height.
        ASSERT_TRUE(m.bodyFar && m.bodyFarthest);
        EXPECT_LT(m.bodyFar->indices.size() * 10, m.body.data->indices.size() * 6);
        EXPECT_LT(m.bodyFarthest->indices.size() * 3, m.body.data->indices.size());
        float nearLo[2] = {1e9f, 1e9f}, nearHi[2] = {-1e9f, -1e9f};
        for (const MeshVertex& v : m.body.data->vertices)
            for (int a = 0; a < 2; ++a) nearLo[a] = std::min(nearLo[a], v.position[a + 1]), nearHi[a] = std::max(nearHi[a], v.position[a + 1]);
        for (const MeshData* far : {m.bodyFar.get(), m.bodyFarthest.get()}) {
            EXPECT_GT(WindingAgreement(*far), 0.97f);
            float farLo[2] = {1e9f, 1e9f}, farHi[2] = {-1e9f, -1e9f};
            for (const MeshVertex& v : far->vertices)
                for (int a = 0; a < 2; ++a) farLo[a] = std::min(farLo[a], v.position[a + 1]), farHi[a] = std::max(farHi[a], v.position[a + 1]);
            for (int a = 0; a < 2; ++a) {
                EXPECT_NEAR(farLo[a], nearLo[a], 0.02f);
                EXPECT_NEAR(farHi[a], nearHi[a], 0.02f);
            }
        }
        // The lower body stays inside the collider's box, give or take the fenders.
        const CarBodyShape b = CarBodyShapeOf(*spec);
        const Vec3 size = m.body.size;
        EXPECT_LE(size.x, b.width * 1.12f);
        EXPECT_NEAR(size.z, b.length, 0.01f);
        EXPECT_LE(size.y, spec->design.bodySize.y * 1.3f);
        // The seats stand on the cabin's well, between its walls.
        float wellX = 0, wellFloor = 1e9f;
        for (const MeshVertex& v : m.well.data->vertices) wellX = std::max(wellX, std::abs(v.position[0])), wellFloor = std::min(wellFloor, v.position[1]);
        for (const MeshVertex& v : m.interior.data->vertices) {
            EXPECT_LT(std::abs(v.position[0]), wellX);
            EXPECT_GT(v.position[1], wellFloor);
        }
        // The roof is where the roof parts mount.
        float top = 0;
        for (const MeshVertex& v : m.roof.data->vertices) top = std::max(top, v.position[1]);
        EXPECT_NEAR(top, b.beltLine + b.cabinHeight, 0.07f);
        float front = -1e9f, back = 1e9f;
        for (const MeshVertex& v : m.roof.data->vertices)
            if (v.position[1] > top - 0.01f) front = std::max(front, v.position[2]), back = std::min(back, v.position[2]);
        roofLength[style] = (front - back) / b.length;
        glassHeight[style] = m.glass.size.y;
        // Left and right rims face out of their own side.
        float leftFace = 0, rightFace = 0;
        for (const MeshVertex& v : m.rimLeft.data->vertices) leftFace = std::min(leftFace, v.position[0]);
        for (const MeshVertex& v : m.rimRight.data->vertices) rightFace = std::max(rightFace, v.position[0]);
        EXPECT_NEAR(leftFace, -rightFace, 1e-4f);
        EXPECT_GT(rightFace, 0);
    }
    // The silhouettes differ where a player looks: a van's roof runs far longer than a sports car's.
    EXPECT_GT(roofLength[BodyStyle::Van], roofLength[BodyStyle::Sedan] * 1.5f);
    EXPECT_GT(roofLength[BodyStyle::Sedan], roofLength[BodyStyle::Sports] * 1.3f);
    EXPECT_GT(glassHeight[BodyStyle::Suv], glassHeight[BodyStyle::Sports]);
}

TEST(MeshShapes, LathesLoftsAndMirrorsFaceOutwards)
{
    MeshData lathe;
    AddLathe(lathe, {{0, -1}, {1, -1}, {1, 1}, {0, 1}}, 12, true);
    EXPECT_GT(WindingAgreement(lathe), 0.99f);
    EXPECT_EQ(lathe.indices.size() / 3, 12u * 4) << "one triangle a side at each pole, none with no area";
    for (const MeshVertex& v : lathe.vertices)
        if (std::abs(v.position[0]) < 0.99f) EXPECT_GT(Nrm(v).Dot(Pos(v) - Vec3{v.position[0], 0, 0}), 0) << "the side faces away from the axis";
    MeshData mirrored = MirroredX(lathe);
    EXPECT_GT(WindingAgreement(mirrored), 0.99f);
    MeshData inside = Inverted(lathe);
    EXPECT_GT(WindingAgreement(inside), 0.99f) << "the inside keeps normals and winding in step";
    for (std::size_t i = 0; i < lathe.vertices.size(); ++i) EXPECT_FLOAT_EQ(inside.vertices[i].normal[1], -lathe.vertices[i].normal[1]);

    MeshData box;
    AddBevelBox(box, {1, 2, 3}, {2, 1, 4}, 0.2f);
    EXPECT_GT(WindingAgreement(box), 0.99f);
    const Mesh mesh = CustomMesh(box);
    EXPECT_NEAR(mesh.size.z, 2 * (3 + 2), 1e-4f) << "bounds measure from the object's origin";
}

} // namespace
} // namespace sg
