#pragma once
// The game clock. Headless runs advance it by exact fixed frames, so a run repeats bit for bit.

#include <cstdint>

namespace sg {

struct Clock {
    double time = 0;                    ///< game time in seconds (scaled)
    double unscaledTime = 0;            ///< real time since start in seconds
    float deltaTime = 0;                ///< seconds of game time this frame; the fixed step inside FixedUpdate
    float unscaledDeltaTime = 0;        ///< seconds of real time this frame
    float fixedDeltaTime = 1.0f / 60.0f;///< physics step in seconds
    float timeScale = 1;                ///< 0 pauses game time
    std::int64_t frameCount = 0;        ///< frames completed
};

} // namespace sg
