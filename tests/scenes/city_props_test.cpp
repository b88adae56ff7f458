#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "scenes/city_props.h"

namespace sg {
namespace {

/// Share of the triangles whose winding (outside counter-clockwise on screen in the left-handed
/// world) agrees with the normals stored at their corners.
float PropWindingAgreement(const MeshData& m)
{
    int agree = 0, total = 0;
    auto at = [&](std::uint32_t i) { return Vec3{m.vertices[i].position[0], m.vertices[i].position[1], m.vertices[i].position[2]}; };
    auto n = [&](std::uint32_t i) { return Vec3{m.vertices[i].normal[0], m.vertices[i].normal[1], m.vertices[i].normal[2]}; };
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const Vec3 face = (at(b) - at(a)).Cross(at(c) - at(a)) * -1.0f;
        if (face.Length() < 1e-9f) continue;
        ++total;
        if (face.Dot(n(a) + n(b) + n(c)) > 0) ++agree;
    }
    return total ? float(agree) / float(total) : 0;
}

city_props::JunctionSigns EverySign()
{
    using Signs = city_props::JunctionSigns;
    Signs s;
    const Signs::In kinds[4] = {Signs::Directions, Signs::Stop, Signs::GiveWay, Signs::None};
    for (int h = 0; h < 4; ++h) s.in[h] = kinds[h], s.limit[h] = true;
    return s;
}

TEST(CityProps, EveryPropFacesOutwardsStandsWhereItShouldAndStaysSmall)
{
    struct Case {
        const char* name;
        Mesh mesh;
        float lowest, highest; ///< the span of its heights, metres from its object
        std::size_t maxVertices;
    };
    const Case cases[] = {
        {"Kerbstones", city_props::Kerbstones(46), 0, 0.2f, 100},
        {"Crossings", city_props::Crossings(12), 0.03f, 0.03f, 200},
        {"Roof", city_props::Roof(40), 0, 2.6f, 400},
        {"LitWindows", city_props::LitWindows(40, 30, 7), -14.2f, 14.2f, 4 * 64 * 4},
        {"TreeTrunks", city_props::TreeTrunks(40), 0, 2.4f, 200},
        {"TreeCrowns", city_props::TreeCrowns(40), 1.9f * 0.85f, 4.6f * 1.15f, 400},
        {"LampArm", city_props::LampArm(1.6f), -0.63f, 0.06f, 80},
        {"LampLight", city_props::LampLight(0.5f, {2, -5.6f, 2}, 6), -5.6f, 0.5f, 100},
        {"JerseyBarrier", city_props::JerseyBarrier(20), -0.5f, 0.3f, 40},
        {"BarrierStripes", city_props::BarrierStripes(20), -0.08f, 0.18f, 8},
        {"CameraHousing", city_props::CameraHousing(), -0.2f, 0.24f, 120},
        {"MarkerRing", city_props::MarkerRing(3.5f), 0, 0.18f, 200},
        {"MarkerArrow", city_props::MarkerArrow(), -0.5f, 2.1f, 60},
        {"MarkerBeam", city_props::MarkerBeam(3.2f, 6), 0, 6, 100},
        {"JunctionSigns", city_props::JunctionSignsMesh(EverySign(), 12), 0, 2.95f, 600},
        {"ForecourtSigns", city_props::LotSignsMesh(false, 40), 0, 2.52f, 120},
        {"ParkingSigns", city_props::LotSignsMesh(true, 40), 0, 2.46f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.mesh.data);
        const MeshData& m = *c.mesh.data;
        ASSERT_FALSE(m.indices.empty());
        EXPECT_LE(m.vertices.size(), c.maxVertices);
        // A beam is seen from both sides; everything else only from outside.
        EXPECT_GT(PropWindingAgreement(m), 0.97f);
        float lo = 1e9f, hi = -1e9f;
        for (const MeshVertex& v : m.vertices) lo = std::min(lo, v.position[1]), hi = std::max(hi, v.position[1]);
        EXPECT_NEAR(lo, c.lowest, 0.05f);
        EXPECT_NEAR(hi, c.highest, 0.05f);
    }
}

// Far crowns, trunks and roofs keep the near ones' place and outline in far fewer triangles.
TEST(CityProps, FarCrownsTrunksAndRoofsKeepTheOutlineInFewerTriangles)
{
    const Mesh crowns = city_props::TreeCrowns(40), trunks = city_props::TreeTrunks(40), roof = city_props::Roof(40);
    ASSERT_TRUE(crowns.data && crowns.coarse && trunks.coarse && roof.coarse);
    const std::tuple<const char*, const Mesh*, const MeshData*> cases[] = {
        {"crowns", &crowns, crowns.coarse.get()}, {"trunks", &trunks, trunks.coarse.get()}, {"roof", &roof, roof.coarse.get()}};
    for (const auto& [name, fine, far] : cases) {
        SCOPED_TRACE(name);
        const Mesh& mesh = *fine;
        const MeshData& coarse = *far;
        EXPECT_GT(mesh.coarseFrom, 0);
        EXPECT_LT(coarse.indices.size() * 10, mesh.data->indices.size() * 6);
        EXPECT_GT(PropWindingAgreement(coarse), 0.97f);
        Vec3 lo[2] = {Vec3::One() * 1e9f, Vec3::One() * 1e9f}, hi[2] = {Vec3::One() * -1e9f, Vec3::One() * -1e9f};
        for (int k = 0; k < 2; ++k)
            for (const MeshVertex& v : (k == 0 ? *mesh.data : coarse).vertices) {
                lo[k] = {std::min(lo[k].x, v.position[0]), std::min(lo[k].y, v.position[1]), std::min(lo[k].z, v.position[2])};
                hi[k] = {std::max(hi[k].x, v.position[0]), std::max(hi[k].y, v.position[1]), std::max(hi[k].z, v.position[2])};
            }
        EXPECT_NEAR(lo[1].y, lo[0].y, 0.05f);
        EXPECT_NEAR(hi[1].y, hi[0].y, 0.05f);
        EXPECT_NEAR(hi[1].x - lo[1].x, hi[0].x - lo[0].x, 0.5f);
    }
}

// A lot's signs stand on the pavement at its mouth (the -z side), out of the lot and off the road.
TEST(CityProps, LotSignsStandOnThePavementAtTheLotsMouth)
{
    for (bool parking : {true, false}) {
        const Mesh mesh = city_props::LotSignsMesh(parking, 40);
        for (const MeshVertex& v : mesh.data->vertices) {
            EXPECT_LT(v.position[2], -20) << "outside the lot";
            EXPECT_GT(v.position[2], -23) << "behind the kerb";
            EXPECT_LT(std::abs(v.position[0]), 23) << "within the block";
        }
    }
}

// A driver coming in along +z keeps right and reads the sign unmirrored: it stands on the +x side
// before the junction, faces back down the road, and its picture runs left to right as seen.
TEST(CityProps, ASignStandsOnTheRightFacingItsDriversAndReadsTheRightWayRound)
{
    city_props::JunctionSigns signs;
    signs.in[0] = city_props::JunctionSigns::Stop;
    const Mesh mesh = city_props::JunctionSignsMesh(signs, 12);
    float sumXU = 0, sumX = 0, sumU = 0;
    int n = 0;
    for (const MeshVertex& v : mesh.data->vertices) {
        EXPECT_GT(v.position[0], 6) << "on the right of the road";
        EXPECT_LT(v.position[2], -6) << "before the junction";
        if (v.normal[2] > -0.9f) continue; // the face looks back at the driver, along -z
        sumXU += v.position[0] * v.uv[0], sumX += v.position[0], sumU += v.uv[0], ++n;
    }
    ASSERT_GT(n, 8);
    EXPECT_GT(sumXU / float(n) - sumX / float(n) * (sumU / float(n)), 0) << "the picture's right is the driver's right";
}

} // namespace
} // namespace sg
