#pragma once
// The racing-AI kit of tests: remembers which opponents drive and whether the race started.

#include "platform/game_object.h"
#include "platform/kits/racing_ai.h"

namespace sg {

class FakeRacingAi : public RacingAi {
public:
    /// Whether a race course with statistics is present (the runner sets it when a course spawns).
    void SetHasRaceStatistics(bool present) { m_hasStatistics = present; }

    void SetRacingLine(GameObject&, const std::vector<Vec3>&, float) override {}
    float RaceTime() const override { return 0; }
    float Progress(const GameObject&) const override { return 0; }
    void SetAiInputEnabled(GameObject& opponent, bool enabled) override
    {
        m_driving.Set(opponent, enabled);
    }
    bool AiInputEnabled(const GameObject& opponent) const override { return m_driving.Has(opponent); }
    bool HasRaceStatistics() const override { return m_hasStatistics; }
    void StartRace() override
    {
        if (m_hasStatistics) m_started = true;
    }
    bool RaceStarted() const override { return m_started; }

private:
    RefSet<GameObject> m_driving;
    bool m_hasStatistics = true;
    bool m_started = false;
};

} // namespace sg
