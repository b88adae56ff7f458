// The drift heat map: money lands in the cell where it was earned, the stored map reads back the
// same, a foreign text reads as none, and the picture is coloured only where money was earned.
#include <gtest/gtest.h>

#include "world/drift_heat_map.h"

namespace sg {
namespace {

TEST(DriftHeat, KeepsMoneyPerCellAndReadsItBack)
{
    DriftHeat h;
    h.Add(1, 1, 10);
    h.Add(15, 2, 5);    // the same 16 m cell
    h.Add(-1, 1, 7);    // the cell west of it
    h.Add(0, 0, 0);     // nothing earned, nothing kept
    EXPECT_EQ(h.cells.size(), 2u);
    EXPECT_EQ((h.cells[{0, 0}]), 15);
    EXPECT_EQ((h.cells[{-1, 0}]), 7);
    EXPECT_EQ(DriftHeat::Parse(h.Format()).Format(), h.Format());
    for (const char* text : {"", "v2;0,0,5", "v1;0,0", "v1;0,0,-5", "v1;0,0,5;", "v1;9999999,0,5"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(DriftHeat::Parse(text).cells.empty());
    }
}

TEST(DriftHeat, PaintsOnlyWhereMoneyWasEarned)
{
    DriftHeat h;
    h.Add(100, 100, 5000); // north-east
    h.Add(-100, -100, 1); // south-west, a little
    Texture picture("heat", 64, 64);
    h.Paint(picture, 128);
    // 4 m a pixel: north-east is the upper right, the most money the reddest.
    const Color hot = picture.GetPixel(57, 6);
    const Color cold = picture.GetPixel(6, 57);
    EXPECT_GT(hot.a, 0.5f);
    EXPECT_GT(hot.r, hot.b);
    EXPECT_GT(cold.a, 0.0f);
    EXPECT_GT(cold.b, cold.r);
    EXPECT_EQ(picture.GetPixel(32, 32).a, 0.0f);
}

} // namespace
} // namespace sg
