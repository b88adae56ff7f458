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
// A car counts as in the way this far to either side of the path, metres.
constexpr float kPathHalfWidth = 2.3f;
// How far ahead the driver watches for cars: this plus the distance of this many seconds.
constexpr float kWatchMetres = 6;
constexpr float kWatchSeconds = 1.2f;
// How far beside a car in the way the driver pulls out, metres.
constexpr float kPassOffset = 3.2f;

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
    d->follow = {line, maxKmh, 0};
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
    return d && !d->follow.line.empty() ? float(d->follow.next) / float(d->follow.line.size()) : 0;
}

float WaypointRacer::CornerKmh(float angle, float maxKmh, float grip)
{
    if (angle < 0.05f) return maxKmh;
    // The line's corners are taken on a radius of about 25 m for a right angle, tighter for more.
    const float radius = 25.0f * (kPi / 2) / std::max(angle, 0.1f);
    const float ms = std::sqrt(grip * radius);
    return std::clamp(ms * 3.6f, kMinCornerKmh, maxKmh);
}

void WaypointRacer::Step(float step)
{
    if (m_started) m_raceTime += step;
    // Where every race car is, the player's among them, so the drivers keep off each other.
    m_cars.clear();
    VehicleKit* kit = m_engine ? m_engine->services.vehicles : nullptr;
    if (!kit) return;
    for (const Driver& d : m_drivers)
        if (VehicleController* car = d.car ? kit->VehicleOf(*d.car) : nullptr) m_cars.push_back({d.car->Position(), car->SpeedKmh()});
    if (VehicleController* player = kit->PlayerVehicle(); player && player->Object())
        m_cars.push_back({player->Object()->Position(), player->SpeedKmh()});
    for (Driver& d : m_drivers)
        if (d.car) Drive(d);
}

void WaypointRacer::Drive(Driver& d)
{
    VehicleKit* kit = m_engine ? m_engine->services.vehicles : nullptr;
    VehicleController* car = kit ? kit->VehicleOf(*d.car) : nullptr;
    if (!car) return;
    const float speed = car->SpeedKmh();
    if (!d.enabled) {
        car->SetDriverInput(LineFollower::Hold(speed));
        return;
    }
    const std::optional<LineFollower::Blocker> ahead = LineFollower::CarInTheWay(*d.car, speed, m_cars);
    car->SetDriverInput(d.follow.Drive(*d.car, speed, ahead ? &*ahead : nullptr));
}

std::optional<LineFollower::Blocker> LineFollower::CarInTheWay(const GameObject& body, float speedKmh, const std::vector<Blocker>& cars)
{
    const float watch = kWatchMetres + speedKmh / 3.6f * kWatchSeconds;
    std::optional<Blocker> nearest;
    float nearestZ = watch;
    for (const Blocker& other : cars) {
        const Vec3 local = body.InverseTransformPoint(other.position);
        // Itself (at its own origin) and cars beside or behind are not in the way.
        if (local.z < 1 || local.z >= nearestZ || std::fabs(local.x) > kPathHalfWidth) continue;
        nearestZ = local.z;
        nearest = Blocker{local, other.kmh};
    }
    return nearest;
}

DriverInput LineFollower::Hold(float speedKmh)
{
    DriverInput in;
    in.brake = speedKmh > 3 ? 1.0f : 0.0f;
    in.handbrake = 1;
    return in;
}

DriverInput LineFollower::Drive(const GameObject& body, float speed, const Blocker* inTheWay)
{
    if (line.empty()) return Hold(speed);
    const Vec3 at = body.Position();
    while (next < line.size() && Flat(line[next] - at) < kReach) ++next;
    // The end of the line: roll to a stop straight on.
    if (next >= line.size()) return Hold(speed);
    DriverInput in;
    // Aim a little further down the line the faster the car goes.
    const float lookAhead = std::max(kReach, speed / 3.6f * 0.6f);
    Vec3 aim = line[next];
    if (Flat(aim - at) < lookAhead && next + 1 < line.size()) {
        const Vec3 from = line[next], to = line[next + 1];
        const float t = std::clamp((lookAhead - Flat(aim - at)) / std::max(Flat(to - from), 1.0f), 0.0f, 1.0f);
        aim = from + (to - from) * t;
    }
    Vec3 local = body.InverseTransformPoint(aim);
    // A car in the way (given in this car's frame): pull out to the side away from it, over the
    // look-ahead distance rather than all the way to a far line point.
    if (inTheWay) {
        if (const float d = Flat(local); d > lookAhead) local = local * (lookAhead / d);
        local.x += inTheWay->position.x > 0 ? -kPassOffset : kPassOffset;
    }
    const float off = std::atan2(local.x, std::max(local.z, 0.01f));
    in.steer = std::clamp(off / kFullLock, -1.0f, 1.0f);

    // The speed allowed now: the next corner's speed, less what braking from here can lose.
    float allowed = maxKmh;
    float distance = Flat(line[next] - at);
    for (std::size_t i = next; i < line.size() && distance < 200; ++i) {
        if (i + 1 < line.size() && i > 0) {
            const float corner = WaypointRacer::CornerKmh(TurnAngle(line[i - 1], line[i], line[i + 1]), maxKmh, cornerGrip) / 3.6f;
            const float reachable = std::sqrt(corner * corner + 2 * plannedDecel * distance) * 3.6f;
            allowed = std::min(allowed, reachable);
        }
        if (i + 1 < line.size()) distance += Flat(line[i + 1] - line[i]);
    }
    // Steering hard, ease off.
    allowed = std::min(allowed, maxKmh * (1.0f - 0.5f * std::fabs(in.steer) * std::fabs(in.steer)));
    // Until out beside the car in the way, no faster than it goes once close behind it.
    if (inTheWay && inTheWay->position.z < kWatchMetres + 4) allowed = std::min(allowed, inTheWay->kmh - 3);
    if (speed < allowed) in.throttle = std::clamp((allowed - speed) / 10.0f, 0.3f, 1.0f);
    else if (speed > allowed + 4) in.brake = std::clamp((speed - allowed) / 15.0f, 0.2f, 1.0f);
    return in;
}

} // namespace sg
