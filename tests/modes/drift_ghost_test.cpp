// The drift ghost's run: stored and read back, replayed between its samples, and a stored text
// that is not a run reads as none.
#include <gtest/gtest.h>

#include "modes/drift_ghost.h"

namespace sg {
namespace {

TEST(GhostRun, ReadsBackAndReplaysBetweenSamples)
{
    GhostRun r;
    r.points = 12.5f;
    r.poses = {{0, 0, 170}, {1, 2, -170}, {3, 4, -160}};
    const GhostRun back = GhostRun::Parse(r.Format());
    ASSERT_EQ(back.poses.size(), 3u);
    EXPECT_FLOAT_EQ(back.points, 12.5f);
    GhostRun::Pose p;
    ASSERT_TRUE(back.At(0.05f, p));
    EXPECT_NEAR(p.x, 0.5f, 1e-4f);
    EXPECT_NEAR(p.z, 1.0f, 1e-4f);
    // Across the half turn the short way round: 170 -> 190 (-170), not back through 0.
    EXPECT_NEAR(p.yaw, 180, 1e-3f);
    EXPECT_FALSE(back.At(0.25f, p)); // past the last sample
    EXPECT_FALSE(back.At(-1, p));
    // The car driven comes back with the run; a run kept without one reads with none.
    r.car = "Rook";
    EXPECT_EQ(GhostRun::Parse(r.Format()).car, "Rook");
    EXPECT_EQ(GhostRun::Parse(r.Format()).poses.size(), 3u);
    EXPECT_EQ(GhostRun::Parse("v1;3;0,0,0;1,1,0").car, "");
    for (const char* text : {"", "v3;1;0,0,0", "v2;;1;0,0,0", "v2;Rook", "v1;x", "v1;1;0,0", "v1;1;0,0,0;", "v1;1;nan,0,0", "v1;1;0,0,1e30"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(GhostRun::Parse(text).poses.empty());
    }
}

} // namespace
} // namespace sg
