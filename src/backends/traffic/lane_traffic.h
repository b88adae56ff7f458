#pragma once
// The traffic kit on lanes: when a scene holds an object named "TrafficLanes" (each child a lane,
// its children the lane's waypoints as a closed loop), the kit creates "TrafficHolder" and spawns
// the traffic car prefab onto the lanes, then moves every car along its lane each physics step.
// What to spawn comes from the text resource "TrafficSetup":
//   {"prefab": "TrafficCar", "count": 32, "minKmh": 30, "maxKmh": 55}
// The cars are kinematic: cheap to move, and their colliders still raise triggers and contacts.

#include <string>
#include <vector>

#include "platform/kits/traffic.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {

class Engine;
class Scene;

class LaneTraffic : public TrafficKit {
public:
    /// Name of the lanes object a scene provides, and of the setup text.
    static constexpr std::string_view kLanesName = "TrafficLanes";
    static constexpr std::string_view kSetupName = "TrafficSetup";

    LaneTraffic() = default;
    ~LaneTraffic() override;
    LaneTraffic(const LaneTraffic&) = delete;
    LaneTraffic& operator=(const LaneTraffic&) = delete;

    /// Hooks the kit into the engine's physics step; the kit must outlive the engine.
    void Attach(Engine& engine);
    /// Moves every car by `step` seconds; populates a newly loaded scene first.
    void Step(float step);

    GameObject* Holder() const override;
    int CarCount() const override;

private:
    struct Lane {
        std::vector<Vec3> points;
        std::vector<float> at; ///< distance of each point from the first
        float length = 0;
    };
    struct Car {
        Ref<GameObject> object;
        int lane = 0;
        float distance = 0;
        float speed = 0; ///< m/s
    };
    void Populate(Scene& scene);
    void Place(Car& car) const;

    Engine* m_engine = nullptr;
    const Scene* m_scene = nullptr;
    Ref<GameObject> m_holder;
    std::vector<Lane> m_lanes;
    std::vector<Car> m_cars;
};

} // namespace sg
