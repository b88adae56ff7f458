#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/road_network.h"

namespace sg {
namespace {

// A grid of two-way streets 100 m apart with bent lanes through the junctions: the lookups by cell
// must answer what a look at every lane answers, also for points off the grid and far away.
class RoadNetworkFixture : public ::testing::Test {
protected:
    RoadNetworkFixture()
    {
        engine.Scenes().Register(0, "Empty", [](Scene&) {});
        engine.LoadSceneNow(0);
        net = engine.ActiveScene()->CreateObject("RoadNetwork")->AddComponent<RoadNetwork>();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j) {
                const float c = float(i) * 100, a = float(j) * 100 + 6, b = float(j + 1) * 100 - 6;
                net->AddLane({{c + 3, 0, a}, {c + 3, 0, b}}, 14);
                net->AddLane({{c - 3, 0, b}, {c - 3, 0, a}}, 14);
                net->AddLane({{a, 0, c - 3}, {b, 0, c - 3}}, 14);
                net->AddLane({{b, 0, c + 3}, {a, 0, c + 3}}, 14);
            }
        // A turn through each inner junction, in three pieces.
        for (int i = 1; i < 3; ++i)
            for (int j = 1; j < 3; ++j) {
                const float x = float(i) * 100, z = float(j) * 100;
                net->AddLane({{x + 3, 0, z - 6}, {x + 4, 0, z - 1}, {x + 1, 0, z + 2}, {x - 6, 0, z + 3}}, 8, i * 4 + j);
            }
    }
    Engine engine;
    RoadNetwork* net = nullptr;
};

TEST_F(RoadNetworkFixture, NearestLaneLookupsAnswerAsALookAtEveryLane)
{
    unsigned seed = 99;
    auto next = [&seed](float range) {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 100000) / 100000.0f * range;
    };
    int checked = 0;
    for (int k = 0; k < 600; ++k) {
        // Mostly on and round the grid; some far off it.
        const float span = k % 10 == 0 ? 2000.0f : 360.0f;
        const Vec3 p{next(span) - span / 2 + 150, 0, next(span) - span / 2 + 150};
        const Vec3 heading = Vec3{next(2) - 1, 0, next(2) - 1}.Normalized();
        float best = std::numeric_limits<float>::max(), bestFacing = best, along = 0, alongFacing = 0;
        int lane = -1, facing = -1;
        for (int l = 0; l < net->LaneCount(); ++l) {
            float off = 0;
            const float at = net->Project(l, p, &off);
            if (off < best) {
                best = off;
                lane = l;
                along = at;
            }
            Vec3 dir;
            net->PointAt(l, at, &dir);
            if (dir.Dot(heading) >= 0.3f && off < bestFacing) {
                bestFacing = off;
                facing = l;
                alongFacing = at;
            }
        }
        int got = -1;
        float d = 0, off = 0;
        ASSERT_TRUE(net->Nearest(p, got, d));
        EXPECT_EQ(got, lane) << p.x << ", " << p.z;
        EXPECT_NEAR(d, along, 1e-3f);
        ASSERT_EQ(net->NearestFacing(p, heading, 0.3f, got, d, &off), facing >= 0);
        if (facing < 0) continue;
        EXPECT_EQ(got, facing) << p.x << ", " << p.z;
        EXPECT_NEAR(d, alongFacing, 1e-3f);
        EXPECT_NEAR(off, bestFacing, 1e-3f);
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

TEST_F(RoadNetworkFixture, ShortestPathsRepeatAndAnUnreachableLaneIsRefused)
{
    // Along x at z = -3: lanes 2, 6, 10 run on from each other; nothing leads back.
    net->Connect(2, 6);
    net->Connect(6, 10);
    std::vector<int> path;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(net->ShortestPath(2, 10, path));
        EXPECT_EQ(path, (std::vector<int>{2, 6, 10}));
        EXPECT_FALSE(net->ShortestPath(10, 2, path));
        EXPECT_TRUE(path.empty());
    }
}

} // namespace
} // namespace sg
