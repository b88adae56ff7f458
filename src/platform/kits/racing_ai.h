#pragma once
// The racing-AI kit: computer drivers for race opponents and the race statistics (timing and
// standings) of a race course.

#include "platform/fwd.h"

namespace sg {

class RacingAi {
public:
    virtual ~RacingAi() = default;
    /// Lets the AI driver of an opponent car steer and throttle (true), or leaves it standing.
    virtual void SetAiInputEnabled(GameObject& opponent, bool enabled) = 0;
    /// Whether the opponent's AI driver is driving; false for a car without one.
    virtual bool AiInputEnabled(const GameObject& opponent) const = 0;
    /// Whether a race course with race statistics is present yet.
    virtual bool HasRaceStatistics() const = 0;
    /// Starts the race clock and the standings; ignored without race statistics.
    virtual void StartRace() = 0;
    /// Whether the race statistics have started the race.
    virtual bool RaceStarted() const = 0;
};

} // namespace sg
