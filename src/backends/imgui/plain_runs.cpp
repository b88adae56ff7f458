/*
 * Groups a draw command's triangles into runs in one pass, then merges those runs in place in a
 * second, keeping the index order and so the drawing order.
 */
#include "backends/imgui/plain_runs.h"

#include <cmath>

namespace sg {

void PlainRuns(std::span<const std::uint16_t> indices, const std::function<RunVertex(std::uint16_t)>& at, float minArea,
               std::vector<DrawRun>& runs)
{
    runs.clear();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const RunVertex a = at(indices[i]), b = at(indices[i + 1]), c = at(indices[i + 2]);
        const bool plain = a.plain && b.plain && c.plain;
        // Half the cross product of two edges, made positive so that winding does not matter:
        // (0,0), (4,0), (0,2) gives 4.
        const float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        if (runs.empty() || runs.back().plain != plain) runs.push_back({unsigned(i), 0, plain, 0});
        runs.back().count += 3;
        runs.back().area += area;
    }
    // Small plain runs join the others, and neighbours of one kind become one run.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        DrawRun run = runs[i];
        if (run.plain && run.area < minArea) run.plain = false;
        // A demoted run can link both neighbours: other, small plain, other ends as one run,
        // because the third is compared with the merged entry.
        if (kept > 0 && runs[kept - 1].plain == run.plain) {
            runs[kept - 1].count += run.count;
            runs[kept - 1].area += run.area;
        } else {
            runs[kept++] = run;
        }
    }
    runs.resize(kept);
}

} // namespace sg
