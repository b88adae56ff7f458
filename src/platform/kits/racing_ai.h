#pragma once
// The racing-AI kit: computer drivers for race opponents and the race statistics (timing and
// standings) of a race course.

#include <vector>

#include "platform/fwd.h"
#include "platform/math.h"

namespace sg {

/// A lane beside a racing line: every point moved `offset` metres to the right of the way on.
inline std::vector<Vec3> LaneBeside(const std::vector<Vec3>& line, float offset)
{
    std::vector<Vec3> lane = line;
    for (std::size_t k = 0; k < lane.size() && line.size() >= 2; ++k) {
        const Vec3 along = (k + 1 < line.size() ? line[k + 1] - line[k] : line[k] - line[k - 1]).Normalized();
        lane[k] = line[k] + Vec3{along.z, 0, -along.x} * offset;
    }
    return lane;
}

class RacingAi {
public:
    virtual ~RacingAi() = default;
    /// The line an opponent car (a vehicle of the car-controller kit) drives along, in world
    /// positions, and the top speed its driver allows itself (km/h). Starts it at the first point.
    virtual void SetRacingLine(GameObject& opponent, const std::vector<Vec3>& line, float maxKmh) = 0;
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
    /// Seconds since the race started.
    virtual float RaceTime() const = 0;
    /// How far along its line an opponent is, 0 at the start .. 1 past the last point.
    virtual float Progress(const GameObject& opponent) const = 0;
};

} // namespace sg
