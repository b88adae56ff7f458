#pragma once
// The parking-game kit's judge of one parking course: it sees the car parked in the goal bay,
// counts collisions on the way and runs the time limit.

#include "platform/fwd.h"
#include "platform/kits/kit_event.h"

namespace sg {

class ParkingJudge {
public:
    virtual ~ParkingJudge() = default;
    /// The course to judge from now on: the goal bay (an object with a box collider the whole car
    /// must stand in) and the root of the obstacles whose contacts with the car count; null: none.
    virtual void SetCourse(GameObject* bay, GameObject* obstacles) = 0;
    /// Starts judging afresh: no collisions, the full time limit (seconds) left.
    virtual void Begin(float timeLimitSeconds) = 0;
    /// Stops judging without a result.
    virtual void Stop() = 0;
    /// Whether a course is being judged (between Begin and its result or Stop).
    virtual bool IsJudging() const = 0;
    /// Collisions with the course's obstacles and cars since Begin.
    virtual int Collisions() const = 0;
    /// Seconds left of the time limit, never negative.
    virtual float TimeLeft() const = 0;

    /// Parked in the bay in time: carries the stars (1..3).
    KitEvent<int>& Parked() { return m_parked; }
    /// The time ran out first.
    KitEvent<>& TimedOut() { return m_timedOut; }

    /// The judge's rating: 3 stars without a collision, 2 after one, 1 after two or more.
    static constexpr int StarsFor(int collisions) { return collisions <= 0 ? 3 : (collisions == 1 ? 2 : 1); }

protected:
    KitEvent<int> m_parked;
    KitEvent<> m_timedOut;
};

} // namespace sg
