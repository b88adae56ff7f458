#include "backends/traffic/lane_traffic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/random.h"
#include "platform/kits/road_network.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace sg {

namespace {

// Intelligent-driver model: standstill gap (m), time gap (s), comfortable acceleration and braking
// (m/s^2), and the hardest braking.
constexpr float kStandstill = 2.0f, kTimeGap = 1.0f, kAccel = 2.0f, kBrake = 3.0f, kEmergency = 9.0f;
// A simulated car follows its place on the lane by forces no stronger than these (m/s^2, rad/s^2);
// knocked further off than kKnockedAt metres or kKnockedTurn radians it gives up and stops.
constexpr float kPull = 7.0f, kTurnPull = 6.0f, kKnockedAt = 1.6f, kKnockedTurn = 0.6f;
constexpr float kWaitAfterKnock = 2.0f;
constexpr float kCarWidth = 1.9f;

float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
float Yaw(const Vec3& v) { return std::atan2(v.x, v.z); }
float WrapAngle(float a)
{
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    return a;
}

} // namespace

// The kit outlives the engine it is attached to (declared before it), so the engine's stepper
// never outlives the kit and there is nothing to detach here.
LaneTraffic::~LaneTraffic() = default;

void LaneTraffic::Attach(Engine& engine)
{
    m_engine = &engine;
    engine.AddPhysicsStepper([this](float step) { Step(step); });
}

Ref<GameObject> LaneTraffic::Holder() const { return m_holder; }

int LaneTraffic::CarCount() const
{
    return int(std::count_if(m_cars.begin(), m_cars.end(), [](const Car& c) { return bool(c.object); }));
}

LaneTraffic::CarView LaneTraffic::View(int i) const
{
    const Car& c = m_cars[std::size_t(i)];
    return {c.object.get(), c.lane, c.distance, c.speed, c.state, c.simulated};
}

std::uint32_t LaneTraffic::NextRandom()
{
    // xorshift32: the kit's own stream, seeded once per scene, so its draws never shift the game's.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return m_random;
}

void LaneTraffic::Step(float step)
{
    Scene* scene = m_engine ? m_engine->ActiveScene() : nullptr;
    if (!scene) return;
    if (scene != m_scene.get() || (!m_holder && !m_cars.empty())) {
        m_scene = scene;
        m_cars.clear();
        m_holder = nullptr;
        m_net = scene->FindObjectOfType<RoadNetwork>(true);
        if (m_net) Populate(*scene);
    }
    if (!m_holder || !m_holder->ActiveInHierarchy() || !m_net) return;

    m_hasPlayer = false;
    if (VehicleKit* kit = m_engine->services.vehicles)
        if (VehicleController* player = kit->PlayerVehicle())
            if (GameObject* o = player->Object()) {
                m_hasPlayer = true;
                m_player = o->Position();
                const Rigidbody* rb = o->GetComponent<Rigidbody>();
                m_playerVelocity = rb ? rb->velocity : o->Forward() * (player->SpeedKmh() / 3.6f);
            }

    // Who is on which lane, nearest the start first; who is cleared into which junction lane.
    // Only the lanes used in the last step are cleared, so a step costs what the cars cost and
    // not what the city's lanes do.
    for (int lane : m_usedLanes) m_onLane[std::size_t(lane)].clear();
    m_usedLanes.clear();
    for (int lane : m_committedLanes) m_committedTo[std::size_t(lane)] = 0;
    m_committedLanes.clear();
    for (std::size_t i = 0; i < m_cars.size(); ++i) {
        const Car& c = m_cars[i];
        if (!c.object) continue;
        PutOnLane(std::uint32_t(i), c.lane);
        if (c.committed && c.next >= 0) Commit(c.next);
    }
    for (int lane : m_usedLanes)
        if (auto& list = m_onLane[std::size_t(lane)]; list.size() > 1)
            std::sort(list.begin(), list.end(), [this](std::uint32_t a, std::uint32_t b) {
                const float da = m_cars[a].distance, db = m_cars[b].distance;
                return da < db || (da == db && a < b);
            });

    for (std::size_t i = 0; i < m_cars.size(); ++i) {
        Car& car = m_cars[i];
        if (!car.object) continue;
        Advance(car, step);
        Drive(car, step);
    }
}

void LaneTraffic::ChooseNext(Car& car)
{
    const auto& next = m_net->Lanes()[std::size_t(car.lane)].next;
    car.next = next.empty() ? -1 : next[NextRandom() % next.size()];
}

void LaneTraffic::PutOnLane(std::uint32_t car, int lane)
{
    auto& list = m_onLane[std::size_t(lane)];
    if (list.empty()) m_usedLanes.push_back(lane);
    list.push_back(car);
}

void LaneTraffic::Commit(int lane)
{
    if (m_committedTo[std::size_t(lane)]++ == 0) m_committedLanes.push_back(lane);
}

bool LaneTraffic::MayEnter(const Car& car) const
{
    const RoadNetwork::Lane& through = m_net->Lanes()[std::size_t(car.next)];
    for (int other : through.conflicts)
        if (!m_onLane[std::size_t(other)].empty() || m_committedTo[std::size_t(other)] > 0) return false;
    if (through.next.empty()) return true;
    // Room beyond the junction for this car and every car already in it or cleared for it.
    const auto& beyond = m_onLane[std::size_t(through.next.front())];
    if (beyond.empty()) return true;
    const int ahead = int(m_onLane[std::size_t(car.next)].size()) + m_committedTo[std::size_t(car.next)];
    const float needed = (kCarLength + kStandstill) * float(1 + ahead) + kCarLength / 2;
    return m_cars[beyond.front()].distance > needed;
}

void LaneTraffic::Obstacle(const Car& car, std::size_t self, float& gap, float& speed) const
{
    gap = std::numeric_limits<float>::max();
    speed = car.cruise;
    auto consider = [&](float g, float s) {
        if (g < gap) {
            gap = g;
            speed = s;
        }
    };
    const auto& lanes = m_net->Lanes();
    const RoadNetwork::Lane& lane = lanes[std::size_t(car.lane)];
    for (std::uint32_t k : m_onLane[std::size_t(car.lane)]) {
        const Car& o = m_cars[k];
        if (k == self || o.distance < car.distance || (o.distance == car.distance && k < self)) continue;
        consider(o.distance - car.distance - kCarLength, o.speed);
    }
    const float rest = lane.length - car.distance;
    if (gap > rest) {
        // Past the end of this lane: whoever is at the start of any lane that follows (they all
        // leave from the same point), then further along the chosen way.
        for (int n : lane.next) {
            const auto& list = m_onLane[std::size_t(n)];
            if (!list.empty()) consider(rest + m_cars[list.front()].distance - kCarLength, m_cars[list.front()].speed);
        }
        if (car.next >= 0 && m_onLane[std::size_t(car.next)].empty()) {
            const RoadNetwork::Lane& next = lanes[std::size_t(car.next)];
            if (next.next.size() == 1) {
                const auto& list = m_onLane[std::size_t(next.next.front())];
                if (!list.empty())
                    consider(rest + next.length + m_cars[list.front()].distance - kCarLength, m_cars[list.front()].speed);
            }
        }
    }
    // The mouth of a junction the car is not cleared into.
    if (car.next >= 0 && lanes[std::size_t(car.next)].junction >= 0 && !car.committed)
        consider(rest - kCarLength / 2 - 1, 0);
    if (m_hasPlayer) {
        Vec3 dir;
        const Vec3 at = m_net->PointAt(car.lane, car.distance, &dir);
        const float dx = m_player.x - at.x, dz = m_player.z - at.z;
        const float ahead = dx * dir.x + dz * dir.z;
        const float side = std::abs(dx * dir.z - dz * dir.x);
        if (ahead > 0 && ahead < 40 && side < kCarWidth + 0.7f)
            consider(ahead - kCarLength, std::max(0.0f, m_playerVelocity.x * dir.x + m_playerVelocity.z * dir.z));
    }
}

void LaneTraffic::Advance(Car& car, float step)
{
    const auto& lanes = m_net->Lanes();
    if (car.state != State::Driving) {
        car.speed = 0;
        return;
    }
    const RoadNetwork::Lane& lane = lanes[std::size_t(car.lane)];
    // Slow enough by the end of the lane for the one after it.
    float wanted = std::min(car.cruise, lane.maxSpeed);
    const float rest = lane.length - car.distance;
    if (car.next >= 0) {
        const float then = lanes[std::size_t(car.next)].maxSpeed;
        wanted = std::min(wanted, std::sqrt(then * then + 2 * kBrake * std::max(rest, 0.0f)));
    }
    wanted = std::max(wanted, 1.0f);
    const std::size_t self = std::size_t(&car - m_cars.data());
    // Clearance into the junction ahead, asked once the car could still stop before it.
    if (car.next >= 0 && lanes[std::size_t(car.next)].junction >= 0 && !car.committed &&
        rest < car.speed * car.speed / (2 * kBrake) + kCarLength + 4 && MayEnter(car)) {
        car.committed = true;
        Commit(car.next);
    }
    float gap = 0, leader = 0;
    Obstacle(car, self, gap, leader);
    const float v = car.speed;
    const float want = kStandstill + std::max(0.0f, v * kTimeGap + v * (v - leader) / (2 * std::sqrt(kAccel * kBrake)));
    const float ratio = v / wanted;
    const float free = 1 - ratio * ratio * ratio * ratio;
    const float clamped = std::max(gap, 0.1f);
    const float accel = std::clamp(kAccel * (free - (want / clamped) * (want / clamped)), -kEmergency, kAccel);
    car.speed = std::max(0.0f, v + accel * step);
    car.distance += car.speed * step;
    while (car.distance > lanes[std::size_t(car.lane)].length) {
        const RoadNetwork::Lane& now = lanes[std::size_t(car.lane)];
        if (car.next < 0 || (lanes[std::size_t(car.next)].junction >= 0 && !car.committed)) {
            // Never into a junction uncleared, nor off the end of the network.
            car.distance = now.length;
            car.speed = 0;
            break;
        }
        car.distance -= now.length;
        car.lane = car.next;
        car.committed = false;
        // In the junction now: it counts as taken for the rest of this step.
        Commit(car.lane);
        ChooseNext(car);
    }
}

void LaneTraffic::Drive(Car& car, float step)
{
    GameObject& object = *car.object;
    Rigidbody* rb = object.GetComponent<Rigidbody>();
    const bool backend = m_engine->physics.OverlapsFromBackend();
    const float fromPlayer = m_hasPlayer ? FlatDistance(object.Position(), m_player) : std::numeric_limits<float>::max();

    // Brought back nearer the player if a free place turns up; otherwise it drives on where it is,
    // placed like every far car (a car left unplaced would stay in contacts, standing still).
    if (m_hasPlayer && !car.simulated && fromPlayer > kKeep) Respawn(car);
    Vec3 dir;
    const Vec3 place = m_net->PointAt(car.lane, car.distance, &dir);
    if (!backend || !rb) {
        object.SetPosition(place);
        object.SetRotation(ChaseCamera::LookRotation(dir));
        if (rb) {
            rb->isKinematic = true;
            rb->detectCollisions = !m_hasPlayer || fromPlayer < kFar;
            rb->velocity = dir * car.speed;
        }
        return;
    }

    const Vec3 at = object.Position();
    const float off = FlatDistance(at, place);
    const float turn = WrapAngle(Yaw(dir) - Yaw(object.Forward()));
    if (car.simulated) {
        const bool settled = car.state == State::Driving && off < 0.4f && std::abs(turn) < 0.1f;
        if (fromPlayer > kFar && settled) car.simulated = false;
    } else if (fromPlayer < kNear) {
        car.simulated = true;
        object.SetPosition(place);
        object.SetRotation(ChaseCamera::LookRotation(dir));
        rb->velocity = dir * car.speed;
        rb->angularVelocity = {};
    }
    rb->isKinematic = !car.simulated;
    rb->detectCollisions = car.simulated;
    rb->planar = true;
    if (!car.simulated) {
        object.SetPosition(place);
        object.SetRotation(ChaseCamera::LookRotation(dir));
        rb->velocity = dir * car.speed;
        return;
    }

    if (car.state == State::Driving && (off > kKnockedAt || std::abs(turn) > kKnockedTurn)) {
        car.state = State::Knocked;
        car.timer = 0;
        car.speed = 0;
        car.committed = false;
    }
    Vec3 wantVelocity = {};
    float wantTurnRate = 0;
    if (car.state == State::Driving) {
        wantVelocity = dir * car.speed + (place - at) * 2.0f;
        wantTurnRate = 4 * turn;
    } else {
        car.timer += step;
        const float moving = std::hypot(rb->velocity.x, rb->velocity.z);
        if (car.timer > kWaitAfterKnock && moving < 0.5f) {
            // Drive on from where it stands: the nearest place on its lane, or on any lane.
            float offLane = 0;
            const float along = m_net->Project(car.lane, at, &offLane);
            if (offLane > 3) {
                int lane = car.lane;
                float d = 0;
                if (m_net->Nearest(at, lane, d, true)) {
                    car.lane = lane;
                    car.distance = d;
                }
            } else {
                car.distance = along;
            }
            ChooseNext(car);
            car.state = State::Driving;
        }
    }
    Vec3 pull = (wantVelocity - rb->velocity) * (1 / 0.25f);
    pull.y = 0;
    const float size = pull.Length();
    if (size > kPull) pull = pull * (kPull / size);
    rb->AddForce(pull * rb->mass);
    const float inertia = rb->mass * (kCarWidth * kCarWidth + kCarLength * kCarLength) / 12;
    const float spin = std::clamp((wantTurnRate - rb->angularVelocity.y) / 0.2f, -kTurnPull, kTurnPull);
    rb->AddTorque({0, spin * inertia, 0});
}

void LaneTraffic::Respawn(Car& car)
{
    if (m_roadLanes.empty()) return;
    const auto& lanes = m_net->Lanes();
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int lane = m_roadLanes[NextRandom() % m_roadLanes.size()];
        // Far enough into the lane for whoever comes out of the junction behind, and far enough
        // from its end to stop before the next one.
        const float length = lanes[std::size_t(lane)].length;
        const float first = 20, last = length - 25;
        if (last < first) continue;
        const float d = first + float(NextRandom() % 1000) / 1000.0f * (last - first);
        const Vec3 p = m_net->PointAt(lane, d);
        const float from = FlatDistance(p, m_player);
        if (from < kOutOfSight || from > kKeep) continue;
        bool free = true;
        for (std::uint32_t k : m_onLane[std::size_t(lane)])
            if (m_cars[k].distance > d - 15 && m_cars[k].distance < d + 12) free = false;
        if (!free) continue;
        car.lane = lane;
        car.distance = d;
        car.speed = car.cruise * 0.8f;
        car.state = State::Driving;
        car.committed = false;
        ChooseNext(car);
        // It takes its place at once, so a second car brought back in the same step sees it.
        PutOnLane(std::uint32_t(&car - m_cars.data()), lane);
        for (const auto& c : car.object->Components())
            if (auto* hook = dynamic_cast<TrafficCarHook*>(c.get())) hook->BroughtBack();
        return;
    }
}

bool LaneTraffic::SetCarSpeed(const GameObject& car, float kmh)
{
    // Looked up by a scan: a car's own start asks once, not every step.
    for (Car& c : m_cars)
        if (c.object.get() == &car) {
            // Never faster than its lane allows (a turn), or it would be flung off its place.
            c.speed = std::min(std::max(0.0f, kmh) / 3.6f, m_net->Lanes()[std::size_t(c.lane)].maxSpeed);
            return true;
        }
    return false;
}

void LaneTraffic::Populate(Scene& scene)
{
    const auto& lanes = m_net->Lanes();
    // Room on every lane for as many cars as fit on it, so no step has to grow a list.
    m_onLane.assign(lanes.size(), {});
    for (std::size_t i = 0; i < lanes.size(); ++i) m_onLane[i].reserve(std::size_t(lanes[i].length / (kCarLength + 2)) + 2);
    m_committedTo.assign(lanes.size(), 0);
    m_usedLanes.clear();
    m_committedLanes.clear();
    m_roadLanes.clear();
    for (std::size_t i = 0; i < lanes.size(); ++i)
        if (lanes[i].junction < 0 && !lanes[i].next.empty()) m_roadLanes.push_back(int(i));
    if (m_roadLanes.empty()) return;

    std::string prefab = "TrafficCar";
    int count = 30;
    float minKmh = 30, maxKmh = 50;
    if (auto text = m_engine->resources.LoadText(kSetupName))
        if (auto setup = json::Parse(*text)) {
            if (const json::Value* v = setup->Find("prefab")) prefab = v->AsString(prefab);
            if (const json::Value* v = setup->Find("count")) count = v->AsInt(count);
            if (const json::Value* v = setup->Find("minKmh")) minKmh = float(v->AsNumber(minKmh));
            if (const json::Value* v = setup->Find("maxKmh")) maxKmh = float(v->AsNumber(maxKmh));
        }
    count = std::max(0, int(std::lround(float(count) * std::max(0.0f, m_net->trafficScale))));
    if (!m_engine->resources.FindPrefab(prefab)) {
        LogWarning("traffic", "no prefab " + prefab);
        return;
    }
    Random* random = m_engine->services.random;
    m_random = random ? std::uint32_t(random->Range(1, 1 << 30)) : 1u;
    m_holder = scene.CreateObject(std::string(kHolderName));
    // Cars spread round-robin over the road lanes in a shuffled order (lanes are listed street by
    // street, so a light traffic would otherwise fill one side of the city) and evenly along each,
    // never closer than two car lengths; speeds step through the range.
    const int laneCount = int(m_roadLanes.size());
    std::vector<int> order = m_roadLanes;
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[NextRandom() % i]);
    m_cars.reserve(std::size_t(count));
    // A car is put on at most two lanes a step (its own, and one it is brought back to) and
    // committed to at most three.
    m_usedLanes.reserve(std::size_t(count) * 2 + 1);
    m_committedLanes.reserve(std::size_t(count) * 3 + 1);
    for (int i = 0; i < count; ++i) {
        Car car;
        car.lane = order[std::size_t(i % laneCount)];
        const int onLane = i / laneCount;
        const int perLane = (count + laneCount - 1 - i % laneCount) / laneCount;
        const float length = lanes[std::size_t(car.lane)].length;
        const float spacing = length / float(std::max(perLane, 1));
        if (spacing < 2 * kCarLength) continue;
        car.distance = spacing * (float(onLane) + 0.5f);
        const float kmh = minKmh + (maxKmh - minKmh) * float((i * 7) % 10) / 9.0f;
        car.cruise = kmh / 3.6f;
        car.speed = std::min(car.cruise, lanes[std::size_t(car.lane)].maxSpeed);
        car.object = m_engine->Spawn(prefab, m_holder.get());
        if (!car.object) continue;
        ChooseNext(car);
        Vec3 dir;
        car.object->SetPosition(m_net->PointAt(car.lane, car.distance, &dir));
        car.object->SetRotation(ChaseCamera::LookRotation(dir));
        m_cars.push_back(std::move(car));
    }
}

} // namespace sg
