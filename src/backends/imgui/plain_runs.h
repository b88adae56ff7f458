#pragma once
// Dear ImGui draws everything through its glyph atlas: a plain shape (a panel, a button, a dial's
// face) samples the atlas's one white texel at every pixel. A software rasteriser filters that
// sample at full cost, so the plain stretches of a draw command are better drawn on their own
// from a picture that needs no filtering; the picture is the same (white times the colour).

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace sg {

struct RunVertex {
    float x = 0, y = 0;
    bool plain = false; ///< at the atlas's white texel
};

/// A stretch of a draw command's indices: plain shapes, or anything else.
struct DrawRun {
    unsigned first = 0, count = 0; ///< indices
    bool plain = false;
    float area = 0; ///< pixels the run's triangles cover
};

/// Splits one draw command's triangles (indices relative to its vertices; `at` gives a vertex) into
/// runs in their order. Plain runs covering fewer than `minArea` pixels stay with their neighbours,
/// since a run of its own costs a draw call.
void PlainRuns(std::span<const std::uint16_t> indices, const std::function<RunVertex(std::uint16_t)>& at, float minArea,
               std::vector<DrawRun>& runs);

} // namespace sg
