/*
 * Judges a parking attempt: the player's car must stand still inside the bay for a set time before
 * the clock runs out. SetCourse puts a contact listener on the obstacles, Begin resets the
 * counters, and the engine's physics steps then drive Step. Contacts reported by the listeners
 * feed the count from which the stars are worked out. An attempt ends in one of two events, parked
 * or timed out, or silently when the bay disappears.
 */
#include "backends/parking/course_judge.h"

#include <cmath>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/physics.h"

namespace sg {

namespace {

/// Put on each obstacle of a judged course: a contact with the player's car counts.
class JudgeContact : public Component {
    SG_COMPONENT(JudgeContact)
public:
    CourseJudge* judge = nullptr;
    void OnCollisionEnter(const Collision& c) override
    {
        if (judge && c.collider && c.collider->Tag() == "Player") judge->CountContact();
    }
};

/// The collider of the car tagged "Player" (its body), or null.
Collider* PlayerBody(const GameObject& car)
{
    std::vector<Collider*> all;
    car.GetComponentsInChildren(all, true);
    for (Collider* c : all)
        if (!c->isTrigger && c->Tag() == "Player") return c;
    return nullptr;
}

} // namespace

void CourseJudge::Attach(Engine& engine)
{
    m_engine = &engine;
    // The callback holds a bare `this`, so the judge must stay alive and in place for as long as
    // the engine can step it.
    engine.AddPhysicsStepper([this](float step) { Step(step); });
}

void CourseJudge::SetCourse(GameObject* bay, GameObject* obstacles)
{
    m_bay = bay;
    m_obstacles = obstacles;
    if (!obstacles) return;
    std::vector<Collider*> solids;
    obstacles->GetComponentsInChildren(solids, true);
    for (Collider* c : solids) {
        if (c->isTrigger) continue;
        GameObject& o = c->gameObject();
        // An existing listener is reused, so setting the same course again does not count each
        // contact twice.
        auto* listener = o.GetComponent<JudgeContact>();
        if (!listener) listener = o.AddComponent<JudgeContact>();
        listener->judge = this;
    }
}

void CourseJudge::Begin(float timeLimitSeconds)
{
    m_collisions = 0;
    m_still = 0;
    // A limit of zero or less leaves the clock at 0, so the first step that does not complete the
    // parking times out.
    m_timeLeft = timeLimitSeconds > 0 ? timeLimitSeconds : 0;
    m_judging = true;
}

void CourseJudge::CountContact()
{
    if (m_judging) ++m_collisions;
}

bool CourseJudge::CarInBay() const
{
    GameObject* bay = m_bay.get();
    Collider* box = bay ? bay->GetComponent<Collider>() : nullptr;
    VehicleKit* kit = m_engine ? m_engine->services.vehicles : nullptr;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* carObject = car ? car->Object() : nullptr;
    Collider* body = carObject ? PlayerBody(*carObject) : nullptr;
    if (!box || !body) return false;
    const Vec3 half = box->size * 0.5f;
    GameObject& b = body->gameObject();
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
            // The four floor corners of the body's box go through world space into the bay's own,
            // so a turned bay works too; height is ignored. A 2 by 4 body in a 3 by 5 bay fits
            // when centred, but 0.6 to the side puts a corner at 1.6, past the half width of 1.5.
            const Vec3 corner = b.TransformPoint(body->center + Vec3{body->size.x * x, 0, body->size.z * z});
            const Vec3 local = bay->InverseTransformPoint(corner) - box->center;
            if (std::fabs(local.x) > half.x || std::fabs(local.z) > half.z) return false;
        }
    return true;
}

void CourseJudge::Step(float step)
{
    if (!m_judging) return;
    if (!m_bay) {
        // The course went with its scene.
        m_judging = false;
        return;
    }
    VehicleKit* kit = m_engine->services.vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    if (car && car->SpeedKmh() <= kStillKmh && CarInBay()) {
        // The time has to be unbroken: one step spent moving or outside the bay sets it back to 0.
        m_still += step;
        if (m_still >= kSettleSeconds) {
            // Cleared before the event fires, so a handler that calls Begin starts a new attempt
            // which stays running.
            m_judging = false;
            m_parked.Fire(StarsFor(m_collisions));
            return;
        }
    } else {
        m_still = 0;
    }
    // The clock also runs while the car settles, but parking is checked first, so settling on the
    // very last step still counts.
    m_timeLeft -= step;
    if (m_timeLeft > 0) return;
    m_timeLeft = 0;
    m_judging = false;
    m_timedOut.Fire();
}

} // namespace sg
