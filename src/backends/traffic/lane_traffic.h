#pragma once
// The traffic kit on the scene's road network: when a scene holds a `RoadNetwork`, the kit creates
// "TrafficHolder", spawns the traffic car prefab onto the network's road lanes and drives every car
// each physics step. What to spawn comes from the text resource "TrafficSetup":
//   {"prefab": "TrafficCar", "count": 32, "minKmh": 30, "maxKmh": 55}
// and the count is scaled by the stored traffic-count setting ("TrafficCarsNum", 5 = as designed).
//
// Driving: each car keeps a following distance and brakes for the car ahead and for the player's
// car (intelligent-driver model), picks a turn at every junction, waits at the mouth of a junction
// until no crossing or merging car is in it and there is room beyond, and slows for turns. Cars that
// end up far from the player come back on a free stretch of lane out of the player's sight, so the
// flow around the player stays steady.
//
// Bodies: when a physics backend simulates bodies, the cars near the player are simulated bodies
// that follow their place on the lane by forces (so they push and are pushed with their mass); a
// car that is knocked off its place stops, waits, and drives on from where it stands. Far cars are
// placed on their lanes directly and take no part in contacts. Without a backend every car is placed.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kits/traffic.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {

class Engine;
class Scene;
class RoadNetwork;

class LaneTraffic : public TrafficKit {
public:
    static constexpr std::string_view kSetupName = "TrafficSetup";
    /// Distances from the player's car, metres: simulated within `kNear`, placed beyond `kFar`,
    /// brought back beyond `kKeep`, at no less than `kOutOfSight`.
    static constexpr float kNear = 90, kFar = 110, kKeep = 260, kOutOfSight = 140;
    static constexpr float kCarLength = 4.3f;

    LaneTraffic() = default;
    ~LaneTraffic() override;
    LaneTraffic(const LaneTraffic&) = delete;
    LaneTraffic& operator=(const LaneTraffic&) = delete;

    /// Hooks the kit into the engine's physics step; the kit must outlive the engine.
    void Attach(Engine& engine);
    /// Drives every car by `step` seconds; populates a newly loaded scene first.
    void Step(float step);

    Ref<GameObject> Holder() const override;
    int CarCount() const override;
    bool SetCarSpeed(const GameObject& car, float kmh) override;

    // ---- for tests and the corner map ----
    enum class State : std::uint8_t { Driving, Knocked, Waiting };
    struct CarView {
        GameObject* object;
        int lane;
        float distance, speed;
        State state;
        bool simulated;
    };
    int CarTotal() const { return int(m_cars.size()); }
    CarView View(int i) const;

private:
    struct Car {
        Ref<GameObject> object;
        int lane = 0;
        int next = -1;        ///< the lane chosen after this one
        float distance = 0;   ///< of the car's centre along its lane
        float speed = 0;      ///< m/s along the lane
        float cruise = 0;     ///< m/s wanted on an open road
        float timer = 0;
        State state = State::Driving;
        bool simulated = false;
        bool committed = false; ///< cleared to enter the junction ahead
    };
    void Populate(Scene& scene);
    void ChooseNext(Car& car);
    void Advance(Car& car, float step);
    /// Bumper-to-bumper gap to what the car must not run into, and that obstacle's speed.
    void Obstacle(const Car& car, std::size_t self, float& gap, float& speed) const;
    bool MayEnter(const Car& car) const;
    void PutOnLane(std::uint32_t car, int lane);
    void Commit(int lane);
    void Drive(Car& car, float step);
    void Respawn(Car& car);
    std::uint32_t NextRandom();

    Engine* m_engine = nullptr;
    Ref<const Scene> m_scene;
    Ref<GameObject> m_holder;
    Ref<RoadNetwork> m_net;
    std::vector<Car> m_cars;
    std::vector<std::vector<std::uint32_t>> m_onLane; ///< cars on each lane, nearest the start first
    std::vector<int> m_committedTo;                  ///< per lane: cars cleared to enter it
    std::vector<int> m_usedLanes, m_committedLanes;  ///< lanes with cars, lanes committed to
    std::vector<int> m_roadLanes;
    Vec3 m_player;
    Vec3 m_playerVelocity;
    bool m_hasPlayer = false;
    std::uint32_t m_random = 1;
};

} // namespace sg
