#include "backends/imgui/plain_runs.h"

#include <gtest/gtest.h>

#include <vector>

namespace sg {
namespace {

// Quads of four vertices each, in draw order: a plain 100 x 50 panel, a glyph, a plain 10 x 10
// dot, another glyph, a plain 200 x 20 bar.
struct Command {
    std::vector<RunVertex> vertices;
    std::vector<std::uint16_t> indices;
    void Quad(float x, float y, float w, float h, bool plain)
    {
        const auto first = std::uint16_t(vertices.size());
        for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}}) vertices.push_back({x + dx, y + dy, plain});
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(std::uint16_t(first + k));
    }
    std::vector<DrawRun> Runs(float minArea) const
    {
        std::vector<DrawRun> runs;
        PlainRuns(indices, [this](std::uint16_t i) { return vertices[i]; }, minArea, runs);
        return runs;
    }
};

Command Hud()
{
    Command c;
    c.Quad(0, 0, 100, 50, true);
    c.Quad(5, 5, 8, 12, false);
    c.Quad(20, 20, 10, 10, true);
    c.Quad(40, 5, 8, 12, false);
    c.Quad(0, 60, 200, 20, true);
    return c;
}

TEST(PlainRuns, SplitsLargePlainStretchesAndKeepsSmallOnesWithTheText)
{
    const Command hud = Hud();
    struct Case {
        float minArea;
        std::vector<DrawRun> runs;
    };
    const Case cases[] = {
        // Every plain stretch on its own.
        {0, {{0, 6, true, 5000}, {6, 6, false, 96}, {12, 6, true, 100}, {18, 6, false, 96}, {24, 6, true, 4000}}},
        // The dot is too small for a draw call of its own: it joins the glyphs on either side.
        {1000, {{0, 6, true, 5000}, {6, 18, false, 292}, {24, 6, true, 4000}}},
        // Nothing is worth it: one run, as the command was.
        {1e6f, {{0, 30, false, 9292}}},
    };
    for (const Case& c : cases) {
        const std::vector<DrawRun> runs = hud.Runs(c.minArea);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.minArea;
        unsigned covered = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].first, c.runs[i].first) << c.minArea << " run " << i;
            EXPECT_EQ(runs[i].count, c.runs[i].count) << c.minArea << " run " << i;
            EXPECT_EQ(runs[i].plain, c.runs[i].plain) << c.minArea << " run " << i;
            EXPECT_FLOAT_EQ(runs[i].area, c.runs[i].area) << c.minArea << " run " << i;
            EXPECT_EQ(runs[i].first, covered) << "runs follow each other without a gap";
            covered += runs[i].count;
        }
        EXPECT_EQ(covered, hud.indices.size());
    }
}

TEST(PlainRuns, ATriangleTouchingTheGlyphsIsNotPlain)
{
    Command c;
    c.Quad(0, 0, 100, 50, true);
    c.vertices[2].plain = false; // one corner samples the atlas elsewhere (a textured line's end)
    const std::vector<DrawRun> runs = c.Runs(0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].plain);
    EXPECT_EQ(runs[0].count, 6u);
    EXPECT_TRUE(Command{}.Runs(0).empty());
}

} // namespace
} // namespace sg
