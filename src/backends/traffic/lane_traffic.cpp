#include "backends/traffic/lane_traffic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/kits/chase_camera.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace sg {

// The kit outlives the engine it is attached to (declared before it), so the engine's stepper
// never outlives the kit and there is nothing to detach here.
LaneTraffic::~LaneTraffic() = default;

void LaneTraffic::Attach(Engine& engine)
{
    m_engine = &engine;
    engine.AddPhysicsStepper([this](float step) { Step(step); });
}

GameObject* LaneTraffic::Holder() const { return m_holder.get(); }

int LaneTraffic::CarCount() const
{
    return int(std::count_if(m_cars.begin(), m_cars.end(), [](const Car& c) { return bool(c.object); }));
}

void LaneTraffic::Step(float step)
{
    Scene* scene = m_engine ? m_engine->ActiveScene() : nullptr;
    if (!scene) return;
    if (scene != m_scene || (!m_holder && !m_cars.empty())) {
        m_scene = scene;
        m_cars.clear();
        m_lanes.clear();
        if (scene->Find(kLanesName)) Populate(*scene);
    }
    if (!m_holder || !m_holder->ActiveInHierarchy()) return;
    for (Car& car : m_cars) {
        if (!car.object) continue;
        const Lane& lane = m_lanes[std::size_t(car.lane)];
        car.distance = std::fmod(car.distance + car.speed * step, lane.length);
        Place(car);
    }
}

void LaneTraffic::Place(Car& car) const
{
    const Lane& lane = m_lanes[std::size_t(car.lane)];
    // The segment holding the car's distance; a lane has few points, so a linear search will do.
    std::size_t i = 0;
    while (i + 1 < lane.at.size() && lane.at[i + 1] <= car.distance) ++i;
    const Vec3& a = lane.points[i];
    const Vec3& b = lane.points[(i + 1) % lane.points.size()];
    const float segment = (i + 1 < lane.at.size() ? lane.at[i + 1] : lane.length) - lane.at[i];
    const float t = segment > 0 ? (car.distance - lane.at[i]) / segment : 0;
    const Vec3 dir = b - a;
    car.object->SetPosition(a + dir * t);
    car.object->SetRotation(ChaseCamera::LookRotation(dir));
    if (auto* body = car.object->GetComponent<Rigidbody>()) body->velocity = segment > 0 ? dir * (car.speed / segment) : Vec3{};
}

void LaneTraffic::Populate(Scene& scene)
{
    GameObject* lanes = scene.Find(kLanesName);
    for (GameObject* laneObject : lanes->Children()) {
        Lane lane;
        for (GameObject* p : laneObject->Children()) lane.points.push_back(p->Position());
        if (lane.points.size() < 2) continue;
        for (std::size_t i = 0; i < lane.points.size(); ++i) {
            lane.at.push_back(lane.length);
            const Vec3 d = lane.points[(i + 1) % lane.points.size()] - lane.points[i];
            lane.length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        if (lane.length > 0) m_lanes.push_back(std::move(lane));
    }
    if (m_lanes.empty()) return;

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
    if (!m_engine->resources.FindPrefab(prefab)) {
        LogWarning("traffic", "no prefab " + prefab);
        return;
    }
    m_holder = scene.CreateObject(std::string(kHolderName));
    // Cars spread round-robin over the lanes and evenly along each lane; speeds step through the range.
    const int laneCount = int(m_lanes.size());
    for (int i = 0; i < count; ++i) {
        Car car;
        car.lane = i % laneCount;
        const int onLane = i / laneCount;
        const int perLane = (count + laneCount - 1 - car.lane) / laneCount;
        const Lane& lane = m_lanes[std::size_t(car.lane)];
        car.distance = lane.length * float(onLane) / float(std::max(perLane, 1));
        const float kmh = minKmh + (maxKmh - minKmh) * float((i * 7) % 10) / 9.0f;
        car.speed = kmh / 3.6f;
        car.object = m_engine->Spawn(prefab, m_holder.get());
        if (!car.object) continue;
        Place(car);
        m_cars.push_back(std::move(car));
    }
}

} // namespace sg
