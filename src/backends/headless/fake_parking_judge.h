#pragma once
// A parking judge without a course: the test reports collisions and the parking, and ticks the
// time limit.

#include "platform/kits/parking_judge.h"

namespace sg {

class FakeParkingJudge : public ParkingJudge {
public:
    /// The car touched an obstacle or a parked car.
    void Collide()
    {
        if (m_judging) ++m_collisions;
    }
    /// The car came to rest in the bay: fires Parked with the stars.
    void Park()
    {
        if (!m_judging) return;
        m_judging = false;
        m_parked.Fire(StarsFor(m_collisions));
    }
    /// Game time passes; when the limit is used up TimedOut fires once.
    void Tick(float seconds)
    {
        if (!m_judging) return;
        m_timeLeft -= seconds;
        if (m_timeLeft > 0) return;
        m_timeLeft = 0;
        m_judging = false;
        m_timedOut.Fire();
    }

    void SetCourse(GameObject*, GameObject*) override {}
    void Begin(float timeLimitSeconds) override
    {
        m_collisions = 0;
        m_timeLeft = timeLimitSeconds > 0 ? timeLimitSeconds : 0;
        m_judging = true;
    }
    void Stop() override { m_judging = false; }
    bool IsJudging() const override { return m_judging; }
    int Collisions() const override { return m_collisions; }
    float TimeLeft() const override { return m_timeLeft; }

private:
    int m_collisions = 0;
    float m_timeLeft = 0;
    bool m_judging = false;
};

} // namespace sg
