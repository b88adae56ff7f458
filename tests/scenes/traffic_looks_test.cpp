#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "scenes/traffic_looks.h"

namespace sg {
namespace {

struct Extent {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    void Add(const Vec3& p)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

Extent ExtentOf(const Mesh& mesh, const Vec3& at)
{
    Extent e;
    for (const MeshVertex& v : mesh.data->vertices) e.Add(Vec3{v.position[0], v.position[1], v.position[2]} + at);
    return e;
}

// The random parts are made per body, so each must sit on its own body: lamps on the nose and
// tail, the roof parts on the roof, the hood parts on the hood, the wheels under the arches.
TEST(TrafficLooks, EveryBodysPartsSitOnThatBody)
{
    Engine engine;
    engine.resources.SetAssetRoot(SG_ASSET_DIR);
    const auto bodies = RegisterTrafficLooks(engine);
    ASSERT_GE(bodies->size(), 7u);
    std::set<std::string> models;
    for (const TrafficBody& body : *bodies) {
        SCOPED_TRACE(body.model);
        models.insert(body.model);
        const Extent shell = ExtentOf(body.paint, kTrafficBodyAt);
        EXPECT_NEAR(body.roof.y, shell.hi.y, 0.02f);
        EXPECT_NEAR(body.frontLamps.z, shell.hi.z, 0.05f);
        EXPECT_NEAR(body.rearLamps.z, shell.lo.z, 0.05f);
        EXPECT_GT(body.hood.z, 0);
        EXPECT_LT(body.hood.y, body.roof.y - 0.3f);
        EXPECT_GT(body.hood.y, shell.lo.y + 0.3f);
        // Number plates on both ends, read from outside the right way round: the picture runs to
        // the viewer's right (-x at the nose, +x at the tail).
        Scene& scene = engine.Persistent();
        GameObject* holder = scene.CreateObject("Body");
        AddTrafficPlates(*holder, body, 5);
        GameObject* front = holder->FindChild("Plates");
        GameObject* rear = front ? front->FindChild("Plate Rear") : nullptr;
        ASSERT_TRUE(front && rear);
        // Every corner in the holder's space (the body's), with the plate object it belongs to.
        std::vector<std::pair<MeshVertex, Vec3>> corners;
        for (GameObject* plate : {front, rear}) {
            const auto* r = plate->GetComponent<MeshRenderer>();
            ASSERT_TRUE(r && r->mesh.data);
            const Vec3 at = plate->Position() - holder->Position();
            for (const MeshVertex& v : r->mesh.data->vertices) corners.emplace_back(v, at);
        }
        float uLo = 1, uHi = 0;
        for (const auto& [v, at] : corners)
            if (std::abs(v.normal[2]) > 0.9f) uLo = std::min(uLo, v.uv[0]), uHi = std::max(uHi, v.uv[0]);
        int plateCorners[2] = {0, 0};
        for (const auto& [v, at] : corners) {
            if (std::abs(v.normal[2]) < 0.9f) continue;
            const float z = v.position[2] + at.z + kTrafficBodyAt.z;
            const int end = z > 0 ? 0 : 1;
            ++plateCorners[end];
            EXPECT_NEAR(z, end == 0 ? shell.hi.z : shell.lo.z, 0.1f);
            if (v.normal[2] * (end == 0 ? 1.0f : -1.0f) < 0) continue;
            const bool rightEdge = v.uv[0] > (uLo + uHi) * 0.5f;
            EXPECT_EQ(rightEdge, end == 0 ? v.position[0] + at.x < 0 : v.position[0] + at.x > 0);
        }
        EXPECT_EQ(plateCorners[0], 8);
        EXPECT_EQ(plateCorners[1], 8);
        engine.Destroy(holder);
        for (const Vec3& w : body.wheels) {
            EXPECT_LT(std::abs(w.x), shell.hi.x);
            EXPECT_LT(std::abs(w.z), shell.hi.z - 0.4f);
        }
        // Every part spawns, and its pieces stay within the body's width and near its mount.
        for (const auto* list : {&body.frontLampParts, &body.rearLampParts, &body.roofParts, &body.hoodParts, &body.rimParts}) {
            ASSERT_GE(list->size(), 3u);
            for (const std::string& name : *list) {
                SCOPED_TRACE(name);
                GameObject* part = engine.Spawn(name, nullptr);
                ASSERT_NE(part, nullptr);
                if (auto* r = part->GetComponent<MeshRenderer>()) {
                    const Extent e = ExtentOf(r->mesh, {});
                    EXPECT_LT(std::max(-e.lo.x, e.hi.x), shell.hi.x);
                    EXPECT_LT(std::max(-e.lo.z, e.hi.z), 0.5f * (shell.hi.z - shell.lo.z));
                    EXPECT_LT(std::max(-e.lo.y, e.hi.y), 0.45f);
                }
            }
        }
    }
    EXPECT_EQ(models.size(), bodies->size()) << "each body a model of its own";
}

// Every traffic plate reads differently, two digits, a letter and three digits, and the same
// plate number always reads the same.
TEST(TrafficLooks, PlateTextsDifferAndKeepTheirFormat)
{
    std::set<std::string> texts;
    for (int i = 0; i < kTrafficPlates; ++i) {
        const std::string text = TrafficPlateText(i);
        SCOPED_TRACE(text);
        ASSERT_EQ(text.size(), 8u);
        for (int k : {0, 1, 5, 6, 7}) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[std::size_t(k)])));
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[3])));
        EXPECT_EQ(text, TrafficPlateText(i));
        texts.insert(text);
    }
    EXPECT_EQ(int(texts.size()), kTrafficPlates);
}

} // namespace
} // namespace sg
