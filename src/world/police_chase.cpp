#include "world/police_chase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/road_network.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/physics.h"

namespace sg {

namespace {
constexpr float kBackOffKmh = 30;
constexpr float kPlanEvery = 1.0f;
constexpr float kLookEvery = 0.2f;
constexpr float kCornerKmh = 32;
// The body follows what the driver wants with forces no stronger than these (m/s^2, rad/s^2).
constexpr float kPull = 8.0f, kTurnPull = 8.0f;
constexpr float kWidth = 1.9f, kLength = 4.6f;

float Yaw(const Vec3& v) { return std::atan2(v.x, v.z); }
float WrapAngle(float a)
{
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    return a;
}
Vec3 Flat(Vec3 v)
{
    v.y = 0;
    return v;
}
} // namespace

void PoliceChase::Start()
{
    m_net = FindObjectOfType<RoadNetwork>();
    // A way never holds a lane twice: room for all of them once, so planning allocates nothing.
    if (m_net) m_path.reserve(std::size_t(m_net->LaneCount()));
}

void PoliceChase::OnCollisionEnter(const Collision& collision)
{
    // Any part of the player's car: the ram has landed.
    VehicleKit* kit = Kits().vehicles;
    VehicleController* player = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* target = player ? player->Object() : nullptr;
    if (target && collision.gameObject && collision.gameObject->Root() == target->Root()) backingOff = true;
}

void PoliceChase::Plan(const Vec3& self, const Vec3& heading, const Vec3& target)
{
    m_path.clear();
    m_at = 0;
    m_sincePlan = 0;
    RoadNetwork* net = m_net.get();
    if (!net || net->LaneCount() == 0) return;
    // Start on the nearest lane that runs the way the car faces; end on the player's lane.
    int from = -1, to = -1;
    float d = 0;
    if (!net->NearestFacing(self, heading, 0.3f, from, d) || !net->Nearest(target, to, d)) return;
    if (!net->ShortestPath(from, to, m_path)) m_path.clear();
}

Vec3 PoliceChase::Aim(const Vec3& self, const Vec3& heading, const Vec3& target, float distance)
{
    m_sincePlan += Time().deltaTime;
    m_sinceLook += Time().deltaTime;
    m_cornerAhead = false;
    if (distance < directWithin) {
        // Straight at the player only while nothing solid stands between: round a corner the
        // roads lead there, and the car does not try to cut through a building.
        if (m_sinceLook >= kLookEvery) {
            m_sinceLook = 0;
            RaycastHit hit;
            const Vec3 toward = Flat(target - self) * (1 / std::max(distance, 1e-3f));
            const Vec3 from = self + Vec3{0, 1, 0} + toward * (kLength / 2 + 0.2f);
            m_clear = !GetEngine().physics.Raycast(from, toward, hit, distance, kAllLayers, false) ||
                      hit.collider->gameObject().Root() == m_target.get();
        }
        if (m_clear) return target;
    }
    if (m_sincePlan >= kPlanEvery || m_at >= m_path.size()) Plan(self, heading, target);
    RoadNetwork* net = m_net.get();
    if (!net || m_at >= m_path.size()) return target;
    // Move on along the way while the next lane is nearer than this one.
    float off = 0;
    float along = net->Project(m_path[m_at], self, &off);
    while (m_at + 1 < m_path.size()) {
        float nextOff = 0;
        const float nextAlong = net->Project(m_path[m_at + 1], self, &nextOff);
        if (nextOff > off && along < net->Lanes()[std::size_t(m_path[m_at])].length - 0.5f) break;
        ++m_at;
        off = nextOff;
        along = nextAlong;
    }
    // A point a little ahead on the way; and whether the way turns within braking distance, so the
    // car slows for the corner instead of cutting it.
    auto onPath = [&](float ahead, Vec3* dir) {
        std::size_t i = m_at;
        float at = along;
        while (i + 1 < m_path.size() && at + ahead > net->Lanes()[std::size_t(m_path[i])].length) {
            ahead -= net->Lanes()[std::size_t(m_path[i])].length - at;
            at = 0;
            ++i;
        }
        return net->PointAt(m_path[i], at + ahead, dir);
    };
    Vec3 now, later;
    net->PointAt(m_path[m_at], along, &now);
    onPath(8 + speed / 3.6f * speed / 3.6f / 10, &later);
    m_cornerAhead = now.Dot(later) < 0.85f;
    return onPath(4 + speed / 3.6f * 0.25f, nullptr);
}

void PoliceChase::Move(const Vec3& aim, float wantKmh, bool reverse)
{
    GameObject& self = gameObject();
    const float dt = Time().deltaTime;
    const Vec3 here = self.Position();
    Vec3 to = Flat(aim - here);
    const float toLength = to.Length();
    const Vec3 dir = toLength > 1e-3f ? to * (1 / toLength) : self.Forward();
    // Slow for a sharp change of way, as a driver would.
    const float turn = WrapAngle(Yaw(dir) - Yaw(self.Forward()));
    const float bend = reverse ? 1.0f : std::max(0.25f, std::cos(std::min(std::abs(turn), 1.5f)));
    const float target = wantKmh * bend;
    speed = target > speed ? std::min(target, speed + accelerationKmh * dt) : std::max(target, speed - 3 * accelerationKmh * dt);
    const Vec3 velocity = (reverse ? -dir : dir) * (speed / 3.6f);
    Rigidbody* rb = GetComponent<Rigidbody>();
    const bool simulated = rb && !rb->isKinematic && GetEngine().physics.OverlapsFromBackend();
    if (!simulated) {
        Vec3 next = here + velocity * dt;
        next.y = 0;
        self.SetPosition(next);
        if (!reverse) self.SetRotation(ChaseCamera::LookRotation(dir));
        if (rb) rb->velocity = velocity;
        return;
    }
    Vec3 pull = Flat(velocity - rb->velocity) * (1 / 0.25f);
    const float size = pull.Length();
    if (size > kPull) pull = pull * (kPull / size);
    rb->AddForce(pull * rb->mass);
    const float wantRate = reverse ? 0 : std::clamp(3 * turn, -2.0f, 2.0f);
    const float inertia = rb->mass * (kWidth * kWidth + kLength * kLength) / 12;
    rb->AddTorque({0, std::clamp((wantRate - rb->angularVelocity.y) / 0.2f, -kTurnPull, kTurnPull) * inertia, 0});
}

void PoliceChase::FixedUpdate()
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* player = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* target = player ? player->Object() : nullptr;
    if (!target) return;
    GameObject& self = gameObject();
    const Vec3 here = self.Position();
    const Vec3 there = target->Position();
    m_target = target->Root();
    const float distance = Flat(there - here).Length();
    if (backingOff) {
        // Backing off ends at its distance, or with a wall or a car just behind.
        m_sinceLook += Time().deltaTime;
        bool blocked = false;
        if (m_sinceLook >= kLookEvery && distance > 1e-3f) {
            m_sinceLook = 0;
            RaycastHit hit;
            const Vec3 away = Flat(here - there) * (1 / distance);
            // From just outside its own body: a ray from inside would hit the body itself.
            blocked = GetEngine().physics.Raycast(here + Vec3{0, 1, 0} + away * (kLength / 2 + 0.2f), away, hit, 2.5f);
        }
        if (distance >= backOffTo || blocked) {
            backingOff = false;
            speed = 0;
        } else {
            Move(there, kBackOffKmh, true);
        }
        return;
    }
    // Centre to centre: the ram distance between the two cars' noses and tails.
    if (distance <= rammedAt + kLength / 2) {
        backingOff = true;
        speed = 0;
        return;
    }
    // Close in no faster than it could still steer onto the player's car.
    const Vec3 aim = Aim(here, self.Forward(), there, distance);
    float wantKmh = distance < directWithin ? std::min(maxKmh, 20 + 3 * distance) : maxKmh;
    if (m_cornerAhead && distance >= directWithin) wantKmh = std::min(wantKmh, kCornerKmh);
    Move(aim, wantKmh, false);
}

void PoliceChase::Describe(Describer& d)
{
    SG_FIELD(d, maxKmh);
    SG_FIELD(d, accelerationKmh);
    SG_FIELD(d, rammedAt);
    SG_FIELD(d, backOffTo);
    SG_FIELD(d, directWithin);
    SG_FIELD(d, speed);
    SG_FIELD(d, backingOff);
}

} // namespace sg
