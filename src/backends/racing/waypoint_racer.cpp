#include "backends/racing/waypoint_racer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

namespace {
constexpr float kPi = 3.14159265f;
// A line point counts as passed within this distance, metres.
constexpr float kReach = 9;
// Full steering lock at this angle off the aim point, radians.
constexpr float kFullLock = 0.45f;
constexpr float kMinCornerKmh = 35;

float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

float TurnAngle(const Vec3& a, const Vec3& b, const Vec3& c)
{
    Vec3 u = b - a, v = c - b;
    u.y = v.y = 0;
    const float lu = Flat(u), lv = Flat(v);
    if (lu < 1e-3f || lv < 1e-3f) return 0;
    return std::acos(std::clamp(u.Dot(v) / (lu * lv), -1.0f, 1.0f));
}
} // namespace

void WaypointRacer::Attach(Engine& engine)
{
    m_engine = &engine;
    engine.AddPhysicsStepper([this](float step) { Step(step); });
}

WaypointRacer::Driver* WaypointRacer::Find(const GameObject& car)
{
    for (Driver& d : m_drivers)
        if (d.car.get() == &car) return &d;
    return nullptr;
}

const WaypointRacer::Driver* WaypointRacer::Find(const GameObject& car) const
{
    return const_cast<WaypointRacer*>(this)->Find(car);
}

void WaypointRacer::SetRacingLine(GameObject& opponent, const std::vector<Vec3>& line, float maxKmh)
{
    // Drivers of cars that have gone (a previous course) make room.
    std::erase_if(m_drivers, [](const Driver& d) { return !d.car; });
    if (m_drivers.empty()) {
        m_started = false;
        m_raceTime = 0;
    }
    Driver* d = Find(opponent);
    if (!d) {
        m_drivers.push_back({});
        d = &m_drivers.back();
        d->car = &opponent;
    }
    d->line = line;
    d->maxKmh = maxKmh;
    d->next = 0;
}

void WaypointRacer::SetAiInputEnabled(GameObject& opponent, bool enabled)
{
    if (Driver* d = Find(opponent)) d->enabled = enabled;
}

bool WaypointRacer::AiInputEnabled(const GameObject& opponent) const
{
    const Driver* d = Find(opponent);
    return d && d->enabled;
}

bool WaypointRacer::HasRaceStatistics() const
{
    return std::any_of(m_drivers.begin(), m_drivers.end(), [](const Driver& d) { return bool(d.car); });
}

void WaypointRacer::StartRace()
{
    if (!HasRaceStatistics()) return;
    m_started = true;
    m_raceTime = 0;
}

float WaypointRacer::Progress(const GameObject& opponent) const
{
    const Driver* d = Find(opponent);
    return d && !d->line.empty() ? float(d->next) / float(d->line.size()) : 0;
}

float WaypointRacer::CornerKmh(float angle, float maxKmh)
{
    if (angle < 0.05f) return maxKmh;
    // The line's corners are taken on a radius of about 25 m for a right angle, tighter for more.
    const float radius = 25.0f * (kPi / 2) / std::max(angle, 0.1f);
    const float ms = std::sqrt(kCornerGrip * radius);
    return std::clamp(ms * 3.6f, kMinCornerKmh, maxKmh);
}

void WaypointRacer::Step(float step)
{
    if (m_started) m_raceTime += step;
    for (Driver& d : m_drivers)
        if (d.car) Drive(d);
}

void WaypointRacer::Drive(Driver& d)
{
    VehicleKit* kit = m_engine ? m_engine->services.vehicles : nullptr;
    VehicleController* car = kit ? kit->VehicleOf(*d.car) : nullptr;
    if (!car) return;
    DriverInput in;
    if (!d.enabled || d.line.empty()) {
        in.brake = car->SpeedKmh() > 1 ? 1.0f : 0.0f;
        car->SetDriverInput(in);
        return;
    }
    GameObject& body = *d.car;
    const Vec3 at = body.Position();
    while (d.next < d.line.size() && Flat(d.line[d.next] - at) < kReach) ++d.next;
    const float speed = car->SpeedKmh();
    if (d.next >= d.line.size()) {
        // The end of the line: roll to a stop straight on.
        in.brake = speed > 1 ? 0.6f : 0.0f;
        car->SetDriverInput(in);
        return;
    }
    // Aim a little further down the line the faster the car goes.
    const float lookAhead = std::max(kReach, speed / 3.6f * 0.6f);
    Vec3 aim = d.line[d.next];
    if (Flat(aim - at) < lookAhead && d.next + 1 < d.line.size()) {
        const Vec3 from = d.line[d.next], to = d.line[d.next + 1];
        const float t = std::clamp((lookAhead - Flat(aim - at)) / std::max(Flat(to - from), 1.0f), 0.0f, 1.0f);
        aim = from + (to - from) * t;
    }
    const Vec3 local = body.InverseTransformPoint(aim);
    const float off = std::atan2(local.x, std::max(local.z, 0.01f));
    in.steer = std::clamp(off / kFullLock, -1.0f, 1.0f);

    // The speed allowed now: the next corner's speed, less what braking from here can lose.
    float allowed = d.maxKmh;
    float distance = Flat(d.line[d.next] - at);
    for (std::size_t i = d.next; i < d.line.size() && distance < 200; ++i) {
        if (i + 1 < d.line.size() && i > 0) {
            const float corner = CornerKmh(TurnAngle(d.line[i - 1], d.line[i], d.line[i + 1]), d.maxKmh) / 3.6f;
            const float reachable = std::sqrt(corner * corner + 2 * kPlannedDecel * distance) * 3.6f;
            allowed = std::min(allowed, reachable);
        }
        if (i + 1 < d.line.size()) distance += Flat(d.line[i + 1] - d.line[i]);
    }
    // Steering hard, ease off.
    allowed = std::min(allowed, d.maxKmh * (1.0f - 0.5f * std::fabs(in.steer) * std::fabs(in.steer)));
    if (speed < allowed) in.throttle = std::clamp((allowed - speed) / 10.0f, 0.3f, 1.0f);
    else if (speed > allowed + 4) in.brake = std::clamp((speed - allowed) / 15.0f, 0.2f, 1.0f);
    car->SetDriverInput(in);
}

} // namespace sg
