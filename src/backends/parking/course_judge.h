#pragma once
// The parking judge of a course in a physics world: the player's car is parked when every corner
// of its body stands inside the goal bay and it has stood still there for half a second; each new
// contact of the car with an obstacle of the course counts as one collision; the time limit runs
// in physics steps, so a paused world pauses it too.

#include <memory>
#include <vector>

#include "platform/kits/parking_judge.h"
#include "platform/object_ref.h"

namespace sg {

class Engine;

class CourseJudge : public ParkingJudge {
public:
    /// Seconds the car must stand still in the bay.
    static constexpr float kSettleSeconds = 0.5f;
    /// At or below this speed (km/h) the car stands still.
    static constexpr float kStillKmh = 1.0f;

    /// Steps the judge with the engine's physics; the judge must outlive the engine.
    void Attach(Engine& engine);

    void SetCourse(GameObject* bay, GameObject* obstacles) override;
    void Begin(float timeLimitSeconds) override;
    void Stop() override { m_judging = false; }
    bool IsJudging() const override { return m_judging; }
    int Collisions() const override { return m_collisions; }
    float TimeLeft() const override { return m_timeLeft; }

    /// A contact of the player's car with an obstacle (the obstacles' listeners call it).
    void CountContact();
    /// Whether the player's car stands wholly inside the bay now.
    bool CarInBay() const;

private:
    void Step(float step);

    Engine* m_engine = nullptr;
    Ref<GameObject> m_bay;
    Ref<GameObject> m_obstacles;
    int m_collisions = 0;
    float m_timeLeft = 0;
    float m_still = 0;
    bool m_judging = false;
};

} // namespace sg
